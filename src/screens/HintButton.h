#pragma once
// The in-level hint: a tap searches, beside the game, for the next swipe of
// a fewest-moves solution from the board as it is; a rewarded advert (or a
// bought skip) pays for it, and the tutorial hand then swipes that way
// until the player swipes. A board from which no win is left says so and
// offers a restart, for nothing. Sits on a parent of its control, so the
// control can be hidden where no hint can be had: in a build without the
// search, or with no advert to pay.
#include "board/HintSearch.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>

class BrickCutGame;
class Button;
class Label;

class HintButton : public Behaviour {
  public:
    Ref<Button> button;
    Ref<GameObject> searchingMark; // up while the search runs
    Ref<GameObject> messagePanel;  // why no hint is shown
    Ref<Label> messageText;
    Ref<GameObject> restartButton; // in the panel, when no win is left
    std::string adTag = "rewarded_hint";
    std::string handTemplate = "Tutorial";

    enum class Phase { Idle, Searching, Paying, Showing, Message };

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    // What a tap on the control does; nothing while the board moves or a
    // hint is already on its way.
    void Ask();
    // Whether a tap on the control would be seen: it is up and takes taps.
    bool ControlShown() const;
    // Blocks until the search running, if any, has answered, and takes its
    // answer (for scripts, which keep no frame to time).
    void FinishSearch();
    Phase CurrentPhase() const { return phase_; }
    // The swipe the hand shows, 0 when none.
    char ShownSwipe() const { return phase_ == Phase::Showing ? answer_.swipe : 0; }

    static HintButton* Find(World& world);

  private:
    bool BoardTakesHints() const;
    int MovesAhead() const;
    bool BoardChangedSinceAsked() const;
    void RefreshControl();
    void TakeAnswer(const HintSearch::Answer& answer);
    void Pay();
    void ShowHand();
    void ShowMessage(const char* key, bool offerRestart);
    void Reset();

    Phase phase_ = Phase::Idle;
    std::unique_ptr<HintSearch> search_;
    HintSearch::Answer answer_;
    // The board the hint is for: its controller and the swipes it had played.
    Ref<BrickCutGame> askedGame_;
    std::string askedSwipes_;
    Ref<GameObject> hand_;
};
