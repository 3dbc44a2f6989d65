/*
 * Draws one level's progression state and turns a tap into loading the level or a retry through a
 * rewarded advert. Initialize reads the state from LevelManager and sets the icons, the animator
 * and the button from it; OnEnable repeats this once levelIndex is set. OnClick reads the state
 * afresh, and when no advert is available it starts NotReadyNotice, with notice_ non-zero while
 * that sequence runs.
 */
#include "screens/LevelButton.h"

#include "levels/BestMoves.h"
#include "levels/LevelManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/Animator.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFade.h"
#include "screens/SolutionWatch.h"
#include "screens/UICanvas.h"
#include "services/TimedAds.h"

#include <algorithm>

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

} // namespace

void LevelButton::Fields(FieldVisitor& v) {
    v.Field("levelIndex", levelIndex);
    v.Field("lockedIcon", lockedIcon);
    v.Field("playIcon", playIcon);
    v.Field("retryIcon", retryIcon);
    v.Field("smile", smile);
    v.Field("adsNotReadyIndicator", adsNotReadyIndicator);
    v.Field("bestMark", bestMark);
    v.Field("watchButton", watchButton);
    v.Field("title", title);
    v.Field("animator", animator);
}

void LevelButton::OnCreate() {
    if (Animator* own = gameObject().Get<Animator>()) animator = Ref<Animator>(own);
    if (Button* button = gameObject().Get<Button>()) button->onClick.AddListener([this] { OnClick(); }, this);
    // The handler reads levelIndex at the tap, so it can be added before Initialize has set the
    // level.
    if (Button* watch = watchButton ? watchButton->Get<Button>() : nullptr)
        watch->onClick.AddListener(
            [this] {
                if (SolutionWatch* w = SolutionWatch::Find(world())) w->Offer(levelIndex);
            },
            this);
}

void LevelButton::OnDestroy() {
    if (Button* button = gameObject().Get<Button>()) button->onClick.RemoveListenersOf(this);
    if (Button* watch = watchButton ? watchButton->Get<Button>() : nullptr)
        watch->onClick.RemoveListenersOf(this);
}

// Each visit of the level select shows the current state of every level.
void LevelButton::OnEnable() {
    Show(adsNotReadyIndicator, false);
    // A stopped sequence does not reach its own last line, so the handle is cleared here; left
    // set, it would keep OnClick from starting the notice again.
    if (notice_) StopSequence(notice_), notice_ = 0;
    if (levelIndex >= 0) Initialize(levelIndex);
}

void LevelButton::Initialize(int level) {
    levelIndex = level;
    if (Label* t = title.get()) t->SetText(std::to_string(level));
    // -1 is locked, 0 open, 1 and 2 finished with stars still to gain, 3 all stars.
    const int s = LevelManager::GetLevelProgressionState(world(), level);
    Show(lockedIcon, s == -1);
    Show(playIcon, s == 0);
    Show(smile, s == 3);
    Show(retryIcon, s == 1 || s == 2);
    Show(bestMark, s > 0 && BestMoves::SolvedAtOptimum(Prefs::Of(world()), level));
    Show(watchButton, s > 0);
    // Each star is a quarter: 2 gives 0.5 and 3 gives 0.75, while a locked level's -0.25 is
    // clamped to 0.
    if (Animator* a = animator.get()) a->SetFloat("stars_normalized", std::clamp(s * 0.25f, 0.0f, 1.0f));
    if (Button* button = gameObject().Get<Button>()) button->SetInteractable(s >= 0);
}

void LevelButton::OnClick() {
    if (levelIndex < 0) return;
    // A locked level is not tested for here; Initialize has made its button non-interactable.
    const int s = LevelManager::GetLevelProgressionState(world(), levelIndex);
    if (s == 1 || s == 2) {
        if (TimedAds::IsRewardedVideoAvailable(world()))
            TimedAds::ShowRewardedToRetryLevel(world(), levelIndex);
        else if (!notice_)
            notice_ = StartSequence(NotReadyNotice());
        return;
    }
    LevelManager::SelectLevel(world(), levelIndex);
    if (UICanvas* ui = UICanvas::Instance(world())) ui->SetState(UICanvas::UIState::Home);
}

// The waits add up to 3.5 seconds: the 0.5 fade-in runs inside the 2.0 hold, then come 1.5 of
// fade-out. The reference is looked up again after each wait because the object may be gone by
// then.
Sequence LevelButton::NotReadyNotice() {
    GameObject* notice = adsNotReadyIndicator.get();
    if (notice) {
        notice->SetActive(true);
        UiFade::SetAlphaRecursively(*notice, 0);
        UiFade::CrossFadeAlphaRecursively(*notice, 1, kNoticeFadeIn, true);
    }
    co_await RealSeconds(kNoticeHold);
    if ((notice = adsNotReadyIndicator.get()))
        UiFade::CrossFadeAlphaRecursively(*notice, 0, kNoticeFadeOut, true);
    co_await RealSeconds(kNoticeFadeOut);
    if ((notice = adsNotReadyIndicator.get())) notice->SetActive(false);
    notice_ = 0;
}
