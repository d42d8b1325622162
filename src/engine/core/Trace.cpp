/*
 * Writes the trace as one JSON object per line to the current context's file. Open creates the
 * context's TraceState and publishes it through context.trace, which is how Enabled(), SetClock
 * and Record find it. RecordEvent builds the argument array with the AppendArg overloads and
 * passes it to Record, which stamps it with the frame and time last given to SetClock.
 */
#include "engine/core/Trace.h"

#include <cinttypes>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/OutputFile.h"

namespace Engine {

TraceState::~TraceState() {
    if (file) std::fclose(file);
}

bool Trace::Open(const std::string& path, std::string* error) {
    Close();
    Context& context = Context::Current();
    State& s = context.Get<State>();
    // Set before the file is opened; if opening fails, file stays null and Enabled() remains
    // false.
    context.trace = &s;
    std::string why;
    s.file = OpenOutputStream(path, why);
    if (error) *error = why;
    return s.file != nullptr;
}

void Trace::Close() {
    State* s = Find();
    if (!s) return;
    if (s->file) std::fclose(s->file);
    // The state outlives the file, so a null here keeps a later Close or the destructor from
    // closing it twice.
    s->file = nullptr;
}

void Trace::Record(std::string_view kind, std::string_view name, std::string_view argsJson) {
    State* s = Find();
    if (!s || !s->file) return;
    // Kind and name are quoted here, but argsJson goes in as is and must already be valid JSON.
    std::string line = "{\"frame\":" + std::to_string(s->frame) + ",\"t\":" + Number(s->time) +
                       ",\"kind\":" + Quote(kind) + ",\"name\":" + Quote(name) +
                       ",\"args\":" + std::string(argsJson) + "}\n";
    std::fwrite(line.data(), 1, line.size(), s->file);
}

std::string Trace::Number(double v) {
    if (!std::isfinite(v)) return "null";  // JSON has no NaN or infinity
    char buf[32];
    // Six significant digits: 1234.567 becomes 1234.57.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

std::string Trace::Quote(std::string_view s) {
    std::string out = "\"";
    // Unsigned, so UTF-8 bytes from 0x80 up pass through instead of comparing as negative and
    // being escaped as control characters.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char b[8];
                    std::snprintf(b, sizeof b, "\\u%04x", c);
                    out += b;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// Puts a comma before every value but the first: 1 then true gives 1,true.
static void Sep(std::string& out, bool& first) {
    if (!first) out += ",";
    first = false;
}

void Trace::AppendArg(std::string& out, bool& first, int v) { Sep(out, first); out += std::to_string(v); }
void Trace::AppendArg(std::string& out, bool& first, float v) { Sep(out, first); out += Number(v); }
void Trace::AppendArg(std::string& out, bool& first, double v) { Sep(out, first); out += Number(v); }
void Trace::AppendArg(std::string& out, bool& first, bool v) { Sep(out, first); out += v ? "true" : "false"; }
void Trace::AppendArg(std::string& out, bool& first, const std::string& v) { Sep(out, first); out += Quote(v); }
// A string_view can't be built from a null pointer, so null is written as an empty string.
void Trace::AppendArg(std::string& out, bool& first, const char* v) { Sep(out, first); out += Quote(v ? v : ""); }
void Trace::AppendArg(std::string& out, bool& first, Vector2 v) {
    Sep(out, first);
    out += "[" + Number(v.x) + "," + Number(v.y) + "]";
}
void Trace::AppendArg(std::string& out, bool& first, Vector3 v) {
    Sep(out, first);
    out += "[" + Number(v.x) + "," + Number(v.y) + "," + Number(v.z) + "]";
}
void Trace::AppendArg(std::string& out, bool& first, const GameObject* v) {
    Sep(out, first);
    // Unlike a null string, a missing object is written as JSON null.
    out += v ? Quote(v->name) : "null";
}

}  // namespace Engine
