#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Quillfen::Engine {

// A list of callbacks fired together (a button's onClick, a slider's onValueChanged).
// Listeners run in the order they were added. A listener added or removed while the
// event fires takes effect from the next Invoke.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    uint64_t AddListener(Listener listener) {
        const uint64_t id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(uint64_t id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot)
            if (e.callback) e.callback(args...);
    }

private:
    struct Entry {
        uint64_t id;
        Listener callback;
    };
    std::vector<Entry> listeners_;
    uint64_t nextId_ = 1;
};

}  // namespace Quillfen::Engine
