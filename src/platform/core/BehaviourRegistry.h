#pragma once
// Behaviours are named in content by type; this is where those names meet
// the classes. Each game folder registers its own behaviours once at start
// (the engine layer's through RegisterPlatformBehaviours, one function per library); content then creates
// them by name.
#include "platform/core/Behaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class BehaviourRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;

    template <class T>
    requires std::is_base_of_v<Behaviour, T> && std::is_default_constructible_v<T>
    static void Add(const std::string& type) {
        AddFactory(type, typeid(T), [] { return std::make_unique<T>(); });
    }
    // Registering a name again replaces it; a different class under a name
    // already taken is logged, since content would silently change meaning.
    static void AddFactory(const std::string& type, std::type_index cls, Factory factory);

    static bool Has(const std::string& type);
    // A new behaviour of that type, or null for a name nobody registered.
    static std::unique_ptr<Behaviour> Create(const std::string& type);
    // The registered name of a behaviour's class, or empty when it has none.
    static std::string TypeName(const Behaviour& behaviour);
    static std::vector<std::string> Types();
};
