#include "screens/SolutionWatch.h"

#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "levels/BestMoves.h"
#include "levels/LevelManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/LocalizationManager.h"
#include "screens/TutorialCanvas.h"
#include "screens/UICanvas.h"

namespace {

// A level that does not come up in this long is not watched.
constexpr double kLoadSeconds = 10;

void SetShown(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get(); g && g->ActiveSelf() != shown) g->SetActive(shown);
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->SetText(text);
}

void OnClick(const Ref<Button>& button, const void* owner, std::function<void()> action) {
    if (Button* b = button.get()) b->onClick.AddListener(std::move(action), owner);
}

bool AtRest(const World& world) {
    const BrickCutGame* game = BrickCutGame::Instance(world);
    return !game || (game->swipeQueue.empty() && world.System<Board>().MovingBricksCount() == 0);
}

} // namespace

void SolutionWatch::Fields(FieldVisitor& v) {
    v.Field("chooser", chooser);
    v.Field("chooserTitle", chooserTitle);
    v.Field("bestButton", bestButton);
    v.Field("ownButton", ownButton);
    v.Field("closeButton", closeButton);
    v.Field("playingPanel", playingPanel);
    v.Field("playingTitle", playingTitle);
    v.Field("playingProgress", playingProgress);
    v.Field("stopButton", stopButton);
    v.Field("finishButton", finishButton);
    v.Field("handTemplate", handTemplate);
    v.Field("handSeconds", handSeconds);
    v.Field("restSeconds", restSeconds);
    v.Field("endSeconds", endSeconds);
}

void SolutionWatch::OnCreate() {
    OnClick(bestButton, this, [this] { Play(Kind::Best); });
    OnClick(ownButton, this, [this] { Play(Kind::Own); });
    OnClick(closeButton, this, [this] { SetShown(chooser, false); });
    OnClick(stopButton, this, [this] { Stop(); });
    OnClick(finishButton, this, [this] { Offer(LevelManager::CurrentLevel(world())); });
    // The board a watch left behind the finish screen is watched until the
    // next one is built: a swipe on it would otherwise finish the level again.
    world().System<Board>().onBoardBuilt.AddListener(
        [this] {
            if (!playing_) world().System<Board>().watching = false;
        },
        this);
    SetShown(chooser, false);
    SetShown(playingPanel, false);
}

void SolutionWatch::OnDestroy() {
    for (const Ref<Button>* b : {&bestButton, &ownButton, &closeButton, &stopButton, &finishButton})
        if (Button* button = b->get()) button->onClick.RemoveListenersOf(this);
    world().System<Board>().onBoardBuilt.RemoveListenersOf(this);
}

SolutionWatch* SolutionWatch::Find(World& world) {
    const auto all = world.FindAll<SolutionWatch>();
    return all.empty() ? nullptr : all.front();
}

void SolutionWatch::OnFrame() {
    RefreshFinishButton();
}

// A finished Classic level can be watched from its finish screen; the
// other modes keep no best finish and are not in the level select. After a
// daily or a code level the mode is Classic again, but the level finished
// is not the Classic level it names.
void SolutionWatch::RefreshFinishButton() {
    if (!finishButton) return;
    const UICanvas* ui = UICanvas::Instance(world());
    const bool shown = LevelManager::CurrentGameMode(world()) == LevelManager::GameMode::Classic &&
                       !(ui && ui->OneOffFinish()) &&
                       !LevelManager::ClassicSceneName(world(), LevelManager::CurrentLevel(world())).empty();
    SetShown(Ref<GameObject>(&finishButton->gameObject()), shown);
}

void SolutionWatch::Offer(int level) {
    if (playing_ || LevelManager::ClassicSceneName(world(), level).empty()) return;
    level_ = level;
    own_ = BestMoves::SwipesOf(Prefs::Of(world()), level);
    SetText(chooserTitle,
            LocalizationManager::Format(LocalizationManager::GetLocalizedString(world(), "watch_title"),
                                        {std::to_string(level)}));
    if (ownButton) SetShown(Ref<GameObject>(&ownButton->gameObject()), own_.has_value());
    SetShown(chooser, true);
}

void SolutionWatch::Play(Kind kind) {
    const std::string scene = LevelManager::ClassicSceneName(world(), level_);
    if (playing_ || scene.empty() || (kind == Kind::Own && !own_)) return;
    SetShown(chooser, false);
    playing_ = true;
    kind_ = kind;
    swipes_ = kind == Kind::Own ? *own_ : std::string();
    played_ = 0;
    previousScene_ = world().SceneName();
    previousGame_ = Ref<BrickCutGame>(BrickCutGame::Instance(world()));
    // Behind the finish screen the level watched is the one just won, and a
    // finished watch leaves it won again; anywhere else the level the player
    // was on comes back.
    reloadAfter_ =
        !(UICanvas::CurrentState(world()) == UICanvas::UIState::LevelFinished && previousScene_ == scene);
    HideScreens(true);
    SetText(playingTitle, LocalizationManager::GetLocalizedString(
                              world(), kind == Kind::Own ? "watch_playing_own" : "watch_playing_best"));
    SetText(playingProgress, "");
    SetShown(playingPanel, true);
    world().System<Board>().watching = true;
    world().RequestSceneLoad(scene);
    playback_ = StartSequence(Playback());
}

void SolutionWatch::Stop() {
    if (!playing_) return;
    if (playback_) StopSequence(playback_);
    Finish();
}

Sequence SolutionWatch::Playback() {
    for (double waited = 0;; waited += Time::FrameTime()) {
        const BrickCutGame* game = BrickCutGame::Instance(world());
        if (!world().SceneLoadPending() && game && game != previousGame_.get() &&
            world().System<Board>().IsInitialized())
            break;
        if (waited > kLoadSeconds) {
            playback_ = 0;
            Finish();
            co_return;
        }
        co_await NextFrame();
    }
    if (kind_ == Kind::Best) swipes_ = BrickCutGame::Instance(world())->solution;
    // A first level's own tutorial hand would swipe its gestures over the watch's.
    for (TutorialCanvas* tutorial : world().FindAll<TutorialCanvas>())
        tutorial->gameObject().SetActive(false);
    co_await Seconds(restSeconds);
    for (char swipe : swipes_) {
        SetText(playingProgress, std::to_string(played_ + 1) + " / " + std::to_string(swipes_.size()));
        ShowHand(swipe);
        co_await Seconds(handSeconds);
        RemoveHand();
        if (BrickCutGame* game = BrickCutGame::Instance(world()))
            game->OnSwipe(TutorialCanvas::ScreenDirection(swipe));
        ++played_;
        co_await NextFrame();
        while (!AtRest(world()))
            co_await NextFrame();
        co_await Seconds(restSeconds);
    }
    co_await Seconds(endSeconds);
    playback_ = 0;
    Finish();
}

void SolutionWatch::ShowHand(char swipe) {
    RemoveHand();
    if (GameObject* hand = TutorialCanvas::ShowSwipe(world(), handTemplate, swipe)) {
        hand->name = "Watch Hand";
        hand_ = Ref<GameObject>(hand);
    }
}

void SolutionWatch::RemoveHand() {
    if (GameObject* hand = hand_.get()) world().Destroy(*hand);
    hand_ = Ref<GameObject>();
}

// The screen the watch was asked from goes while the board plays, without
// a state change, so nothing it does on entry runs again.
void SolutionWatch::HideScreens(bool hidden) {
    UICanvas* ui = UICanvas::Instance(world());
    if (!ui) return;
    if (hidden) {
        hiddenScreen_ = Ref<GameObject>(ui->ScreenOf(UICanvas::CurrentState(world())));
        persistentHidden_ = ui->persistentScreen && ui->persistentScreen->ActiveSelf();
    }
    SetShown(hiddenScreen_, !hidden);
    if (persistentHidden_) SetShown(ui->persistentScreen, !hidden);
}

void SolutionWatch::Finish() {
    RemoveHand();
    SetShown(playingPanel, false);
    HideScreens(false);
    playing_ = false;
    if (reloadAfter_) world().RequestSceneLoad(previousScene_);
}
