#pragma once
// A notification of an outside SDK, called in registration order on the main thread. Handlers
// added or removed while it is being raised take effect from the next raise, as with the
// engine's hub events; unlike those, a raise is not traced (the SDK's own calls are).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Connection.h"

namespace Platform {

template <class... Args>
class SdkNotification {
public:
    using Handler = std::function<void(Args...)>;

    SdkNotification() : _core(std::make_shared<Core>()) {}
    SdkNotification(const SdkNotification&) = delete;
    SdkNotification& operator=(const SdkNotification&) = delete;

    // The handler stays registered while the returned connection lives.
    Engine::Connection Connect(Handler handler) {
        const uint64_t token = ++_core->nextToken;
        _core->handlers.push_back({token, std::move(handler)});
        return Engine::Connection(std::weak_ptr<Engine::Connectable>(_core), token);
    }
    size_t SubscriberCount() const { return _core->handlers.size(); }

    void Raise(Args... args) {
        const std::vector<Entry> snapshot = _core->handlers;
        for (const Entry& e : snapshot) e.handler(args...);
    }

private:
    struct Entry {
        uint64_t token;
        Handler handler;
    };
    struct Core final : Engine::Connectable {
        std::vector<Entry> handlers;
        uint64_t nextToken = 0;
        void Disconnect(uint64_t token) override {
            std::erase_if(handlers, [token](const Entry& e) { return e.token == token; });
        }
    };
    // Shared with the connections, which may outlive the notification.
    std::shared_ptr<Core> _core;
};

}  // namespace Platform
