/*
 * Keeps the verbs and dump fields that subsystems register in two process-wide lists, which the
 * Add functions fill through Put and which FindAction and DumpFields read back. The two number
 * readers stand apart from the lists and share no state; they write their result only when they
 * return true.
 */
#include "screens/ScriptExtensions.h"

#include "platform/core/FloatText.h"

#include <algorithm>
#include <charconv>

namespace {
std::vector<std::pair<std::string, ScriptExtensions::Action>>& Actions() {
    static std::vector<std::pair<std::string, ScriptExtensions::Action>> actions;
    return actions;
}
std::vector<std::pair<std::string, std::function<nlohmann::json(World& world)>>>& Fields() {
    static std::vector<std::pair<std::string, std::function<nlohmann::json(World & world)>>> fields;
    return fields;
}
// Replacing keeps the entry's place: adding "a", "b" and then "a" again leaves the order a, b,
// with the new value under "a".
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

void ScriptExtensions::AddDumpField(const std::string& name,
                                    std::function<nlohmann::json(World& world)> field) {
    Put(Fields(), name, std::move(field));
}

// The pointer goes into the list itself, so adding a new verb later may leave it dangling.
const ScriptExtensions::Action* ScriptExtensions::FindAction(const std::string& verb) {
    for (const auto& [name, action] : Actions())
        if (name == verb) return &action;
    return nullptr;
}

const std::vector<std::pair<std::string, std::function<nlohmann::json(World& world)>>>&
ScriptExtensions::DumpFields() {
    return Fields();
}

bool ScriptExtensions::ReadWholeNumber(const std::string& word, long long lo, long long hi, long long& out) {
    const char* end = word.data() + word.size();
    long long value = 0;
    const auto [stop, ec] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character it cannot use: "12x" gives 12 but is refused, as
    // stop falls short of end. An empty word or an overflow sets ec.
    if (ec != std::errc() || stop != end || value < lo || value > hi) return false;
    out = value;
    return true;
}

bool ScriptExtensions::ReadSeconds(const std::string& word, double max, double& out) {
    const std::size_t point = word.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string_view text(word);
    if (!digits(text.substr(0, point))) return false;
    // "1.2.3" splits at its first point into "1" and "2.3", and the second part fails on its own
    // point; "5." fails on an empty part.
    if (point != std::string::npos && !digits(text.substr(point + 1))) return false;
    const std::optional<double> value = FloatText::ParseDouble(word);
    if (!value || !(*value >= 0 && *value <= max)) return false;
    out = *value;
    return true;
}
