#pragma once
// What the keys and a gamepad's buttons do off the board's own drags: move
// (a swipe on the board, the focus on a menu), press the focused control,
// and step the focus in reading order. The arrows, Return, Tab and the pad
// always work, so a player can never lock themselves out; each move and the
// press has one more key of the player's choosing as well, kept in the save
// under "keys" as {"up": "W", ...}.
#include "platform/core/WorldSystem.h"
#include "platform/input/Input.h"

#include <array>
#include <optional>
#include <string>

class World;

class KeyBindings : public WorldSystem {
  public:
    enum class Action { Up, Right, Down, Left, Press, Next, Previous };
    // The actions a player can give a key of their own, in the order the settings list them.
    static constexpr std::array<Action, 5> kRemappable{Action::Up, Action::Right, Action::Down, Action::Left,
                                                       Action::Press};
    static constexpr const char* kKey = "keys";

    explicit KeyBindings(World& world) : world_(world) {}
    static KeyBindings& Of(World& world);

    // What the key does, if anything.
    std::optional<Action> ActionOf(const KeyPress& key) const;
    // The player's own key for a remappable action.
    const std::string& KeyFor(Action action) const;
    // Gives the action this key, saved at once. A key another action had
    // goes over to the one that lost it, so no two share a key; a key that
    // always works (an arrow, Return, Tab, the pad's) or does other work (Backspace undoes) is refused.
    bool Bind(Action action, const std::string& key);
    static bool IsFixed(const std::string& key);
    static std::string SavedName(Action action);

    // The remappable action waiting for its new key, if any: the next key
    // pressed goes to it instead of playing.
    std::optional<Action> capturing;

  private:
    void Load();
    void Save() const;
    World& world_;
    std::array<std::string, kRemappable.size()> keys_{"W", "D", "S", "A", "Space"};
    bool loaded_ = false;
};
