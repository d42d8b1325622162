#pragma once
// Multicast events, one hub per game (events live in its context's slots). Connect() hands out a
// connection that unsubscribes itself when its owner goes. A raise calls the subscribers that
// were connected when it began, in connection order; connecting or disconnecting during a raise
// takes effect from the next raise. No allocation happens on a raise, so events are free to use
// in the physics step.
#include <cstdint>
#include <functional>
#include <string>
#include <deque>
#include <memory>

#include "engine/core/Connection.h"
#include "engine/core/Trace.h"

namespace Engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    explicit Event(const char* name) : _name(name), _core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The handler stays subscribed while the returned connection lives.
    Connection Connect(Handler handler) {
        Core& c = *_core;
        const uint64_t token = ++c.nextToken;
        c.entries.push_back({token, std::move(handler), ++c.serial, 0});
        return Connection(std::weak_ptr<Connectable>(_core), token);
    }
    size_t SubscriberCount() const {
        size_t n = 0;
        for (auto& e : _core->entries) n += e.removedAt == 0;
        return n;
    }

    void Raise(Args... args) {
        if (Trace::Enabled()) Trace::RecordEvent(_name, args...);
        Core& c = *_core;
        const uint64_t begin = ++c.serial;
        const size_t count = c.entries.size();  // later additions are never called by this raise
        ++c.depth;
        for (size_t i = 0; i < count && i < c.entries.size(); ++i) {
            Entry& e = c.entries[i];
            if (e.addedAt < begin && (e.removedAt == 0 || e.removedAt > begin)) {
                // A deque keeps `e` in place while handlers subscribe; compaction waits for
                // the outermost raise to end.
                e.handler(args...);
            }
        }
        if (--c.depth == 0) c.Compact();
    }
    const char* Name() const { return _name; }

private:
    struct Entry {
        uint64_t token;
        Handler handler;
        uint64_t addedAt;
        uint64_t removedAt;
    };
    struct Core final : Connectable {
        std::deque<Entry> entries;
        uint64_t serial = 0, nextToken = 0;
        int depth = 0;
        void Disconnect(uint64_t token) override {
            for (auto& e : entries)
                if (e.token == token && e.removedAt == 0) e.removedAt = ++serial;
            if (depth == 0) Compact();
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& e) { return e.removedAt != 0; });
        }
    };
    const char* _name;
    // Shared with the connections, which may outlive the event.
    std::shared_ptr<Core> _core;
};

}  // namespace Engine
