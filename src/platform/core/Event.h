#pragma once
// An event with listeners that run in the order they were added. Adding or
// removing a listener while the event is being raised is safe: listeners
// added during a raise first run on the next raise, and a listener removed
// during a raise no longer runs once it has been removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

template <class... Args> class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    // `owner` lets a behaviour remove all of its listeners at once.
    Id AddListener(Listener fn, const void* owner = nullptr) {
        auto entry = std::make_shared<Entry>(Entry{++lastId_, owner, std::move(fn), true});
        entries_.push_back(entry);
        return entry->id;
    }
    void RemoveListener(Id id) {
        RemoveIf([id](const Entry& e) { return e.id == id; });
    }
    void RemoveListenersOf(const void* owner) {
        if (owner) RemoveIf([owner](const Entry& e) { return e.owner == owner; });
    }
    void RemoveAllListeners() {
        RemoveIf([](const Entry&) { return true; });
    }
    std::size_t ListenerCount() const { return entries_.size(); }

    void Raise(Args... args) {
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (e->alive) e->fn(args...);
    }

  private:
    struct Entry {
        Id id;
        const void* owner;
        Listener fn;
        bool alive;
    };
    template <class Pred> void RemoveIf(Pred pred) {
        std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
            if (!pred(*e)) return false;
            e->alive = false;
            return true;
        });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    Id lastId_ = 0;
};
