#pragma once
// A line the engine itself has to tell the player (progress that cannot be saved, for one), shown in a
// strip across the top of the screen over everything else for a few seconds, then gone. It needs no
// content: the banner builds its own canvas, kept across scene loads. The game's screens may show such
// news their own way; this is the way that always works.
#include "platform/core/Behaviour.h"

#include <string>

class Label;
class World;

class NoticeBanner : public Behaviour {
  public:
    static constexpr double kShownSeconds = 6.0;
    static constexpr int kSortingOrder = 10000; // over every canvas of the game

    // Shows `text` (replacing a notice still showing) for `seconds` of real time.
    static void Show(World& world, const std::string& text, double seconds = kShownSeconds);
    // The notice showing now, or empty.
    static std::string Showing(World& world);

  private:
    static NoticeBanner& FindOrMake(World& world);
    Sequence HideAfter(double seconds);

    Label* label_ = nullptr;
    SequenceHandle hiding_ = 0;
};
