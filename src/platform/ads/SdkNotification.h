#pragma once
// A notification of an outside SDK: handlers registered by owner, called in registration
// order on the main thread. Handlers added or removed while it is being raised take effect
// from the next raise, as with the engine's hub events.
#include <functional>
#include <vector>

namespace Platform {

template <class... Args>
class SdkNotification {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(const void* owner, Handler handler) { _handlers.push_back({owner, std::move(handler)}); }
    void Unsubscribe(const void* owner) { std::erase_if(_handlers, [owner](const Entry& e) { return e.owner == owner; }); }
    size_t SubscriberCount() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

    void Raise(Args... args) {
        const std::vector<Entry> snapshot = _handlers;
        for (const Entry& e : snapshot) e.handler(args...);
    }

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    std::vector<Entry> _handlers;
};

}  // namespace Platform
