#pragma once
// Static multicast events. A raise calls the subscribers that were registered when it began,
// in subscription order; subscribing or unsubscribing during a raise takes effect from the next
// raise. No allocation happens on a raise, so events are free to use in the physics step.
#include <cstdint>
#include <functional>
#include <string>
#include <deque>

#include "engine/core/Trace.h"

namespace Engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    explicit Event(const char* name) : _name(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // `owner` identifies the subscription for Unsubscribe; one owner may subscribe once.
    void Subscribe(const void* owner, Handler handler) {
        _entries.push_back({owner, std::move(handler), ++_serial, 0});
    }
    void Unsubscribe(const void* owner) {
        for (auto& e : _entries)
            if (e.owner == owner && e.removedAt == 0) { e.removedAt = ++_serial; }
        if (_depth == 0) Compact();
    }
    bool HasSubscriber(const void* owner) const {
        for (auto& e : _entries)
            if (e.owner == owner && e.removedAt == 0) return true;
        return false;
    }
    size_t SubscriberCount() const {
        size_t n = 0;
        for (auto& e : _entries) n += e.removedAt == 0;
        return n;
    }

    void Raise(Args... args) {
        if (Trace::Enabled()) Trace::RecordEvent(_name, args...);
        const uint64_t begin = ++_serial;
        const size_t count = _entries.size();  // later additions are never called by this raise
        ++_depth;
        for (size_t i = 0; i < count && i < _entries.size(); ++i) {
            Entry& e = _entries[i];
            if (e.addedAt < begin && (e.removedAt == 0 || e.removedAt > begin)) {
                // A deque keeps `e` in place while handlers subscribe; compaction waits for
                // the outermost raise to end.
                e.handler(args...);
            }
        }
        if (--_depth == 0) Compact();
    }
    const char* Name() const { return _name; }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        const void* owner;
        Handler handler;
        uint64_t addedAt;
        uint64_t removedAt;
    };
    void Compact() {
        std::erase_if(_entries, [](const Entry& e) { return e.removedAt != 0; });
    }
    const char* _name;
    std::deque<Entry> _entries;
    uint64_t _serial = 0;
    int _depth = 0;
};

}  // namespace Engine
