#pragma once
// The settings that let more players play, each kept in Prefs under its own
// key: marks beside the colours that tell board pieces apart (on unless
// turned off), less motion (as the desktop asks, where the window can tell,
// until the player chooses), and the interface's text
// size in percent (100, 125 or 150). A stored value the game does not offer
// reads as the default. Whoever shows a look these change listens to
// `onChanged`.
#include "platform/core/Event.h"
#include "platform/core/WorldSystem.h"

#include <array>

class World;

class AccessSettings : public WorldSystem {
  public:
    enum class Setting { Marks, ReducedMotion, TextSize };
    static constexpr const char* kMarksKey = "colourMarks";
    static constexpr const char* kReducedMotionKey = "reducedMotion";
    static constexpr const char* kTextSizeKey = "textSize";
    static constexpr std::array<int, 3> kTextSizes{100, 125, 150};

    static AccessSettings& Of(World& world);
    // Shorthands for the places that only ask.
    static bool MarksShown(World& world) { return Of(world).Marks(); }
    static bool LessMotion(World& world) { return Of(world).ReducedMotion(); }
    // The stored text size, or the default for one the game does not offer.
    static int StoredTextSize(World& world);
    // Hands the stored text size to every world's labels as the world makes their scale.
    static void Register();

    bool Marks() const { return marks_; }
    bool ReducedMotion() const { return reducedMotion_; }
    int TextSize() const { return textSize_; }
    void SetMarks(bool on);
    void SetReducedMotion(bool on);
    void SetTextSize(int percent);
    // The next setting a press on it gives: on and off swap, the text size goes round its sizes.
    void Advance(Setting setting);

    Event<> onChanged;

    explicit AccessSettings(World& world);

  private:
    void Load();
    void ApplyTextSize() const;
    World& world_;
    bool marks_ = true;
    bool reducedMotion_ = false;
    int textSize_ = 100;
};
