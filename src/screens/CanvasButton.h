#pragma once
// Binds a screen's button to what it asks of the screens: a state change
// (-1 goes back), one of the level flow's operations, a game mode, or a
// rewarded advert by its tag, whose grant then does the rest.
#include "platform/core/Behaviour.h"

#include <array>
#include <cstdint>
#include <string>

class CanvasButton : public Behaviour {
  public:
    enum class Action {
        SetState,
        NextLevel,
        RestartLevel,
        AddMoreTurns,
        SkipLevel,
        SkipBonusLevel,
        SetGameMode,
        ShowStore,
        Rewarded,
        ContinueAfterChallenge,
        SkipBonusCount,
        // Copies the finished daily or code level's result to the clipboard.
        ShareResult,
    };

    Action action = Action::SetState;
    int state = 0;   // SetState: a UIState value
    int mode = 0;    // SetGameMode: a GameMode value
    std::string tag; // Rewarded: the advert's tag

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnDestroy() override;
    // What a tap does.
    void Perform();

  private:
    std::uint64_t listener_ = 0;
    bool bound_ = false;
};
