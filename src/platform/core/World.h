#pragma once
// Every scene object of the running game, the loaded scene, templates
// instantiated at run time, and the queries the game relies on. Life steps
// are driven from here in the order the frame loop asks for.
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneSource.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/WorldSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class Behaviour;
class Physics;
class Time;
class Template;

class World {
  public:
    World(Time& time, SceneSource& scenes);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() const { return time_; }
    SceneSource& scenes() const { return scenes_; }
    SequenceScheduler& sequences() { return sequences_; }

    // The world's system of kind T, made on first use. A system that works
    // on the world's objects is made with the world it belongs to.
    template <class T>
    requires std::is_base_of_v<WorldSystem, T> &&
        (std::is_default_constructible_v<T> || std::is_constructible_v<T, World&>)T& System() const {
        const std::size_t slot = SystemSlot<T>();
        if (slot >= systems_.size()) systems_.resize(slot + 1);
        if (!systems_[slot]) {
            systems_[slot] = MakeSystem<T>();
            RunSystemSetups(slot, *systems_[slot]);
        }
        return static_cast<T&>(*systems_[slot]);
    }
    // A step run on every world's system of kind T as the world makes it: how
    // a layer above T subscribes to the events T raises without T knowing who
    // hears them. Steps are added at start; a step added again under its name
    // replaces the first, so registering twice does not hear twice. Steps run
    // in the order they were first added.
    template <class T>
    requires std::is_base_of_v<WorldSystem, T>
    static void AddSystemSetup(const std::string& name, std::function<void(World&, T&)> step) {
        AddSetupToSlot(SystemSlot<T>(), name, [step = std::move(step)](World& world, WorldSystem& system) {
            step(world, static_cast<T&>(system));
        });
    }
    // Colliders and their queries. Physics is a library above this one; the
    // template lets callers that include it write `world.physics()`.
    template <class P = Physics> P& physics() const { return System<P>(); }

    // Objects made by code. Behaviours added to a live object run their
    // creation and enable steps at once.
    GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Marks the object and its descendants; they go at the end of the frame.
    void Destroy(GameObject& obj);
    // Takes the object out of every query and runs its last steps now; its
    // memory is released at the end of the frame.
    void DestroyImmediate(GameObject& obj);
    // A root object kept across scene loads.
    void KeepAcrossLoads(GameObject& obj);

    // Templates.
    GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);
    GameObject* Instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);

    // Scenes.
    bool CanLoadScene(const std::string& name) const;
    // Replaces the scene now (objects kept across loads stay); used at start.
    ContentErrors LoadSceneNow(const std::string& name);
    // Replaces the scene at the end of the current frame.
    void RequestSceneLoad(const std::string& name);
    bool SceneLoadPending() const { return !requestedScene_.empty(); }
    const std::string& SceneName() const { return sceneName_; }
    const ContentErrors& LastLoadErrors() const { return lastLoadErrors_; }

    // Queries.
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Behaviour* b : behaviours_)
            if (b && (includeInactive || Usable(*b)))
                if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
        return out;
    }
    template <class T> T* FindFirst() const {
        for (Behaviour* b : behaviours_)
            if (b && Usable(*b))
                if (auto* t = dynamic_cast<T*>(b)) return t;
        return nullptr;
    }
    std::vector<GameObject*> FindWithTag(const std::string& tag) const;
    GameObject* FindByName(const std::string& name) const;
    std::vector<GameObject*> Roots() const;
    std::size_t ObjectCount() const;

    // Frame steps, in the order the loop calls them.
    void RunStarts();
    void RunPhysicsStep();
    void RunFrameSteps();
    void FinishFrame(); // removes destroyed objects, performs a requested load
    void SendPause(bool paused);
    void SendQuit();
    void Clear();

    // Used by the content builder: creation steps wait until a whole scene
    // or template exists, then run in creation order.
    void BeginBuild() { ++buildDepth_; }
    // Every object made since the outermost BeginBuild gets its creation
    // steps here, in the order the objects were made (the list argument is
    // accepted for callers that keep one; the world keeps its own).
    void EndBuild(const std::vector<GameObject*>& built = {});

  private:
    friend class GameObject;
    friend class Behaviour;
    static bool Usable(const Behaviour& b);
    void Register(Behaviour& b);
    void RunCreation(Behaviour& b);
    void RunEnable(Behaviour& b);
    void RunDisable(Behaviour& b);
    void MarkDestroyed(GameObject& obj, std::vector<GameObject*>& marked);
    void DestroyMarked(const std::vector<GameObject*>& marked);
    void RemoveFromQueries(GameObject& obj);
    void Detach(GameObject& obj);
    void Compact();
    // One slot per system kind, numbered on first use in the process.
    static std::size_t NextSystemSlot();
    using SystemSetup = std::function<void(World&, WorldSystem&)>;
    static void AddSetupToSlot(std::size_t slot, const std::string& name, SystemSetup step);
    void RunSystemSetups(std::size_t slot, WorldSystem& system) const;
    template <class T> std::unique_ptr<WorldSystem> MakeSystem() const {
        if constexpr (std::is_constructible_v<T, World&>)
            return std::make_unique<T>(const_cast<World&>(*this));
        else
            return std::make_unique<T>();
    }
    template <class T> static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }

    Time& time_;
    SceneSource& scenes_;
    SequenceScheduler sequences_;
    // Declared before the objects so that colliders leaving at the world's
    // end still find their system.
    mutable std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<std::shared_ptr<GameObject>> graveyard_;
    std::vector<Behaviour*> behaviours_; // creation order; null where removed
    std::vector<Behaviour*> unstarted_;  // the same, of those not yet started
    std::vector<GameObject*> pendingDestroy_;
    std::string sceneName_;
    std::string requestedScene_;
    ContentErrors lastLoadErrors_;
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> building_;
};
