/*
 * Drives the screens as a state machine: a change hides the old root, shows the new one and then
 * runs the entry action registered for it, which may start another change. The current state and
 * the counters live in a State object owned by the world, so the static functions work on them
 * even with no canvas alive. Board events push it along: a first move leads into the level, a
 * failure opens an overlay without changing state, and a win leads to a finish screen after a
 * wait. Counting texts, button locks and delays run as sequences beside the state changes.
 */
#include "screens/UICanvas.h"

#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "board/FinishHole.h"
#include "board/SwipeDirection.h"
#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "levels/OneOffLevel.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NoticeBanner.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFade.h"
#include "platform/window/Display.h"
#include "presentation/Easings.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SettingsButton.h"
#include "screens/HomeScreen.h"
#include "screens/LevelSelectScreen.h"
#include "screens/ScreenRegistry.h"
#include "services/TimedAds.h"
#include "skins/FreeSkinGauge.h"
#include "skins/NineChestsScreen.h"
#include "skins/SkinManager.h"
#include "skins/SkinOfferScreen.h"
#include "skins/StoreScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
using UIState = UICanvas::UIState;

// Gives null for an unset reference or an object without a Label. SetText accepts that null, so
// callers chain the two without a check.
Label* LabelOf(const Ref<GameObject>& o) {
    return o ? o->Get<Label>() : nullptr;
}
void SetText(Label* label, const std::string& text) {
    if (label) label->SetText(text);
}
void SetText(const Ref<Label>& label, const std::string& text) {
    SetText(label.get(), text);
}
void SetShown(const Ref<GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
void SetShown(const std::vector<Ref<GameObject>>& objects, bool shown) {
    for (const Ref<GameObject>& o : objects)
        SetShown(o, shown);
}
// Asks about the whole hierarchy, so an overlay that is active itself but sits under a hidden
// parent counts as not shown.
bool IsShown(const Ref<GameObject>& o) {
    return o && o->ActiveInHierarchy();
}
void SetInteractable(const Ref<Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}
std::string CrystalText(int amount) {
    return std::to_string(amount) + "\u00a7";
}

} // namespace

const char* UICanvas::StateName(UIState state) {
    // LastState is a request to go back and not a screen, so it is named here before the registry
    // is asked. A state the registry does not know gives an empty string.
    if (state == UIState::LastState) return "LastState";
    const ScreenRegistry::Screen* screen = ScreenRegistry::Find(state);
    return screen ? screen->name : "";
}

void UICanvas::ScreenRoot::Fields(FieldVisitor& v) {
    v.Field("state", state, ScreenRegistry::Names(), ScreenRegistry::kFirst);
    v.Field("root", root);
}

void UICanvas::Fields(FieldVisitor& v) {
    v.Field("screens", screens);
    v.Field("persistentScreen", persistentScreen);
    v.Field("lastState", lastState, ScreenRegistry::Names(), ScreenRegistry::kFirst);
    v.Field("extraShitShown", extraShitShown);
    v.Field("crystalsIndicator", crystalsIndicator);
    v.Field("crystalsCountText", crystalsCountText);
    v.Field("currentCrystalsIndicatorValue", currentCrystalsIndicatorValue);
    v.Field("couponsIndicator", couponsIndicator);
    v.Field("settingsButton", settingsButton);
    v.Field("tryAgainScreen", tryAgainScreen);
    v.Field("tryBonusAgainScreen", tryBonusAgainScreen);
    v.Field("tryAgainReasonText", tryAgainReasonText);
    v.Field("tryBonusAgainReasonText", tryBonusAgainReasonText);
    v.Field("levelBubblesTexts", levelBubblesTexts);
    v.Field("levelText", levelText);
    v.Field("restartButton", restartButton);
    v.Field("progressText", progressText);
    v.Field("progressSlider", progressSlider);
    v.Field("classicModeScreen", classicModeScreen);
    v.Field("swipeLimitModeScreen", swipeLimitModeScreen);
    v.Field("timeLimitModeScreen", timeLimitModeScreen);
    v.Field("finishMainSubScreen", finishMainSubScreen);
    v.Field("finishNewSkinSubScreen", finishNewSkinSubScreen);
    v.Field("levelGoalsTexts", levelGoalsTexts);
    v.Field("finishScreenAnimator", finishScreenAnimator);
    v.Field("finishGoals", finishGoals);
    v.Field("complimentText", complimentText);
    v.Field("movesCaptionText", movesCaptionText);
    v.Field("bestMovesText", bestMovesText);
    v.Field("levelRewardText", levelRewardText);
    v.Field("tripleAdsButton", tripleAdsButton);
    v.Field("add100AdsButton", add100AdsButton);
    v.Field("nextLevelButton", nextLevelButton);
    v.Field("shareButton", shareButton);
    v.Field("onlyXPlayersText", onlyXPlayersText);
    v.Field("playersFinished", playersFinished);
    v.Field("startStatisticsOnFinish", startStatisticsOnFinish);
    v.Field("tryAgainButton", tryAgainButton);
    v.Field("addTurnsAdsButton", addTurnsAdsButton);
    v.Field("rejectChallengeButton", rejectChallengeButton);
    v.Field("bonusCrystalsText", bonusCrystalsText);
    v.Field("bonusFinishButtonsRoot", bonusFinishButtonsRoot);
}

// ---- Start-up -------------------------------------------------------------

void UICanvas::OnCreate() {
    State& s = Of(world());
    // A second canvas removes itself and returns before it touches the shared state, adds a
    // listener or starts a sequence. The first one stays in charge.
    if (s.instance && s.instance != this) {
        world().Destroy(gameObject());
        return;
    }
    s.instance = this;
    s.currentState = UIState::Home;
    s.startedUp = false;
    world().KeepAcrossLoads(gameObject());
    // Registered with this canvas as owner, which is how OnDestroy takes it off again. A failure
    // on a board that is only being watched opens no overlay.
    world().System<Board>().onLevelFailed.AddListener(
        [this](FailReason reason) {
            if (!world().System<Board>().watching) LevelFailed(world(), reason);
        },
        this);
    StartSequence(StartUp());
}

void UICanvas::OnDestroy() {
    State& s = Of(world());
    // The hold on swipes is released before the instance check, so a canvas destroyed while an
    // overlay is open does not leave swiping blocked.
    SwipeDirection::SetHeld(world(), this, false);
    // A duplicate that OnCreate turned away ends here: the listeners and the shared state belong
    // to the surviving canvas.
    if (s.instance != this) return;
    world().System<Board>().onLevelFailed.RemoveListenersOf(this);
    // This listener is added only near the end of StartUp, so a canvas destroyed before then has
    // no handle to remove.
    if (listeningToFirstMove_) world().System<Board>().onFirstMove.RemoveListener(firstMoveListener_);
    s.instance = nullptr;
    s.startedUp = false;
}

UICanvas::State& UICanvas::Of(World& world) {
    // Fetched from the world on each call, so two worlds never share a current state or counters.
    return world.System<State>();
}

UICanvas* UICanvas::Instance(World& world) {
    return Of(world).instance.get();
}
UICanvas::UIState UICanvas::CurrentState(World& world) {
    return Of(world).currentState;
}
bool UICanvas::StartedUp(World& world) {
    return Of(world).startedUp;
}

// One frame's wait lets every manager of the first scene start before the
// first level is loaded behind the screens.
Sequence UICanvas::StartUp() {
    State& s = Of(world());
    // SetState hides only the state it leaves, so every root is put away once here, whichever ones
    // the scene had left active.
    HideAllScreens();
    SetShown(tryAgainScreen, false);
    SetShown(tryBonusAgainScreen, false);
    co_await NextFrame();
    BuildCompliments();
    // The level has to be chosen before the bubbles are filled, because they are numbered from the
    // current level.
    LevelManager::NextNotFinished(world(), false);
    FillLevelBubbles();
    // The state is Home already, so this hides and shows the same root and leaves lastState alone.
    // It is called for the entry action and the banner.
    SetState(UIState::Home);
    UpdateGameModeScreens(world());
    firstMoveListener_ = world().System<Board>().onFirstMove.AddListener([this] { OnFirstMove(); }, this);
    listeningToFirstMove_ = true;
    // Set last, so StartedUp is true only once the first level is chosen, home is entered and
    // first moves are listened for.
    s.startedUp = true;
}

void UICanvas::HideAllScreens() {
    for (const ScreenRoot& s : screens)
        SetShown(s.root, false);
}

void UICanvas::BuildCompliments() {
    State& s = Of(world());
    // Cleared first, so that building the list again replaces the seven texts and does not add to
    // them.
    s.compliments.clear();
    for (int i = 1; i <= 7; ++i)
        s.compliments.push_back(
            LocalizationManager::GetLocalizedString(world(), "finish_compliments_" + std::to_string(i)));
}

void UICanvas::FillLevelBubbles() {
    const int level = LevelManager::CurrentLevel(world());
    // Finds the first level of the block of five that holds this one: level 7 gives 7 - 1 = 6 and
    // level 10 gives 10 - 4 = 6. Adding 5 before the second remainder keeps the offset from 0 to 4
    // even for a level below 1, where C++ gives a negative remainder.
    const int first = level - (((level - 1) % 5) + 5) % 5;
    for (std::size_t i = 0; i < levelBubblesTexts.size(); ++i)
        SetText(LabelOf(levelBubblesTexts[i]), std::to_string(first + static_cast<int>(i)));
}

// The first swipe of every level leaves whatever screen is up for the
// in-level overlay, except the store, which keeps the player where they are.
void UICanvas::OnFirstMove() {
    State& s = Of(world());
    // A watched solution makes a first move too, but it must not take the player into the in-level
    // state.
    if (world().System<Board>().watching) return;
    if (s.currentState != UIState::StoreScreen) SetState(UIState::Ingame);
}

// ---- The state machine ----------------------------------------------------

GameObject* UICanvas::ScreenOf(UIState state) const {
    // The first entry for a state wins. A state without an entry gives null, which ShowScreen and
    // MoveUnder both skip.
    for (const ScreenRoot& s : screens)
        if (s.state == state) return s.root.get();
    return nullptr;
}

void UICanvas::ShowScreen(UIState state, bool shown) {
    if (GameObject* root = ScreenOf(state)) root->SetActive(shown);
}

// The steps depend on their order, since the entry action at the end may call SetState again. By
// then the roots, lastState and currentState must already describe the new state, or the inner
// call would hide the wrong screen and remember the wrong one.
void UICanvas::SetState(UIState state) {
    State& s = Of(world());
    ++s.stateChanges;
    if (settingsButton) settingsButton->SetToggle(false);
    // Hiding comes before showing, so entering the state already current leaves its root visible.
    if (s.currentState != UIState::LastState) ShowScreen(s.currentState, false);
    if (state != UIState::LastState) ShowScreen(state, true);
    // Undoes the hiding done by EnterStoreScreen. It runs before the entry action, so going from
    // the store to the store ends with the persistent screen hidden again.
    if (s.currentState == UIState::StoreScreen) SetShown(persistentScreen, true);
    // Only a change between two different real screens is remembered. From Ingame to StoreScreen
    // stores Ingame; going back then passes through LastState, which is never stored, so lastState
    // is still Ingame after the return.
    if (state != UIState::LastState && s.currentState != UIState::LastState && state != s.currentState)
        lastState = s.currentState;
    s.currentState = state;
    // Taken after this call's own increment, so the count differs afterwards only if the entry
    // action changed the state again.
    const std::uint64_t before = s.stateChanges;
    RunEntryAction(state);
    // A path that ends in another change leaves the banner to that one, so
    // the banner always follows the final state.
    if (s.stateChanges == before) TimedAds::SetBannerState(world(), state == UIState::Ingame);
}

// What entering a state does is registered with its screen (RegisterScreens); LastState goes back.
void UICanvas::RunEntryAction(UIState state) {
    if (state == UIState::LastState) {
        GoBack();
        return;
    }
    // A screen may be registered without an entry action, and then showing its root is all that
    // entering it does.
    if (const ScreenRegistry::Screen* screen = ScreenRegistry::Find(state); screen && screen->enter)
        screen->enter(*this);
}

void UICanvas::EnterHome() {
    MoveSettingsUnder(UIState::Home);
    // When a HomeScreen exists it takes over the rest of the entry. The coupon check and the
    // indicators below are handled here only without one.
    if (HomeScreen* home = HomeScreen::Instance(world())) {
        home->Refresh();
        return;
    }
    // Three coupons lead straight on to the chests. The return matters: the inner SetState has
    // already entered the other screen, and the lines below would pull the indicators back under
    // home.
    if (CouponsManager::Coupons(world()) >= 3) {
        extraShitShown = true;
        SetState(UIState::NineChestsScreen);
        return;
    }
    UpdateCrystalsCountText(world());
    MoveIndicatorsUnder(UIState::Home);
    SetShown(tryBonusAgainScreen, false);
}

void UICanvas::EnterStoreScreen() {
    MoveUnder(crystalsIndicator, UIState::StoreScreen);
    // Stays hidden for as long as the store is the current state; SetState shows it again on the
    // way out.
    SetShown(persistentScreen, false);
    if (StoreScreen* store = StoreScreen::Instance(world())) store->ShowStore();
}

void UICanvas::EnterIAPStore() {
    MoveUnder(crystalsIndicator, UIState::IAPStore);
}

void UICanvas::GoBack() {
    // With no screen remembered, lastState is LastState itself. Passing that on would lead
    // straight back into this function without end, so Home stands in for it.
    SetState(lastState == UIState::LastState ? UIState::Home : lastState);
}

void UICanvas::EnterIngame() {
    extraShitShown = false;
    const LevelManager::GameMode mode = LevelManager::CurrentGameMode(world());
    // A challenge offers no restart button. This is set both ways at each entry because the mode
    // may have changed since the last level.
    SetShown(restartButton, !LevelManager::IsChallengeMode(mode));
    SetText(levelText, LevelManager::IsChallengeMode(mode)
                           ? LocalizationManager::GetLocalizedString(world(), "ingame_challenge")
                           : LocalizationManager::GetLocalizedString(world(), "common_level") + " " +
                                 std::to_string(LevelManager::CurrentLevel(world())));
    TimedAds::ResetRewardButtonTimer(world());
    MoveUnder(couponsIndicator, UIState::Ingame);
    MoveSettingsUnder(UIState::Ingame);
}

void UICanvas::MoveSettingsUnder(UIState state) {
    if (SettingsButton* settings = settingsButton.get())
        MoveUnder(Ref<GameObject>(&settings->gameObject()), state);
}

void UICanvas::MoveUnder(const Ref<GameObject>& indicator, UIState state) {
    GameObject* root = ScreenOf(state);
    // If the state has no root, the indicator stays under the parent it had.
    if (indicator && root) indicator->SetParent(root, false);
}

void UICanvas::MoveIndicatorsUnder(UIState state) {
    MoveUnder(crystalsIndicator, state);
    MoveUnder(couponsIndicator, state);
}

void UICanvas::GoToMenu(World& world) {
    State& s = Of(world);
    // Counted before the instance check, so the call is recorded even in a world without a canvas.
    // LevelFinished and LevelFailed count in the same way.
    ++s.menuCount;
    if (!s.instance) return;
    s.instance->world().RequestSceneLoad("Menu");
    s.instance->SetState(UIState::Home);
}

void UICanvas::UpdateGameModeScreens(World& world) {
    State& s = Of(world);
    if (!s.instance) return;
    using M = LevelManager::GameMode;
    // A bonus mode shares the panel of its plain mode. In a mode not named here, such as
    // SpecialLevel or ButtonsAndBoosters, all three panels are hidden.
    const M m = LevelManager::CurrentGameMode(world);
    SetShown(s.instance->classicModeScreen, m == M::Classic);
    SetShown(s.instance->swipeLimitModeScreen, m == M::SwipeLimit || m == M::BonusSwipesLimit);
    SetShown(s.instance->timeLimitModeScreen, m == M::TimeLimit || m == M::BonusTimeLimit);
}

// The challenge panel lives on the home screen.
void UICanvas::ShowChallengeScreen() {
    if (HomeScreen* home = HomeScreen::Instance(world())) home->ShowChallengeScreen();
}
void UICanvas::AcceptChallenge() {
    if (HomeScreen* home = HomeScreen::Instance(world())) home->AcceptChallenge();
}
void UICanvas::DismissChallenge() {
    if (HomeScreen* home = HomeScreen::Instance(world())) home->DismissChallenge();
}

// The mode arrives as the number of a GameMode value and is cast unchecked, so callers must pass
// one that exists. Home is entered even when the mode is the one already set, which
// ContinueAfterChallenge relies on.
void UICanvas::SetGameMode(int mode) {
    LevelManager::SetGameMode(world(), static_cast<LevelManager::GameMode>(mode), true);
    SetState(UIState::Home);
}

// ---- Counters -------------------------------------------------------------

void UICanvas::OnFrame() {
    State& s = Of(world());
    // Outside the level the counter rests, so the values EnterLevelFinished resets are not
    // overwritten while the finish screen is up.
    if (s.currentState == UIState::Ingame) UpdateBrickCounter();
    // Read off the overlays themselves, whoever showed or hid them.
    SwipeDirection::SetHeld(world(), this, IsShown(tryAgainScreen) || IsShown(tryBonusAgainScreen));
}

void UICanvas::UpdateBrickCounter() {
    const Board& board = world().System<Board>();
    const int active = board.ActiveBricksCount();
    // The total is read and the text rebuilt only when the number of active bricks changes. The -1
    // left by EnterLevelFinished matches no real count, so the next level writes its text even if
    // it starts with the number the last one ended on.
    if (active != lastActiveBricks) {
        lastActiveBricks = active;
        totalBricks = board.TotalBricksCount();
        SetText(progressText,
                std::to_string(totalBricks - lastActiveBricks) + "/" + std::to_string(totalBricks));
    }
    // A frame-rate dependent ease towards the share of bricks gone.
    if (totalBricks > 0 && progressSlider) {
        const float target =
            static_cast<float>(totalBricks - lastActiveBricks) / static_cast<float>(totalBricks);
        const float value = progressSlider->Value();
        // Each frame covers a fifth of the remaining gap: towards 0.5 from 0 the slider goes 0.1,
        // 0.18, 0.244. It slows as it nears the target and never jumps when a brick goes.
        progressSlider->SetValue(value + (target - value) * 0.2f);
    }
}

void UICanvas::UpdateCrystalsCountText(World& world) {
    State& s = Of(world);
    UICanvas* ui = s.instance.get();
    if (!ui) return;
    // The old count is stopped first, or two sequences would write to the same text. The stored
    // value changes only when a count completes, so the new one starts from the last amount fully
    // shown and not from the number on screen.
    if (ui->crystalsCounting_) ui->StopSequence(ui->crystalsCounting_);
    ui->crystalsCounting_ = ui->StartSequence(ui->CrystalsCounting());
    ui->RefreshCouponIcons();
}

void UICanvas::RefreshCouponIcons() {
    if (!couponsIndicator) return;
    const int coupons = CouponsManager::Coupons(world());
    // The first three children are the icons, lit from the left: two coupons light the first two,
    // and three or more light all of them.
    for (std::size_t i = 0; i < 3; ++i)
        if (GameObject* icon = couponsIndicator->Child(i)) icon->SetActive(static_cast<int>(i) < coupons);
}

// The counter rolls from the value last shown fully to the current amount in
// one second, re-reading the amount every frame.
Sequence UICanvas::CrystalsCounting() {
    if (currentCrystalsIndicatorValue == MoneyManager::Crystals(world())) co_return;
    // A negative value means no amount has been shown yet, so the current one is written at once
    // without rolling up to it.
    if (currentCrystalsIndicatorValue < 0) {
        currentCrystalsIndicatorValue = MoneyManager::Crystals(world());
        SetText(crystalsCountText, std::to_string(currentCrystalsIndicatorValue));
        co_return;
    }
    for (float t = 0;;) {
        const float from = static_cast<float>(currentCrystalsIndicatorValue);
        const float to = static_cast<float>(MoneyManager::Crystals(world()));
        // From 100 to 150 the text reads 100 at the start and 125 at half a second, where the ease
        // is at its midpoint. Rounding keeps it to whole crystals.
        SetText(crystalsCountText, std::to_string(static_cast<int>(
                                       std::lround(from + (to - from) * Easings::EaseInOutCubic(t)))));
        co_await EndOfFrame();
        t += Time::FrameTime();
        if (t >= 1) break;
    }
    // The loop ends before it draws t = 1, so the exact amount is written here. Storing it last is
    // what lets an interrupted count start over from the old value.
    currentCrystalsIndicatorValue = MoneyManager::Crystals(world());
    SetText(crystalsCountText, std::to_string(currentCrystalsIndicatorValue));
}

// ---- Finish screen --------------------------------------------------------

void UICanvas::LevelFinished(World& world) {
    State& s = Of(world);
    ++s.finishedCount;
    if (!s.instance) return;
    using M = LevelManager::GameMode;
    const M m = LevelManager::CurrentGameMode(world);
    // Decided now: a finished challenge hands the game back to the earlier mode right after.
    const UIState screen = LevelManager::IsChallengeMode(m) || m == M::SpecialLevel
                               ? UIState::BonusFinishScreen
                               : UIState::LevelFinished;
    // Kept for the same reason as the screen: by the time the finish screen is entered, the
    // current mode may no longer be the one that was finished.
    s.instance->oneOffFinish_ = LevelManager::IsOneOffMode(m);
    s.instance->finishPending_ = true;
    s.instance->StartSequence(s.instance->ShowFinishAfterTheWin(screen));
}

// The last brick has just reached the bottom of its hole: the drop, the
// particles and the floor wave (a ring every 0.1 s) are seen before the
// finish screen covers the board.
Sequence UICanvas::ShowFinishAfterTheWin(UIState screen) {
    co_await Seconds(kWinShownSeconds);
    // Cleared before the change of state, so the finish screen's entry action no longer sees
    // itself as pending.
    finishPending_ = false;
    SetState(screen);
}

bool UICanvas::FinishScreenPending(World& world) {
    const UICanvas* ui = Instance(world);
    return ui && ui->finishPending_;
}

void UICanvas::EnterLevelFinished() {
    State& s = Of(world());
    // Both parts are set every time, since the last finish may have ended on the new-skin part.
    SetShown(finishMainSubScreen, true);
    SetShown(finishNewSkinSubScreen, false);
    StartNextButtonLock();
    const int goal = FinishGoal();
    // A level without a goal shows no stars rather than another level's.
    SetShown(finishGoals, goal > 0);
    if (goal > 0) {
        const int moves = world().System<Board>().MovesCount();
        // The two star limits and then the player's moves, in the order of the texts: a goal of 6
        // finished in 8 moves shows 12, 6 and 8. Fewer than three texts simply show fewer of the
        // numbers.
        const int shown[3] = {2 * goal, goal, moves};
        for (std::size_t i = 0; i < levelGoalsTexts.size() && i < 3; ++i)
            SetText(LabelOf(levelGoalsTexts[i]), std::to_string(shown[i]));
        SetText(movesCaptionText, LocalizationManager::GetLocalizedString(
                                      world(), moves == 1 ? "finish_move" : "finish_moves"));
        if (finishScreenAnimator) {
            finishScreenAnimator->SetTrigger("reset");
            // A level finished without a move of the player's own (a skipped
            // level) has met its goal: the fill is full rather than infinite.
            const float fill = moves > 0 ? static_cast<float>(goal) / static_cast<float>(moves) : 1.0f;
            // The fill is goal over moves: 6 over 8 gives 0.75, and beating the goal gives more
            // than 1, as 6 over 4 gives 1.5.
            finishScreenAnimator->SetFloat("fillamount", fill);
        }
    }
    // Makes the next level's first counter update write its text, and the slider starts again from
    // empty.
    lastActiveBricks = -1;
    if (progressSlider) progressSlider->SetValue(0);
    // The random pick is taken modulo the size of the list, so a list shorter than seven is still
    // indexed within its bounds.
    if (!s.compliments.empty())
        SetText(complimentText,
                s.compliments[static_cast<std::size_t>(Random::Range(0, 7)) % s.compliments.size()]);
    // Must come after the random compliment, because it replaces that text when the fewest moves
    // were matched.
    ShowBestMoves();
    UpdateLevelRewardText();
    SetShown(shareButton, oneOffFinish_);
    if (startStatisticsOnFinish && !oneOffFinish_) StartStatisticsText();
    // A code level anyone can make in a moment, and the daily pays as a
    // challenge does: neither fills the free-skin gauge.
    FreeSkinGauge::Run(world(), !oneOffFinish_);
}

// Classic levels are rated against the goals of their list. The turn-limit
// and buttons levels have no goal list: the Classic goal of the same number
// would rate an optimal solve one star, so they are rated against their own
// fewest swipes, which their level files record.
int UICanvas::FinishGoal() const {
    using M = LevelManager::GameMode;
    const M m = LevelManager::CurrentGameMode(world());
    if (!oneOffFinish_ && m == M::Classic)
        return LevelManager::GetGoalForLevel(world(), LevelManager::CurrentLevel(world()));
    // A one-off level passes this line whatever its mode and is rated against its optimum. Modes
    // with neither a goal list nor a recorded optimum, such as TimeLimit, return 0, which hides
    // the stars.
    if (!oneOffFinish_ && m != M::SwipeLimit && m != M::ButtonsAndBoosters) return 0;
    const BrickCutGame* game = BrickCutGame::Instance(world());
    // A negative optimum means none is proven. EnterLevelFinished treats it like 0, since it shows
    // goals only above zero.
    return game ? game->optimum : 0;
}

// A level solved in its fewest moves says so in place of the random
// compliment. A level finished without a move of the player's own or by a
// skip was not solved, and a level file without a proven optimum has nothing
// to compare with: the line is hidden for them.
void UICanvas::ShowBestMoves() {
    const Board& board = world().System<Board>();
    const BrickCutGame* game = BrickCutGame::Instance(world());
    // With no game on the board, -1 stands in for the optimum, which hides the line just as an
    // unproven level does.
    const int optimum = game ? game->optimum : -1;
    const int moves = board.MovesCount();
    const bool shown = optimum >= 0 && moves > 0 && !board.wasSkipped;
    if (bestMovesText) bestMovesText->gameObject().SetActive(shown);
    if (!shown) return;
    // The number of moves picks the singular or plural text and then fills its first place; the
    // optimum fills the second.
    SetText(bestMovesText, LocalizationManager::Format(
                               LocalizationManager::GetLocalizedString(
                                   world(), moves == 1 ? "finish_move_best_is" : "finish_moves_best_is"),
                               {std::to_string(moves), std::to_string(optimum)}));
    if (moves <= optimum)
        SetText(complimentText, LocalizationManager::GetLocalizedString(world(), "finish_matched_best"));
}

void UICanvas::ShareResult() {
    if (!oneOffFinish_) return;
    Display::SetClipboardText(OneOffLevel::ShareText(world(), world().System<Board>().MovesCount()));
    NoticeBanner::Show(world(), LocalizationManager::GetLocalizedString(world(), "share_copied"));
}

void UICanvas::StartNextButtonLock() {
    StartSequence(LockButton(nextLevelButton, kButtonLockSeconds));
}

// The button reference is taken by value because the sequence lives on after its caller returns; a
// reference to the caller's own would not be sure to last through the wait.
Sequence UICanvas::LockButton(Ref<Button> button, double seconds) {
    SetInteractable(button, false);
    co_await Seconds(seconds);
    SetInteractable(button, true);
}

void UICanvas::UpdateLevelRewardText() {
    // Either both buttons are hidden or exactly one is shown, picked with even odds at each call.
    if (!LevelManager::CanIncreaseReward(world()) || !TimedAds::IsRewardedVideoAvailable(world())) {
        SetShown(tripleAdsButton, false);
        SetShown(add100AdsButton, false);
    } else {
        const bool triple = Random::Value() > 0.5f;
        SetShown(tripleAdsButton, triple);
        SetShown(add100AdsButton, !triple);
    }
    // A counter from an earlier call may still be running, and two of them would write different
    // amounts to the same text.
    if (rewardCounter_) StopSequence(rewardCounter_);
    rewardCounter_ = StartSequence(RewardCounter());
}

// One crystal per frame, ending on the full reward.
Sequence UICanvas::RewardCounter() {
    SetText(levelRewardText, "");
    // The limit is inclusive, so a reward of 3 runs +0, +1, +2, +3. It is read again every frame,
    // so a reward raised during the count is counted up to as well.
    for (int i = 0; i <= LevelManager::LevelReward(world()); ++i) {
        SetText(levelRewardText, "+" + CrystalText(i));
        co_await NextFrame();
    }
}

void UICanvas::StartStatisticsText() {
    StartSequence(StatisticsText());
}

Sequence UICanvas::StatisticsText() {
    using M = LevelManager::GameMode;
    const M m = LevelManager::CurrentGameMode(world());
    Label* text = onlyXPlayersText.get();
    if (!text) co_return;
    // The line appears only on every fifth level outside challenges. It is switched off otherwise,
    // since an earlier finish may have left it visible.
    if (LevelManager::IsChallengeMode(m) || LevelManager::CurrentLevel(world()) % 5 != 0) {
        text->gameObject().SetActive(false);
        co_return;
    }
    // Made transparent before it is activated, so the text fades in and does not flash up at full
    // strength first.
    UiFade::SetAlphaRecursively(text->gameObject(), 0);
    text->gameObject().SetActive(true);
    UiFade::CrossFadeAlphaRecursively(text->gameObject(), 1, 1, true);
    int count = 1;
    if (m == M::ButtonsAndBoosters)
        count = LevelManager::ButtonsAndBoostersLevelsCount(world());
    else if (m == M::SwipeLimit)
        count = LevelManager::SwipeLimitLevelsCount(world());
    else if (m == M::Classic)
        count = LevelManager::ClassicLevelsCount(world());
    // Progress is the level over the number of levels in its mode: level 20 of 100 looks up 0.2.
    // The lower bound of 1 prevents a division by zero when a mode has no levels.
    const float target = PlayersFinishedAt(static_cast<float>(LevelManager::CurrentLevel(world())) /
                                           static_cast<float>(std::max(count, 1)));
    float x = 0;
    for (float t = 0; t < 5; t += Time::FrameTime()) {
        // Checked again on every frame because the label can go away while the sequence waits.
        if (onlyXPlayersText)
            onlyXPlayersText->SetText(LocalizationManager::Format(
                LocalizationManager::GetLocalizedString(world(), "finish_only_x_passed"),
                {std::to_string(static_cast<int>(x))}));
        co_await NextFrame();
        // Each frame closes a twentieth of the gap: towards 1000 the value goes 0, 50, 97.5, shown
        // as 97 because the fraction is cut off.
        x += (target - x) * 0.05f;
    }
}

// The list is flat, a progress and its value in turn, and the progress keys must rise. Between two
// keys the value is interpolated: with 0.2 for 80 and 0.6 for 40, a progress of 0.3 is a quarter
// of the way and gives 70. Below the first key or above the last, the end value is used, and an
// empty list gives 0.
float UICanvas::PlayersFinishedAt(float progress) const {
    const std::size_t n = playersFinished.size() / 2;
    if (n == 0) return 0;
    auto key = [&](std::size_t i) { return playersFinished[2 * i]; };
    auto value = [&](std::size_t i) { return playersFinished[2 * i + 1]; };
    if (progress <= key(0)) return value(0);
    for (std::size_t i = 1; i < n; ++i)
        if (progress <= key(i)) {
            const float span = key(i) - key(i - 1);
            const float f = span > 0 ? (progress - key(i - 1)) / span : 1;
            return value(i - 1) + (value(i) - value(i - 1)) * f;
        }
    return value(n - 1);
}

void UICanvas::OnNextLevelButtonClick() {
    // The callback holds the world and not this canvas. It looks the canvas up again when it runs
    // and does nothing if there is none by then.
    TimedAds::TryShowInterstitial(world(), [&world = world()] {
        if (UICanvas* ui = Instance(world)) ui->PlayNextLevel();
    });
}

void UICanvas::PlayNextLevel() {
    State& s = Of(world());
    LevelManager::NextNotFinished(world(), true);
    // Counted down once for each level moved on from. The offer is generated only when the count
    // has reached zero, because the check to its left stops the evaluation before that, and an
    // identifier below 1 means there is nothing to offer.
    --s.skinOfferCooldown;
    const bool offer = s.skinOfferCooldown <= 0 && SkinManager::GenerateSpecialOfferID(world()) >= 1;
    SetState(offer ? UIState::SkinOfferScreen : UIState::Home);
    FillLevelBubbles();
}

// ---- Bonus finish screen --------------------------------------------------

void UICanvas::EnterBonusFinishScreen() {
    StartSequence(BonusCrystalsText());
    StartSequence(BonusCrystalsEmission());
}

Sequence UICanvas::BonusCrystalsText() {
    SetShown(bonusFinishButtonsRoot, false);
    // Cleared at the start, so a tap made during or after an earlier count does not end this one
    // at once.
    bonusCountSkipped_ = false;
    const int reward = LevelManager::BonusReward(world());
    int i = 0;
    // A big reward takes seconds to count: a tap ends the count on the full amount.
    for (; i < reward - 50 && !bonusCountSkipped_; i += 5) {
        SetText(bonusCrystalsText, CrystalText(i));
        co_await NextFrame();
    }
    for (; i < reward && !bonusCountSkipped_; i += 2) {
        SetText(bonusCrystalsText, CrystalText(i));
        co_await NextFrame();
    }
    // Written outside the loops, because the steps stop short of the reward and a tap can end them
    // anywhere.
    SetText(bonusCrystalsText, CrystalText(reward));
    SetShown(bonusFinishButtonsRoot, true);
}

void UICanvas::SkipBonusCount() {
    // Only a flag: the counting sequence notices it on its next step, so the final amount and the
    // buttons appear through the same path as an untouched count.
    bonusCountSkipped_ = true;
}

Sequence UICanvas::BonusCrystalsEmission() {
    State& s = Of(world());
    Ref<FinishHole> hole(world().FindFirst<FinishHole>());
    // Independent of the text, so a tap that ends the count does not stop the crystals. At one
    // every 0.05 s a reward of 100 takes about five seconds, and leaving the screen ends it early.
    for (int i = 0; i < LevelManager::BonusReward(world()) && s.currentState == UIState::BonusFinishScreen;
         ++i) {
        // The hole goes with its level, so it is checked again after every wait.
        if (!hole) co_return;
        hole->EmitCrystal();
        co_await Seconds(0.05);
    }
}

// The finished challenge has already switched back to the earlier mode, but
// its cleared board is still the loaded level: without a load here, home
// would sit over a board that no swipe can move.
void UICanvas::ContinueAfterChallenge() {
    SetGameMode(static_cast<int>(LevelManager::CurrentGameMode(world())));
    // The bubbles are filled after the mode is set, since they are numbered from its current
    // level.
    FillLevelBubbles();
}

// ---- Failure --------------------------------------------------------------

void UICanvas::LevelFailed(World& world, FailReason reason) {
    State& s = Of(world);
    ++s.failedCount;
    if (s.instance)
        s.instance->StartSequence(s.instance->TryAgain(
            LevelManager::IsChallengeMode(LevelManager::CurrentGameMode(world)), reason));
}

const char* UICanvas::FailReasonKey(FailReason reason) {
    switch (reason) {
    case FailReason::OutOfTime:
        return "fail_out_of_time";
    case FailReason::BrickLost:
        return "fail_bricks_lost";
    // Any reason without a case of its own is reported as running out of turns.
    default:
        return "fail_out_of_turns";
    }
}

// The overlays are not states: the player is still in the level.
Sequence UICanvas::TryAgain(bool bonus, FailReason reason) {
    SetText(bonus ? tryBonusAgainReasonText : tryAgainReasonText,
            LocalizationManager::GetLocalizedString(world(), FailReasonKey(reason)));
    if (!bonus) {
        // More turns are offered only where turns are what ran out, in the SwipeLimit mode.
        if (addTurnsAdsButton)
            addTurnsAdsButton->gameObject().SetActive(LevelManager::CurrentGameMode(world()) ==
                                                      LevelManager::GameMode::SwipeLimit);
        // Locked before the overlay appears, so a tap already on its way when the level fails does
        // not restart it. The challenge branch locks its reject button in the same way.
        SetInteractable(tryAgainButton, false);
        SetShown(tryAgainScreen, true);
        co_await Seconds(kButtonLockSeconds);
        SetInteractable(tryAgainButton, true);
    } else {
        SetInteractable(rejectChallengeButton, false);
        SetShown(tryBonusAgainScreen, true);
        co_await Seconds(kButtonLockSeconds);
        SetInteractable(rejectChallengeButton, true);
    }
}

void UICanvas::RestartLevel() {
    // SetState does not know about the overlays, so both are closed by hand. Home comes last, and
    // the first swipe on the fresh board then leads into the level as usual.
    SetShown(tryAgainScreen, false);
    SetShown(tryBonusAgainScreen, false);
    LevelManager::RestartLevel(world());
    SetState(UIState::Home);
}

void UICanvas::AddMoreTurns() {
    // The state is not changed here: play goes on in the same level on the same board, with only
    // the overlay taken away.
    SetShown(tryAgainScreen, false);
    LevelManager::AddMoreTurns(world());
}

void UICanvas::SkipLevel() {
    // This only asks for the rewarded advert and changes neither level nor state itself. Without a
    // TimedAds instance nothing happens.
    if (TimedAds* ads = TimedAds::Instance(world())) ads->ShowRewarded("rewarded_skiplevel");
}

void UICanvas::SkipBonusLevel() {
    LevelManager::SkipBonusLevel(world());
    SetState(UIState::Home);
}

// ---- Tools and tests ------------------------------------------------------

int UICanvas::LevelFailedCount(World& world) {
    // The totals are kept with the world's state and OnCreate does not reset them, so they carry
    // on when a canvas is replaced by a new one.
    return Of(world).failedCount;
}
int UICanvas::LevelFinishedCount(World& world) {
    return Of(world).finishedCount;
}
int UICanvas::GoToMenuCount(World& world) {
    return Of(world).menuCount;
}
