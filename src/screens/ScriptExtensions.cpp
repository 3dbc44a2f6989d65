/*
 * Keeps two name-keyed lists, script verbs and dump fields, which subsystems fill and the script
 * runner reads.
 */
#include "screens/ScriptExtensions.h"

#include <algorithm>

namespace {
// A function-local static is built on first use, so registration works however early it is called.
std::vector<std::pair<std::string, ScriptExtensions::Action>>& Actions() {
    static std::vector<std::pair<std::string, ScriptExtensions::Action>> actions;
    return actions;
}
std::vector<std::pair<std::string, std::function<nlohmann::json()>>>& Fields() {
    static std::vector<std::pair<std::string, std::function<nlohmann::json()>>> fields;
    return fields;
}
// Replacing a value keeps the entry's place, so re-adding a field does not change the dump order.
template <class List, class Value> void Put(List& list, const std::string& name, Value value) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == name; });
    if (it != list.end())
        it->second = std::move(value);
    else
        list.emplace_back(name, std::move(value));
}
} // namespace

void ScriptExtensions::AddAction(const std::string& verb, Action action) {
    Put(Actions(), verb, std::move(action));
}

void ScriptExtensions::AddDumpField(const std::string& name, std::function<nlohmann::json()> field) {
    Put(Fields(), name, std::move(field));
}

// Null for an unknown verb. The pointer leads into the vector, so a later `AddAction` may
// invalidate it.
const ScriptExtensions::Action* ScriptExtensions::FindAction(const std::string& verb) {
    for (const auto& [name, action] : Actions())
        if (name == verb) return &action;
    return nullptr;
}

const std::vector<std::pair<std::string, std::function<nlohmann::json()>>>& ScriptExtensions::DumpFields() {
    return Fields();
}
