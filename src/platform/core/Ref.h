#pragma once
// A reference to a scene object or a behaviour that turns empty when the
// object is destroyed, for state kept across frames (static board state,
// fields set in content). Within one frame plain pointers are fine.
#include <memory>
#include <vector>

class GameObject;
class Behaviour;

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target); // defined in GameObject.h, where the owner is known

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    std::weak_ptr<GameObject> owner_;
    T* target_ = nullptr;
};

// The members of a list that still exist, as plain pointers, for walks that may change the list.
template <class T> std::vector<T*> LiveMembers(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& r : list)
        if (T* t = r.get()) out.push_back(t);
    return out;
}
