#pragma once
// A scene object: name, tag, layer, active flag, a transform in its parent's
// space, children and behaviours. The World owns every object; parents only
// point at their children.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class World;

class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    int layer = 0;

    World& world() const { return world_; }
    bool IsDestroyed() const { return destroyed_; }
    // Whether its root survives scene loads (the persistent managers, the screens).
    bool IsKeptAcrossLoads() const;
    bool CompareTag(const std::string& t) const { return tag == t; }

    // Activation: an object is active in the hierarchy when it and every
    // ancestor are active. Changing it runs enable/disable (and the creation
    // step the first time) on the behaviours below.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Transform. Local values are relative to the parent.
    Vec3 localPosition{0.0f};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1.0f};
    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    GameObject* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    GameObject* FindChild(const std::string& childName) const;
    // Keeps the world placement when `keepWorld`, else the local values.
    void SetParent(GameObject* parent, bool keepWorld = true);
    Mat4 LocalToWorld() const;
    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Vec3 LossyScale() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    bool IsDescendantOf(const GameObject* ancestor) const;

    // Behaviours.
    template <class T, class... A> T& Add(A&&... args) {
        auto b = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *b;
        AddBehaviour(std::move(b));
        return ref;
    }
    Behaviour& AddBehaviour(std::unique_ptr<Behaviour> behaviour);
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }
    template <class T> T* Get() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    // On this object or the nearest ancestor that has one.
    template <class T> T* GetInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->Get<T>()) return t;
        return nullptr;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T> T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = Get<T>()) return t;
        for (GameObject* c : children_)
            if (T* t = c->GetInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

  private:
    friend class World;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        for (GameObject* c : children_)
            c->CollectInChildren(out, includeInactive);
    }
    void PropagateActivation(bool wasActive);
    void RefreshActiveInHierarchy();

    World& world_;
    bool activeSelf_ = true;
    // Whether this object and every ancestor are active: asked for every
    // behaviour at every step, so kept up to date where either changes.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

template <class T> Ref<T>::Ref(T* target) : target_(target) {
    if (!target) return;
    if constexpr (std::is_base_of_v<GameObject, T>)
        owner_ = target->weak_from_this();
    else
        owner_ = target->gameObject().weak_from_this();
}

template <class T> T* Ref<T>::get() const {
    // An object is freed only by its world, on the thread that runs that
    // world, which is the one asking: alive now, it stays alive for this
    // call, so the owner need not be locked. A behaviour lives as long as
    // its object.
    if (!target_ || owner_.expired()) return nullptr;
    const GameObject* o;
    if constexpr (std::is_base_of_v<GameObject, T>)
        o = target_;
    else
        o = &target_->gameObject();
    return o->IsDestroyed() ? nullptr : target_;
}
