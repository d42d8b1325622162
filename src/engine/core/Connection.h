#pragma once
// A subscription that ends itself: destroying (or resetting) the connection removes its handler
// from the event, so a listener that goes away can never be called. The event may go first;
// the connection then has nothing left to end.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// What a connection ends its subscription on (an event's subscriber list).
class Connectable {
public:
    virtual ~Connectable() = default;
    virtual void Disconnect(uint64_t token) = 0;
};

class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<Connectable> target, uint64_t token) : _target(std::move(target)), _token(token) {}
    ~Connection() { Disconnect(); }
    Connection(Connection&& other) noexcept : _target(std::move(other._target)), _token(std::exchange(other._token, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _target = std::move(other._target);
            _token = std::exchange(other._token, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Disconnect() {
        if (_token == 0) return;
        if (auto target = _target.lock()) target->Disconnect(_token);
        _target.reset();
        _token = 0;
    }
    bool connected() const { return _token != 0 && !_target.expired(); }

private:
    std::weak_ptr<Connectable> _target;
    uint64_t _token = 0;
};

// The connections one owner holds, ended together (when the owner goes, or on Clear).
class Connections {
public:
    Connections& operator+=(Connection connection) {
        _list.push_back(std::move(connection));
        return *this;
    }
    void Clear() { _list.clear(); }
    bool empty() const { return _list.empty(); }

private:
    std::vector<Connection> _list;
};

}  // namespace Engine
