#include "screens/KeyBindings.h"

#include "platform/core/EnumNames.h"
#include "platform/core/World.h"
#include "platform/storage/Prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <utility>

namespace {
using Action = KeyBindings::Action;

struct FixedKey {
    const char* name;
    Action action;
    bool shift = false;
};
// Shift+Tab is looked up before Tab, so it steps back.
constexpr FixedKey kFixed[] = {
    {"Up", Action::Up},
    {"Right", Action::Right},
    {"Down", Action::Down},
    {"Left", Action::Left},
    {"Return", Action::Press},
    {"Keypad Enter", Action::Press},
    {"Tab", Action::Previous, true},
    {"Tab", Action::Next},
    {"Pad Up", Action::Up},
    {"Pad Right", Action::Right},
    {"Pad Down", Action::Down},
    {"Pad Left", Action::Left},
    {"Pad A", Action::Press},
    {"Pad RB", Action::Next},
    {"Pad LB", Action::Previous},
};

// Longer than any key's name; a longer stored value is damage, not a key.
constexpr std::size_t kLongestKeyName = 32;

std::size_t SlotOf(Action action) {
    const auto& r = KeyBindings::kRemappable;
    return static_cast<std::size_t>(std::find(r.begin(), r.end(), action) - r.begin());
}
} // namespace

KeyBindings& KeyBindings::Of(World& world) {
    KeyBindings& bindings = world.System<KeyBindings>();
    if (!bindings.loaded_) bindings.Load();
    return bindings;
}

// The action's own name with a small first letter: "up", "press".
std::string KeyBindings::SavedName(Action action) {
    std::string name = EnumName(action);
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

// Keys the game gives other work to (undo, back, fullscreen) are never a move's.
constexpr const char* kTakenElsewhere[] = {"Backspace", "Escape", "F11"};

bool KeyBindings::IsFixed(const std::string& key) {
    return key.rfind("Pad ", 0) == 0 ||
           std::any_of(std::begin(kTakenElsewhere), std::end(kTakenElsewhere),
                       [&](const char* taken) { return key == taken; }) ||
           std::any_of(std::begin(kFixed), std::end(kFixed),
                       [&](const FixedKey& f) { return key == f.name; });
}

std::optional<Action> KeyBindings::ActionOf(const KeyPress& key) const {
    for (const FixedKey& f : kFixed)
        if (key.name == f.name && (!f.shift || key.shift)) return f.action;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (key.name == keys_[i]) return kRemappable[i];
    return std::nullopt;
}

const std::string& KeyBindings::KeyFor(Action action) const {
    static const std::string none;
    const std::size_t slot = SlotOf(action);
    return slot < keys_.size() ? keys_[slot] : none;
}

bool KeyBindings::Bind(Action action, const std::string& key) {
    const std::size_t slot = SlotOf(action);
    if (slot >= keys_.size() || key.empty() || key.size() > kLongestKeyName || IsFixed(key)) return false;
    for (std::string& other : keys_)
        if (other == key) other = keys_[slot];
    keys_[slot] = key;
    Save();
    return true;
}

// A value that is not an object of distinct key names, one per action, is
// damaged: it is set aside once and the keys start again from their defaults.
void KeyBindings::Load() {
    loaded_ = true;
    Prefs& prefs = Prefs::Of(world_);
    if (!prefs.HasKey(kKey)) return;
    const nlohmann::json j = nlohmann::json::parse(prefs.GetString(kKey), nullptr, false);
    decltype(keys_) read = keys_;
    bool sound = j.is_object();
    for (std::size_t i = 0; sound && i < read.size(); ++i) {
        const std::string name = SavedName(kRemappable[i]);
        if (!j.contains(name)) continue;
        const nlohmann::json& v = j[name];
        sound = v.is_string() && !v.get<std::string>().empty() &&
                v.get<std::string>().size() <= kLongestKeyName && !IsFixed(v.get<std::string>());
        if (sound) read[i] = v.get<std::string>();
    }
    for (std::size_t i = 0; sound && i < read.size(); ++i)
        sound = std::count(read.begin(), read.end(), read[i]) == 1;
    if (!sound) {
        prefs.ReplaceDamagedValue(kKey, "key bindings", "{}");
        return;
    }
    keys_ = std::move(read);
}

void KeyBindings::Save() const {
    nlohmann::json j = nlohmann::json::object();
    for (std::size_t i = 0; i < keys_.size(); ++i)
        j[SavedName(kRemappable[i])] = keys_[i];
    Prefs::Of(world_).SetString(kKey, j.dump());
}
