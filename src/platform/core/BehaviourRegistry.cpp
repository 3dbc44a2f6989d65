#include "platform/core/BehaviourRegistry.h"

#include "platform/render/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/core/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <unordered_map>

namespace {
struct Entry {
    std::type_index cls;
    BehaviourRegistry::Factory factory;
};

// A function-local table, so registering from any static context is safe.
std::unordered_map<std::string, Entry>& Table() {
    static std::unordered_map<std::string, Entry> table;
    return table;
}
} // namespace

void BehaviourRegistry::AddFactory(const std::string& type, std::type_index cls, Factory factory) {
    auto& table = Table();
    auto it = table.find(type);
    if (it != table.end()) {
        if (it->second.cls != cls) Log::Warning("Behaviour type \"" + type + "\" registered for two classes");
        it->second = Entry{cls, std::move(factory)};
        return;
    }
    table.emplace(type, Entry{cls, std::move(factory)});
}

bool BehaviourRegistry::Has(const std::string& type) { return Table().contains(type); }

std::unique_ptr<Behaviour> BehaviourRegistry::Create(const std::string& type) {
    auto& table = Table();
    auto it = table.find(type);
    if (it == table.end() || !it->second.factory) return nullptr;
    return it->second.factory();
}

std::string BehaviourRegistry::TypeName(const Behaviour& behaviour) {
    const std::type_index cls(typeid(behaviour));
    for (const auto& [name, entry] : Table())
        if (entry.cls == cls) return name;
    return {};
}

std::vector<std::string> BehaviourRegistry::Types() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Table()) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

void RegisterPlatformBehaviours() {
    BehaviourRegistry::Add<BoxCollider>("BoxCollider");
    BehaviourRegistry::Add<SphereCollider>("SphereCollider");
    BehaviourRegistry::Add<Rigidbody>("Rigidbody");
    BehaviourRegistry::Add<Animator>("Animator");
    BehaviourRegistry::Add<RectTransform>("RectTransform");
    BehaviourRegistry::Add<Canvas>("Canvas");
    BehaviourRegistry::Add<Image>("Image");
    BehaviourRegistry::Add<Label>("Label");
    BehaviourRegistry::Add<Button>("Button");
    BehaviourRegistry::Add<Slider>("Slider");
    BehaviourRegistry::Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    BehaviourRegistry::Add<GridLayoutGroup>("GridLayoutGroup");
    BehaviourRegistry::Add<AudioSource>("AudioSource");
    BehaviourRegistry::Add<Camera>("Camera");
    BehaviourRegistry::Add<Light>("Light");
    BehaviourRegistry::Add<MeshFilter>("MeshFilter");
    BehaviourRegistry::Add<MeshRenderer>("MeshRenderer");
    BehaviourRegistry::Add<ParticleSystem>("ParticleSystem");
}
