#pragma once
// Multicast events: a game's hubs (in its context's slots) and the widgets' notifications.
// Connect() hands out a connection that unsubscribes itself when its owner goes. A raise calls
// the subscribers that were connected when it began, in connection order; connecting or
// disconnecting during a raise takes effect from the next raise. No allocation happens on a
// raise, so events are free to use in the physics step. A disconnect costs the same whatever the
// number of subscribers, so a level with thousands of connections ends as fast per connection as
// one with a hundred.
#include <cstdint>
#include <functional>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Trace.h"

namespace Engine {

// The name of an event that writes no trace line: its raiser traces the cause itself.
inline constexpr const char* UNTRACED = nullptr;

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
        uint32_t slot;
        if (!c.freeSlots.empty()) {
            slot = c.freeSlots.back();
            c.freeSlots.pop_back();
        } else {
            slot = static_cast<uint32_t>(c.position.size());
            c.position.push_back(0);
        }
        c.position[slot] = c.base + c.entries.size();
        c.entries.push_back({std::move(handler), ++c.serial, 0, slot});
        return Connection(std::weak_ptr<Connectable>(_core), uint64_t{slot} + 1);
    }
    size_t SubscriberCount() const { return _core->entries.size() - _core->removed; }

    void Raise(Args... args) {
        if (_name && Trace::Enabled()) Trace::RecordEvent(_name, args...);
        Core& c = *_core;
        const uint64_t begin = ++c.serial;
        const size_t count = c.entries.size();  // later additions are never called by this raise
        ++c.depth;
        for (size_t i = 0; i < count; ++i) {
            // A deque keeps the entry in place while handlers subscribe; removed entries are
            // only erased once the outermost raise is over.
            Entry& e = c.entries[i];
            if (e.addedAt < begin && (e.removedAt == 0 || e.removedAt > begin)) e.handler(args...);
        }
        if (--c.depth == 0) c.Tidy();
    }
    const char* Name() const { return _name; }

private:
    struct Entry {
        Handler handler;
        uint64_t addedAt;
        uint64_t removedAt;
        uint32_t slot;  // its connection's token - 1
    };
    // A disconnect marks its entry by the connection's slot, in constant time. Once no raise
    // runs, marked entries at either end leave at once (a level ends its connections mostly in
    // the order it made them, so teardown moves nothing); marked entries in the middle are
    // erased together once they are half the list. Either way the cost per connection stays
    // constant and the others keep their order.
    struct Core final : Connectable {
        std::deque<Entry> entries;
        size_t base = 0;                // how many entries ever left the front
        std::vector<size_t> position;   // by slot: base + the entry's index
        std::vector<uint32_t> freeSlots;
        size_t removed = 0;
        uint64_t serial = 0;
        int depth = 0;
        void Disconnect(uint64_t token) override {
            const auto slot = static_cast<uint32_t>(token - 1);
            Entry& e = entries[position[slot] - base];
            if (e.removedAt != 0) return;
            e.removedAt = ++serial;
            ++removed;
            freeSlots.push_back(slot);
            if (depth == 0) Tidy();
        }
        void Tidy() {
            if (removed == 0) return;
            while (!entries.empty() && entries.front().removedAt != 0) {
                entries.pop_front();
                ++base;
                --removed;
            }
            while (!entries.empty() && entries.back().removedAt != 0) {
                entries.pop_back();
                --removed;
            }
            if (removed == 0 || removed * 2 < entries.size()) return;
            size_t kept = 0;
            for (size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].removedAt != 0) continue;
                if (kept != i) entries[kept] = std::move(entries[i]);
                position[entries[kept].slot] = base + kept;
                ++kept;
            }
            entries.resize(kept);
            removed = 0;
        }
    };
    const char* _name;
    // Shared with the connections, which may outlive the event.
    std::shared_ptr<Core> _core;
};

}  // namespace Engine
