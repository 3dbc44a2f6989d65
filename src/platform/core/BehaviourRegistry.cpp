/*
 * Keeps one table from content type names to factories and classes. AddFactory fills it, Create
 * looks a name up to make a behaviour, and TypeName searches it the other way by class.
 */
#include "platform/core/BehaviourRegistry.h"

#include "platform/core/Log.h"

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
        // Entry has no default constructor because std::type_index has none, so entries are built
        // whole instead of through operator[].
        it->second = Entry{cls, std::move(factory)};
        return;
    }
    table.emplace(type, Entry{cls, std::move(factory)});
}

bool BehaviourRegistry::Has(const std::string& type) {
    return Table().contains(type);
}

std::unique_ptr<Behaviour> BehaviourRegistry::Create(const std::string& type) {
    auto& table = Table();
    auto it = table.find(type);
    // An empty std::function would throw when called, so it is answered like an unknown name.
    if (it == table.end() || !it->second.factory) return nullptr;
    return it->second.factory();
}

std::string BehaviourRegistry::TypeName(const Behaviour& behaviour) {
    // typeid on a reference to a polymorphic object gives its dynamic class.
    const std::type_index cls(typeid(behaviour));
    for (const auto& [name, entry] : Table())
        if (entry.cls == cls) return name;
    return {};
}

std::vector<std::string> BehaviourRegistry::Types() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Table())
        names.push_back(name);
    // Hash table order is unspecified; sorting makes the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}
