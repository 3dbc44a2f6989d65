/*
 * Drives the objects of one world and their behaviours through creation, enable, start, frame and
 * destruction steps. A registered behaviour sits in two lists of plain pointers; removal
 * overwrites its entries with null instead of erasing them, so an index loop running at that
 * moment keeps its place. Destroyed objects move to a graveyard that holds their memory until the
 * frame is finished or the world is cleared. FinishFrame therefore belongs after the physics and
 * frame steps.
 */
#include "platform/core/World.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <atomic>

namespace {
struct NamedSetup {
    std::string name;
    std::function<void(World&, WorldSystem&)> step;
};
// Written at start, before any world runs; read as each world makes a system.
std::vector<std::vector<NamedSetup>>& SetupTable() {
    static std::vector<std::vector<NamedSetup>> table;
    return table;
}
} // namespace

void World::AddSetupToSlot(std::size_t slot, const std::string& name, SystemSetup step) {
    auto& table = SetupTable();
    // Slots are numbered across the process, so this one may lie past the end: slot 3 on an empty
    // table grows it to four entries, three of them without steps.
    if (slot >= table.size()) table.resize(slot + 1);
    auto& steps = table[slot];
    const auto same =
        std::find_if(steps.begin(), steps.end(), [&](const NamedSetup& s) { return s.name == name; });
    if (same != steps.end())
        same->step = std::move(step);
    else
        steps.push_back({name, std::move(step)});
}

// System() stores the new system in its slot before calling this, so a step that asks the world
// for the same kind gets this system instead of making a second one.
void World::RunSystemSetups(std::size_t slot, WorldSystem& system) const {
    const auto& table = SetupTable();
    if (slot >= table.size()) return;
    for (const NamedSetup& setup : table[slot])
        setup.step(const_cast<World&>(*this), system);
}

World::World(Time& time, SceneSource& scenes) : time_(time), scenes_(scenes), sequences_(time) {}

std::size_t World::NextSystemSlot() {
    // Worlds on several threads may meet a system kind for the first time together.
    static std::atomic<std::size_t> next{0};
    return next++;
}

World::~World() {
    Clear();
}

// An object queued by Destroy still passes until FinishFrame handles it; a behaviour whose
// creation step has not run does not.
bool World::Usable(const Behaviour& b) {
    return b.enabled_ && b.created_ && !b.gameObject_->IsDestroyed() && b.gameObject_->ActiveInHierarchy();
}

GameObject& World::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, name);
    GameObject& ref = *obj;
    objects_.push_back(std::move(obj));
    if (buildDepth_ > 0) building_.emplace_back(&ref);
    if (parent) ref.SetParent(parent, false);
    return ref;
}

void World::Register(Behaviour& b) {
    behaviours_.push_back(&b);
    unstarted_.push_back(&b);
    if (buildDepth_ > 0) return; // the build runs creation steps when it ends
    RunCreation(b);
    RunEnable(b);
}

void World::EndBuild(const std::vector<GameObject*>&) {
    // Only the outermost call goes on: at depth 2 the first call lowers it to 1 and returns, the
    // second reaches 0 and runs the steps.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Every behaviour of the build gets its creation step before any of them
    // is enabled or started, in the order the objects were made.
    const std::vector<Ref<GameObject>> built = std::exchange(building_, {});
    // Objects are resolved again in each pass because a step may have destroyed one. The inner
    // loop goes by index, since a step may add behaviours to the object it runs on.
    for (const auto& ref : built)
        if (GameObject* obj = ref.get())
            for (std::size_t i = 0; i < obj->behaviours_.size(); ++i)
                RunCreation(*obj->behaviours_[i]);
    for (const auto& ref : built)
        if (GameObject* obj = ref.get())
            for (std::size_t i = 0; i < obj->behaviours_.size(); ++i)
                RunEnable(*obj->behaviours_[i]);
}

void World::RunCreation(Behaviour& b) {
    // An inactive object returns without setting created_, so a later call can still run the
    // creation step.
    if (b.created_ || b.gameObject_->IsDestroyed() || !b.gameObject_->ActiveInHierarchy()) return;
    b.created_ = true;
    b.OnCreate();
}

// enabledCalled_ pairs this with RunDisable: OnEnable runs only while it is false, OnDisable only
// while it is true. Both change it before the call, so a step that leads back here does not run
// twice.
void World::RunEnable(Behaviour& b) {
    if (!b.created_ || b.enabledCalled_ || !b.enabled_ || b.gameObject_->IsDestroyed() ||
        !b.gameObject_->ActiveInHierarchy())
        return;
    b.enabledCalled_ = true;
    b.OnEnable();
}

void World::RunDisable(Behaviour& b) {
    if (!b.enabledCalled_) return;
    b.enabledCalled_ = false;
    b.OnDisable();
}

void World::Destroy(GameObject& obj) {
    if (obj.IsDestroyed()) return;
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &obj) == pendingDestroy_.end())
        pendingDestroy_.push_back(&obj);
}

void World::DestroyImmediate(GameObject& obj) {
    if (obj.IsDestroyed()) return;
    std::vector<GameObject*> marked;
    MarkDestroyed(obj, marked);
    DestroyMarked(marked);
}

// Only gathers the tree and changes no object: a parent A with children B and C gives B, C, A.
// DestroyMarked sets the flags.
void World::MarkDestroyed(GameObject& obj, std::vector<GameObject*>& marked) {
    // Children first, so a parent's last steps still see nothing of them.
    for (GameObject* c : obj.children_)
        MarkDestroyed(*c, marked);
    marked.push_back(&obj);
}

void World::DestroyMarked(const std::vector<GameObject*>& marked) {
    for (GameObject* obj : marked) {
        // An object can be listed twice, when both it and its parent were queued; its last steps
        // must run once.
        if (obj->destroyed_) continue;
        for (auto& b : obj->behaviours_)
            RunDisable(*b);
        for (auto& b : obj->behaviours_) {
            sequences_.StopAllOf(b.get());
            if (b->created_) b->OnDestroy();
        }
        // Set after the last steps, so during OnDestroy the object does not yet count as
        // destroyed.
        obj->destroyed_ = true;
        RemoveFromQueries(*obj);
    }
    // Detaching waits until the whole list is flagged, so Detach can tell a surviving parent from
    // one that is going too.
    for (GameObject* obj : marked)
        Detach(*obj);
}

void World::RemoveFromQueries(GameObject& obj) {
    for (auto& b : obj.behaviours_) {
        // Stops again what DestroyMarked stopped before OnDestroy, which catches sequences started
        // by that step.
        sequences_.StopAllOf(b.get());
        std::replace(behaviours_.begin(), behaviours_.end(), b.get(), static_cast<Behaviour*>(nullptr));
        std::replace(unstarted_.begin(), unstarted_.end(), b.get(), static_cast<Behaviour*>(nullptr));
    }
}

void World::Detach(GameObject& obj) {
    // Only the top of a destroyed tree has a living parent to be unlinked from; links inside the
    // tree stay as they are.
    if (obj.parent_ && !obj.parent_->destroyed_) std::erase(obj.parent_->children_, &obj);
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &obj; });
    if (it != objects_.end()) {
        // The memory must outlast this call, since a behaviour may be destroying its own object
        // and still has to return from its method.
        graveyard_.push_back(std::move(*it));
        objects_.erase(it);
    }
}

// The flag goes on the root because LoadSceneNow tests roots only; the whole tree is then kept.
void World::KeepAcrossLoads(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parent_)
        root = root->parent_;
    root->persistent_ = true;
}

GameObject* World::Instantiate(const std::string& templateName, GameObject* parent) {
    ContentErrors errors;
    GameObject* obj = scenes_.BuildTemplate(*this, templateName, parent, errors);
    if (!errors.empty()) Log::Error(ToString(errors));
    return obj;
}

GameObject* World::Instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    // The placement is set before the creation steps run, as if the object
    // had been made there.
    BeginBuild();
    ContentErrors errors;
    GameObject* obj = scenes_.BuildTemplate(*this, templateName, parent, errors);
    if (!errors.empty()) Log::Error(ToString(errors));
    if (obj) {
        obj->SetPosition(position);
        obj->SetRotation(rotation);
    }
    // Reached even when nothing was built; a depth left raised would hold back the creation steps
    // of every later object.
    EndBuild();
    return obj;
}

bool World::CanLoadScene(const std::string& name) const {
    return scenes_.HasScene(name);
}

ContentErrors World::LoadSceneNow(const std::string& name) {
    // Checked before anything is removed, so an unknown name leaves the present scene standing.
    // Past this point the old scene goes even if the build reports errors.
    if (!CanLoadScene(name)) {
        lastLoadErrors_ = {ContentError{name, "", "no scene of this name can be loaded"}};
        return lastLoadErrors_;
    }
    std::vector<GameObject*> marked;
    for (GameObject* root : Roots())
        if (!root->persistent_) MarkDestroyed(*root, marked);
    DestroyMarked(marked);
    // Set before the build, so creation steps in the new scene already read its name.
    sceneName_ = name;
    lastLoadErrors_ = scenes_.BuildScene(*this, name);
    return lastLoadErrors_;
}

void World::RequestSceneLoad(const std::string& name) {
    requestedScene_ = name;
}

std::vector<GameObject*> World::FindWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* World::FindByName(const std::string& name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->parent_ && !o->destroyed_) out.push_back(o.get());
    return out;
}

// Counts inactive objects and those waiting in pendingDestroy_, but not the graveyard.
std::size_t World::ObjectCount() const {
    return objects_.size();
}

void World::RunStarts() {
    // Index loop: starts may create behaviours, which start in this pass too.
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Behaviour* b = unstarted_[i];
        if (b && !b->started_ && Usable(*b)) {
            b->started_ = true;
            b->OnStart();
        }
    }
    // Behaviours that were not usable stay listed and are tried again in the next pass.
    std::erase_if(unstarted_, [](const Behaviour* b) { return !b || b->started_; });
}

void World::RunPhysicsStep() {
    RunStarts();
    // The count is fixed first, so behaviours added during the loop wait for the next step.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->noPhysicsStep_ && b->started_ && Usable(*b)) b->OnPhysicsStep();
    }
    // Slots are shared by all worlds of the process, so one is null here when this world never
    // made that kind.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i]) systems_[i]->AfterPhysicsStep();
    sequences_.ResumePhysicsStep();
}

void World::RunFrameSteps() {
    // Needed besides the call in RunPhysicsStep, because a frame may contain no physics step.
    RunStarts();
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->noFrameStep_ && b->started_ && Usable(*b)) b->OnFrame();
    }
}

void World::FinishFrame() {
    // Last steps may call Destroy on further objects, so this repeats until a round queues nothing
    // new.
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> roots;
        roots.swap(pendingDestroy_);
        std::vector<GameObject*> marked;
        for (GameObject* r : roots)
            if (!r->destroyed_) MarkDestroyed(*r, marked);
        DestroyMarked(marked);
    }
    if (!requestedScene_.empty()) {
        // The request is taken out before loading, so a creation step of the new scene can ask for
        // another load, which then waits for the next frame.
        const std::string name = std::exchange(requestedScene_, {});
        const ContentErrors errors = LoadSceneNow(name);
        if (!errors.empty()) Log::Error("scene \"" + name + "\" did not load:\n" + ToString(errors));
    }
    // Comes after the load, so the replaced scene's objects are released in the same frame.
    graveyard_.clear();
    Compact();
}

// Erasing shifts the indexes, so this is left to FinishFrame and Clear rather than done in the
// step loops.
void World::Compact() {
    std::erase(behaviours_, nullptr);
}

void World::SendPause(bool paused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !Usable(*b)) continue;
        if (paused)
            b->OnPause();
        else
            b->OnResume();
    }
}

void World::SendQuit() {
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b && Usable(*b)) b->OnQuit();
}

void World::Clear() {
    // Everything under a root is destroyed below, kept objects included, and a pointer left here
    // would outlive its object.
    pendingDestroy_.clear();
    std::vector<GameObject*> marked;
    for (GameObject* root : Roots())
        MarkDestroyed(*root, marked);
    DestroyMarked(marked);
    graveyard_.clear();
    Compact();
}
