/*
 * Draws the home screen from the state kept by the level, coupon, bonus, skin and daily systems,
 * holding little itself beyond the handle of the running objective sequence. Controls are bound in
 * OnStart; the mode buttons and the accept and decline actions change the level state first and
 * then ask UICanvas for the Home state, whose entry runs Refresh. Refresh chooses between the
 * chests, the challenge panel and the normal body, then redraws the texts, markers and buttons.
 * The objective line follows a few frames later from a sequence, and OnFrame keeps the daily
 * button current between refreshes.
 */
#include "screens/HomeScreen.h"

#include "board/Connection.h"
#include "board/Saw.h"
#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "levels/OneOffLevel.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SettingsButton.h"
#include "screens/Cupbar.h"
#include "screens/RateUsScreen.h"
#include "screens/UICanvas.h"
#include "services/TimedAds.h"
#include "skins/SkinManager.h"

#include <functional>
#include <string>
#include <vector>

using GameMode = LevelManager::GameMode;

namespace {

std::string Tr(World& world, const std::string& key) {
    return LocalizationManager::GetLocalizedString(world, key);
}

// The key is translated before the arguments go in, so where a number stands in the sentence is up
// to each translation.
std::string Format(World& world, const std::string& key, const std::vector<std::string>& args) {
    return LocalizationManager::Format(Tr(world, key), args);
}

// A reference that yields no label is skipped, so a scene may leave a text out without its callers
// checking.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->SetText(text);
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

} // namespace

HomeScreen::State& HomeScreen::Of(World& world) {
    return world.System<State>();
}

// Null before a home screen has been created and after the registered one is destroyed, so callers
// have to check it.
HomeScreen* HomeScreen::Instance(World& world) {
    return Of(world).instance.get();
}

// A visitor knows each reference by its string, not by the member: a member can be renamed freely,
// but a changed string is another field to the visitor.
void HomeScreen::Fields(FieldVisitor& v) {
    v.Field("mainSubScreen", mainSubScreen);
    v.Field("dailyButton", dailyButton);
    v.Field("dailyStreakText", dailyStreakText);
    v.Field("challengeScreen", challengeScreen);
    v.Field("homeScreenLevelText", homeScreenLevelText);
    v.Field("objectiveText", objectiveText);
    v.Field("classicModeProgressText", classicModeProgressText);
    v.Field("turnLimitModeProgressText", turnLimitModeProgressText);
    v.Field("buttonsAndBoostersModeProgressText", buttonsAndBoostersModeProgressText);
    v.Field("classicModeCheck", classicModeCheck);
    v.Field("turnLimitModeCheck", turnLimitModeCheck);
    v.Field("buttonsAndBoostersModeCheck", buttonsAndBoostersModeCheck);
    v.Field("turnLimitButton", turnLimitButton);
    v.Field("buttonsAndBoostersButton", buttonsAndBoostersButton);
    v.Field("newInStoreIndicator", newInStoreIndicator);
    v.Field("newGameModeIndicator", newGameModeIndicator);
    v.Field("cupbar", cupbar);
    v.Field("challengeTitleText", challengeTitleText);
    v.Field("challengeRewardText", challengeRewardText);
    v.Field("challengeWagerText", challengeWagerText);
    v.Field("challengeSwipesLimitText", challengeSwipesLimitText);
    v.Field("challengeTypeText", challengeTypeText);
    v.Field("challengeMeasureUnitsText", challengeMeasureUnitsText);
    v.Field("challengeCompleteInText", challengeCompleteInText);
    v.Field("challengePlayButton", challengePlayButton);
    v.Field("challengeAdsButton", challengeAdsButton);
    v.Field("challengeDeclineButton", challengeDeclineButton);
    v.Field("classicButton", classicButton);
    v.Field("levelSelectButton", levelSelectButton);
    v.Field("storeButton", storeButton);
    v.Field("currentModeMark", currentModeMark);
}

// The first screen created in a world keeps the slot; a second one does not take it over.
void HomeScreen::OnCreate() {
    State& s = Of(world());
    if (!s.instance) s.instance = this;
}

void HomeScreen::OnStart() {
    BindControls();
}

void HomeScreen::OnDestroy() {
    State& s = Of(world());
    // The bound actions capture this, so they must be gone before the object is. The list has to
    // name the same nine controls as BindControls; a control added there needs adding here too.
    for (const Ref<GameObject>* control :
         {&challengePlayButton, &challengeAdsButton, &challengeDeclineButton, &classicButton,
          &turnLimitButton, &buttonsAndBoostersButton, &levelSelectButton, &storeButton, &dailyButton})
        if (GameObject* o = control->get())
            if (Button* b = o->Get<Button>()) b->onClick.RemoveListenersOf(this);
    // Only the registered screen clears the slot, so destroying a second one leaves the first
    // reachable.
    if (s.instance == this) s.instance = nullptr;
}

void HomeScreen::BindControls() {
    // Passing this as the listener's owner is what lets OnDestroy remove it again. A control that
    // is unset or has no Button is passed over.
    const auto bind = [this](const Ref<GameObject>& control, std::function<void()> action) {
        if (GameObject* o = control.get())
            if (Button* b = o->Get<Button>()) b->onClick.AddListener(std::move(action), this);
    };
    bind(challengePlayButton, [this] { AcceptChallenge(); });
    bind(challengeAdsButton, [this] { WatchAdForChallenge(); });
    bind(challengeDeclineButton, [this] { DeclineChallenge(); });
    bind(classicButton, [this] { SetGameMode(static_cast<int>(GameMode::Classic)); });
    bind(turnLimitButton, [this] { SetGameMode(static_cast<int>(GameMode::SwipeLimit)); });
    bind(buttonsAndBoostersButton, [this] { SetGameMode(static_cast<int>(GameMode::ButtonsAndBoosters)); });
    bind(levelSelectButton, [this] {
        if (UICanvas* ui = UICanvas::Instance(world())) ui->SetState(UICanvas::UIState::LevelSelect);
    });
    // This action asks for no Home state itself, so it calls Refresh directly to redraw for the
    // daily level.
    bind(dailyButton, [this] {
        OneOffLevel::PlayDaily(world());
        Refresh();
    });
    bind(storeButton, [this] {
        if (UICanvas* ui = UICanvas::Instance(world())) ui->ShowStore();
    });
}

// The grant of the advert accepts the challenge (through UICanvas).
void HomeScreen::WatchAdForChallenge() {
    if (TimedAds* ads = TimedAds::Instance(world())) ads->ShowRewarded(kSpecialLevelAdTag);
}

void HomeScreen::DeclineChallenge() {
    Show(challengeScreen, false);
    DismissChallenge();
}

void HomeScreen::Refresh() {
    UICanvas* ui = UICanvas::Instance(world());
    // Three coupons open the chests before anything else; closing them
    // comes back here.
    if (CouponsManager::Coupons(world()) > 2) {
        if (ui) {
            ui->SetState(UICanvas::UIState::NineChestsScreen);
            ui->SetExtraShitShown(true);
        }
        // Returns even without a canvas. Nothing below has run, so the labels keep their former
        // contents and an objective sequence already started goes on.
        return;
    }
    if (LevelManager::BonusAvailable(world())) {
        // Set before the rate screen is considered below: that step reads the flag, so the offer
        // of a challenge and the request for a rating do not come up together.
        if (ui) ui->SetExtraShitShown(true);
        ShowChallengeScreen();
    } else {
        // This brings the body back but does not hide the challenge panel; AcceptChallenge and
        // DeclineChallenge do that before they lead here.
        Show(mainSubScreen, true);
    }
    if (ui && !ui->ExtraShitShown())
        if (RateUsScreen* rate = RateUsScreen::Instance(world())) rate->TryShowRateScreen();
    UICanvas::UpdateCrystalsCountText(world());
    Show(newInStoreIndicator, SkinManager::NewSkinsAvailable(world()));
    if (ui) Show(ui->tryBonusAgainScreen, false);
    ShowLevelTitle();
    ShowModeProgress();
    ShowModeButtonsAndMarker();
    ShowCurrentMode();
    ShowDaily();
    if (ui) ui->MoveIndicatorsUnder(UICanvas::UIState::Home);
    if (Cupbar* bar = cupbar.get()) bar->SetValue(LevelManager::BonusProgress(world()));
    // Two refreshes may come within the delay of ObjectiveText. Without the stop, both sequences
    // would go on to write the same label.
    if (objectiveSequence_) StopSequence(objectiveSequence_);
    objectiveSequence_ = StartSequence(ObjectiveText());
}

void HomeScreen::OnFrame() {
    GameObject* button = dailyButton.get();
    // Asking DailyOffered each frame also polls for the daily level. ShowDaily runs only on a
    // change, so the streak is not worked out every frame. ActiveSelf is the button's own flag,
    // the one Show sets; a hidden parent would make ActiveInHierarchy differ from the wanted value
    // frame after frame.
    if (button && button->ActiveSelf() != DailyOffered()) ShowDaily();
}

// Once made, the daily stays offered all day: solved, it can be played again
// for fewer moves. The settings row opens across the top where its button
// sits, so the button makes way while the row is open.
bool HomeScreen::DailyOffered() {
    const UICanvas* ui = UICanvas::Instance(world());
    const SettingsButton* settings = ui ? ui->settingsButton.get() : nullptr;
    // An open state counts only while the settings button is itself visible; hidden along with a
    // parent, it covers nothing.
    const bool settingsOpen = settings && settings->state && settings->gameObject().ActiveInHierarchy();
    // The poll stands first so that it still runs while the settings row is open; with the
    // operands swapped, an open row would hold it up.
    return OneOffLevel::PollDaily(world()) && !settingsOpen;
}

void HomeScreen::ShowDaily() {
    const OneOffLevel::State& daily = OneOffLevel::Of(world());
    Show(dailyButton, DailyOffered());
    // Until the daily level exists there is no day to count from, so the text is left as it was.
    if (!daily.daily) return;
    const int streak = OneOffLevel::Streak(Prefs::Of(world()), daily.dailyDay);
    // A streak of 4 puts "4" into the translated streak text; a streak of 0 shows the level's date
    // instead.
    SetText(dailyStreakText,
            streak > 0 ? Format(world(), "home_daily_streak", {std::to_string(streak)}) : daily.dailyDate);
}

// The first match wins, and the modes without a level number come before the last branch, which
// joins the translated word and the number, as in "Level 12".
void HomeScreen::ShowLevelTitle() {
    const GameMode mode = LevelManager::CurrentGameMode(world());
    if (mode == GameMode::Daily)
        SetText(homeScreenLevelText, Tr(world(), "home_daily"));
    else if (mode == GameMode::Code)
        SetText(homeScreenLevelText, Tr(world(), "ingame_code_level"));
    else if (LevelManager::IsChallengeMode(mode))
        SetText(homeScreenLevelText, Tr(world(), "ingame_challenge"));
    else if (mode == GameMode::SpecialLevel)
        SetText(homeScreenLevelText, Tr(world(), "ingame_special"));
    else
        SetText(homeScreenLevelText,
                Tr(world(), "common_level") + " " + std::to_string(LevelManager::CurrentLevel(world())));
}

void HomeScreen::ShowModeProgress() {
    struct ModeRow {
        GameMode mode;
        int count;
        // These refer to the screen's own members, so a row must not outlive this call.
        const Ref<GameObject>& check;
        const Ref<Label>& text;
    };
    const ModeRow rows[] = {
        {GameMode::Classic, LevelManager::ClassicLevelsCount(world()), classicModeCheck,
         classicModeProgressText},
        {GameMode::SwipeLimit, LevelManager::SwipeLimitLevelsCount(world()), turnLimitModeCheck,
         turnLimitModeProgressText},
        {GameMode::ButtonsAndBoosters, LevelManager::ButtonsAndBoostersLevelsCount(world()),
         buttonsAndBoostersModeCheck, buttonsAndBoostersModeProgressText},
    };
    for (const ModeRow& row : rows) {
        const int finished = LevelManager::GetLastFinishedForGameMode(world(), row.mode);
        // With 37 of 120 finished the label reads "37/120"; at 120 the check replaces it.
        // Comparing with >= keeps a mode complete even if the saved progress exceeds the count.
        const bool complete = finished >= row.count;
        Show(row.check, complete);
        if (Label* text = row.text.get()) {
            text->gameObject().SetActive(!complete);
            if (!complete) text->SetText(std::to_string(finished) + "/" + std::to_string(row.count));
        }
    }
}

// The turn-limit mode opens after 10 Classic levels and the buttons mode
// after 20; the marker points at an opened mode until it is played.
void HomeScreen::ShowModeButtonsAndMarker() {
    const int classic = LevelManager::GetLastFinishedForGameMode(world(), GameMode::Classic);
    Show(turnLimitButton, classic > 9);
    Show(buttonsAndBoostersButton, classic > 19);
    const GameMode mode = LevelManager::CurrentGameMode(world());
    // With 12 Classic levels finished and none of the turn-limit mode, the marker shows while
    // another mode is current. Choosing the mode clears it, but going back before finishing a
    // level there brings it up again. The thresholds match the two button lines above and
    // HouseAdvertActions::IsOpen, so they have to change together.
    const bool newTurnLimit = classic >= 10 &&
                              LevelManager::GetLastFinishedForGameMode(world(), GameMode::SwipeLimit) <= 0 &&
                              mode != GameMode::SwipeLimit;
    const bool newButtons =
        classic >= 20 &&
        LevelManager::GetLastFinishedForGameMode(world(), GameMode::ButtonsAndBoosters) <= 0 &&
        mode != GameMode::ButtonsAndBoosters;
    Show(newGameModeIndicator, newTurnLimit || newButtons);
}

// The mark goes to the slot of the mode's button, the panel's child beside it.
void HomeScreen::ShowCurrentMode() {
    GameObject* mark = currentModeMark.get();
    if (!mark) return;
    GameObject* button = nullptr;
    switch (LevelManager::CurrentGameMode(world())) {
    case GameMode::Classic:
        button = classicButton.get();
        break;
    case GameMode::SwipeLimit:
        button = turnLimitButton.get();
        break;
    case GameMode::ButtonsAndBoosters:
        button = buttonsAndBoostersButton.get();
        break;
    default:
        break;
    }
    // Daily, code, challenge and picture levels have no button here, so the mark is hidden for
    // them, as it is for a mode whose button is hidden. Refresh must therefore run
    // ShowModeButtonsAndMarker first, which sets whether those buttons are active.
    const bool shown = button && button->ActiveSelf() && button->Parent();
    mark->SetActive(shown);
    if (!shown) return;
    RectTransform* to = mark->Get<RectTransform>();
    const RectTransform* from = button->Parent()->Get<RectTransform>();
    // An anchored position is relative to the parent and the anchors, so the copy lines up only
    // while the mark and the slot share both.
    if (to && from) to->anchoredPosition = from->anchoredPosition;
}

// Slicing needs a saw: joined bricks on a board without one only drop.
bool HomeScreen::SlicingLevel() const {
    return Connection::ActiveConnectionsCount(world()) > 0 && !world().FindAll<Saw>().empty();
}

Sequence HomeScreen::ObjectiveText() {
    // Blank during the wait, so that the former level's objective is not read against the new
    // board.
    SetText(objectiveText, "");
    // By then the newly loaded level scene has registered its connections.
    for (int i = 0; i < kObjectiveDelayFrames; ++i)
        co_await NextFrame();
    // Read after the wait, so the text goes by the values in force when it is written.
    const std::string limit = std::to_string(LevelManager::NextBonusLimit(world()));
    const std::string reward = std::to_string(LevelManager::BonusReward(world()));
    switch (LevelManager::CurrentGameMode(world())) {
    case GameMode::Classic:
        SetText(objectiveText,
                Tr(world(), SlicingLevel() ? "home_objectives_slicetheshape" : "home_objectives_dropinhole"));
        break;
    case GameMode::ButtonsAndBoosters:
        SetText(objectiveText, Tr(world(), "home_objectives_buttons"));
        break;
    case GameMode::SwipeLimit:
        SetText(objectiveText, Format(world(), "home_objectives_turnlimit",
                                      {std::to_string(LevelManager::CurrentSwipeLimit(world()))}));
        break;
    case GameMode::BonusSwipesLimit:
        SetText(objectiveText, Format(world(), "home_objectives_challenge_turns", {limit, reward}));
        break;
    case GameMode::BonusTimeLimit:
        SetText(objectiveText, Format(world(), "home_objectives_challenge_time", {limit, reward}));
        break;
    case GameMode::SpecialLevel:
        SetText(objectiveText, Tr(world(), "home_objectives_picture"));
        break;
    case GameMode::Daily:
    case GameMode::Code:
        // Without a known optimum the line stays blank from the clearing above.
        if (const int best = OneOffLevel::Of(world()).optimum; best > 0)
            SetText(objectiveText, Format(world(), "home_objectives_oneoff", {std::to_string(best)}));
        break;
    default:
        break;
    }
    // 0 means no sequence is running, so the next Refresh does not try to stop one that has ended.
    objectiveSequence_ = 0;
}

void HomeScreen::ShowChallengeScreen() {
    Show(challengeScreen, true);
    Show(mainSubScreen, false);
    // Comes before the offer is read, so the panel is filled from the values after the update.
    LevelManager::UpdateNextBonusReward(world());
    struct Texts {
        const char *title, *completeIn, *type, *units;
    };
    const GameMode mode = LevelManager::NextBonusMode(world());
    const bool special = mode == GameMode::SpecialLevel;
    // Any mode other than the picture and time-limit ones gets the turn-limit texts.
    const Texts texts = special ? Texts{"home_challenge_speciallevel", "home_speciallevel_watch",
                                        "home_challengetype_picture", "home_speciallevel_toplay"}
                        : mode == GameMode::BonusTimeLimit
                            ? Texts{"home_challenge_title", "home_challenge_completein",
                                    "home_challengetype_timelimit", "home_challengeunits_seconds"}
                            : Texts{"home_challenge_title", "home_challenge_completein",
                                    "home_challengetype_turnlimit", "home_challengeunits_steps"};
    SetText(challengeTitleText, Tr(world(), texts.title));
    SetText(challengeCompleteInText, Tr(world(), texts.completeIn));
    SetText(challengeTypeText, Tr(world(), texts.type));
    SetText(challengeMeasureUnitsText, Tr(world(), texts.units));
    // A picture level has no limit to show, so words take the number's place; below, its advert
    // button likewise stands in for the play button, and just one of the two is shown.
    SetText(challengeSwipesLimitText, special ? Tr(world(), "home_speciallevel_ads")
                                              : std::to_string(LevelManager::NextBonusLimit(world())));
    Show(challengeAdsButton, special);
    Show(challengePlayButton, !special);
    SetText(challengeRewardText, std::to_string(LevelManager::BonusReward(world())));
    SetText(challengeWagerText, std::to_string(LevelManager::BonusWager(world())));
}

void HomeScreen::AcceptChallenge() {
    Show(challengeScreen, false);
    Show(mainSubScreen, true);
    // The level starts before the Home state is asked for, because Refresh reads the current mode
    // for the title, mark and objective. Refresh would also put the panel back up if
    // BonusAvailable still held.
    LevelManager::StartBonusLevel(world());
    if (UICanvas* ui = UICanvas::Instance(world())) ui->SetState(UICanvas::UIState::Home);
}

// The decline control hides the panel itself (its binding in the screen);
// the refresh then shows the body because the gauge is back at 0.
void HomeScreen::DismissChallenge() {
    // Has to precede the Home state: Refresh asks BonusAvailable and would otherwise offer the
    // same challenge again.
    LevelManager::DismissChallenge(world());
    if (UICanvas* ui = UICanvas::Instance(world())) ui->SetState(UICanvas::UIState::Home);
}

// The number must be the value of a GameMode, as it is cast without a range check. The mode is set
// before Home is entered, so Refresh describes the new one.
void HomeScreen::SetGameMode(int mode) {
    LevelManager::SetGameMode(world(), static_cast<GameMode>(mode), true);
    if (UICanvas* ui = UICanvas::Instance(world())) ui->SetState(UICanvas::UIState::Home);
}
