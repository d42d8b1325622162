#pragma once
// Multicast events, one hub per game (events live in its context's slots). Connect() hands out a
// connection that unsubscribes itself when its owner goes. A raise calls the subscribers that
// were connected when it began, in connection order; connecting or disconnecting during a raise
// takes effect from the next raise. No allocation happens on a raise, so events are free to use
// in the physics step. A disconnect costs the same whatever the number of subscribers, so a
// level with thousands of connections ends as fast per connection as one with a hundred.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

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
        c.entries.push_back({std::move(handler), ++c.serial, 0, {}});
        Entry& e = c.entries.back();
        e.self = std::prev(c.entries.end());
        // The entry's own address is the token: a list keeps it in place until it is erased,
        // which only its connection's disconnect (or the event's end) does.
        return Connection(std::weak_ptr<Connectable>(_core), reinterpret_cast<uintptr_t>(&e));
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
        ++c.depth;
        // Entries added by handlers go at the end with a later serial: this raise skips them.
        for (Entry& e : c.entries)
            if (e.addedAt < begin && (e.removedAt == 0 || e.removedAt > begin)) e.handler(args...);
        if (--c.depth == 0) c.EraseRemoved();
    }
    const char* Name() const { return _name; }

private:
    struct Entry {
        Handler handler;
        uint64_t addedAt;
        uint64_t removedAt;
        typename std::list<Entry>::iterator self;
    };
    struct Core final : Connectable {
        std::list<Entry> entries;
        // Disconnected during a raise, erased when the outermost raise ends.
        std::vector<typename std::list<Entry>::iterator> removed;
        uint64_t serial = 0;
        int depth = 0;
        void Disconnect(uint64_t token) override {
            Entry& e = *reinterpret_cast<Entry*>(static_cast<uintptr_t>(token));
            if (e.removedAt != 0) return;
            e.removedAt = ++serial;
            if (depth == 0) entries.erase(e.self);
            else removed.push_back(e.self);
        }
        void EraseRemoved() {
            for (auto it : removed) entries.erase(it);
            removed.clear();
        }
    };
    const char* _name;
    // Shared with the connections, which may outlive the event.
    std::shared_ptr<Core> _core;
};

}  // namespace Engine
