#pragma once
// The run's trace: JSON lines of hub events, outgoing SDK calls, log lines, scene loads and
// input steps. Off unless a file is opened; everything checks Enabled() before formatting.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Context.h"
#include "engine/core/Math.h"

namespace Engine {

class GameObject;

// One game's trace file and the clock its lines carry (a slot of the context).
struct TraceState {
    FILE* file = nullptr;
    uint64_t frame = 0;
    double time = 0;
    ~TraceState();  // a context that ends closes its trace
};

class Trace {
public:
    // False with the reason in `error` (when given); see OutputFile for what `path` may be.
    static bool Open(const std::string& path, std::string* error = nullptr);
    static void Close();
    // Off without a context (a worker thread) and in a context that opened none.
    static bool Enabled() {
        const Context* c = Context::TryCurrent();
        return c && c->trace && c->trace->file;
    }
    static void SetClock(uint64_t frame, double time) {
        if (State* s = Find()) {
            s->frame = frame;
            s->time = time;
        }
    }

    // `argsJson` is a JSON array text, for instance "[1,2]".
    static void Record(std::string_view kind, std::string_view name, std::string_view argsJson = "[]");

    template <class... A>
    static void RecordEvent(const char* name, const A&... args) {
        std::string out = "[";
        [[maybe_unused]] bool first = true;
        (AppendArg(out, first, args), ...);
        out += "]";
        Record("event", name, out);
    }

    static void AppendArg(std::string& out, bool& first, int v);
    static void AppendArg(std::string& out, bool& first, float v);
    static void AppendArg(std::string& out, bool& first, double v);
    static void AppendArg(std::string& out, bool& first, bool v);
    static void AppendArg(std::string& out, bool& first, const std::string& v);
    static void AppendArg(std::string& out, bool& first, const char* v);
    static void AppendArg(std::string& out, bool& first, Vector2 v);
    static void AppendArg(std::string& out, bool& first, Vector3 v);
    static void AppendArg(std::string& out, bool& first, const GameObject* v);
    static void AppendArg(std::string& out, bool& first, GameObject* v) {
        AppendArg(out, first, static_cast<const GameObject*>(v));
    }
    template <class T>
        requires std::is_enum_v<T>
    static void AppendArg(std::string& out, bool& first, T v) {
        AppendArg(out, first, static_cast<int>(v));
    }
    // Components are traced by their object's name.
    template <class T>
        requires std::is_class_v<T>
    static void AppendArg(std::string& out, bool& first, T* v) {
        AppendArg(out, first, v ? ObjectOf(v) : static_cast<const GameObject*>(nullptr));
    }

    static std::string Quote(std::string_view s);
    static std::string Number(double v);

private:
    template <class T>
    static const GameObject* ObjectOf(T* c) { return c->gameObject(); }
    using State = TraceState;
    static State* Find() {
        Context* c = Context::TryCurrent();
        return c ? c->trace : nullptr;
    }
};

}  // namespace Engine
