#pragma once
// A widget's value-changed or click notification: listeners keyed by their owner, so a
// component that adds one in OnEnable removes exactly its own in OnDisable.
#include <functional>
#include <vector>

namespace Engine::UI {

template <class... Args>
class Listeners {
public:
    void AddListener(const void* owner, std::function<void(Args...)> call) {
        _entries.push_back({owner, std::move(call)});
    }
    void RemoveListener(const void* owner) {
        std::erase_if(_entries, [owner](const Entry& e) { return e.owner == owner; });
    }
    void RemoveAllListeners() { _entries.clear(); }
    size_t ListenerCount() const { return _entries.size(); }
    // Calls a snapshot, so a listener may add or remove listeners.
    void Invoke(Args... args) const {
        auto snapshot = _entries;
        for (auto& e : snapshot) e.call(args...);
    }

private:
    struct Entry {
        const void* owner;
        std::function<void(Args...)> call;
    };
    std::vector<Entry> _entries;
};

}  // namespace Engine::UI
