#pragma once
// "Watch": a finished Classic level played again on the real board, swipe
// by swipe with the tutorial hand, at a pace a person can follow, then the
// screen it was asked from comes back. Offered from the finish screen and
// from the level select's buttons, with two solutions to choose from: the
// best (the level file's, proven fewest moves) and the player's own best
// finish (as BestMoves keeps it).
//
// The board plays with Board::watching set, so the layers above count,
// reward, save and report nothing it does; no screen state changes either,
// so no entry action runs and no advert is asked for. A board left behind
// the finish screen stays watched until the next board is built.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>

class BrickCutGame;
class Button;
class Label;

class SolutionWatch : public Behaviour {
  public:
    enum class Kind { Best, Own };

    Ref<GameObject> chooser; // the offer of the two
    Ref<Label> chooserTitle;
    Ref<Button> bestButton;
    Ref<Button> ownButton; // hidden when no finish of the player's is kept
    Ref<Button> closeButton;
    Ref<GameObject> playingPanel; // over the board while it plays
    Ref<Label> playingTitle;
    Ref<Label> playingProgress;
    Ref<Button> stopButton;
    Ref<Button> finishButton; // the finish screen's "Watch"
    std::string handTemplate = "Tutorial";
    // The hand shows each swipe this long before the board plays it; after
    // the board rests it stays still this long, and the win this long.
    float handSeconds = 1.1f;
    float restSeconds = 0.45f;
    float endSeconds = 1.6f;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    // Opens the offer for Classic level `level`.
    void Offer(int level);
    void Play(Kind kind);
    // Ends the playing at once; the screen it was asked from comes back.
    void Stop();

    bool Playing() const { return playing_; }
    Kind PlayingKind() const { return kind_; }
    const std::string& Swipes() const { return swipes_; }
    int SwipesPlayed() const { return played_; }

    static SolutionWatch* Find(World& world);

  private:
    Sequence Playback();
    void HideScreens(bool hidden);
    void ShowHand(char swipe);
    void RemoveHand();
    void Finish();
    void RefreshFinishButton();

    int level_ = 0;
    std::optional<std::string> own_;
    bool playing_ = false;
    Kind kind_ = Kind::Best;
    std::string swipes_;
    int played_ = 0;
    SequenceHandle playback_ = 0;
    std::string previousScene_;
    bool reloadAfter_ = false;
    Ref<BrickCutGame> previousGame_;
    Ref<GameObject> hiddenScreen_;
    bool persistentHidden_ = false;
    Ref<GameObject> hand_;
};
