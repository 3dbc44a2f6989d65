/*
 * Takes one hint from the tap to the hand that shows the swipe. Ask starts a search, OnFrame polls
 * it, and TakeAnswer sends the answer on to an advert, a message or back to idle. The phase says
 * which step is current, and callbacks check it before they act. A snapshot of the game and its
 * swipes, taken in Ask, tells later steps whether the board is still the one asked about.
 */
#include "screens/HintButton.h"

#include "board/Board.h"
#include "board/BoardState.h"
#include "board/BrickCutGame.h"
#include "levels/LevelManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/LocalizationManager.h"
#include "screens/TutorialCanvas.h"
#include "services/ServiceScreenRequests.h"
#include "services/TimedAds.h"

#include <algorithm>

void HintButton::Fields(FieldVisitor& v) {
    v.Field("button", button);
    v.Field("searchingMark", searchingMark);
    v.Field("messagePanel", messagePanel);
    v.Field("messageText", messageText);
    v.Field("restartButton", restartButton);
    v.Field("adTag", adTag);
    v.Field("handTemplate", handTemplate);
}

void HintButton::OnCreate() {
    if (button) button->onClick.AddListener([this] { Ask(); }, this);
    world().System<ServiceScreenRequests>().onHintGranted.AddListener(
        [this] {
            // A grant that comes in any other phase shows no hand, as no hint is waiting for it.
            if (phase_ == Phase::Paying) ShowHand();
        },
        this);
    Reset();
    RefreshControl();
}

// The listeners capture this, so each source they were added to lets go of them here, including
// the advert one from Pay.
void HintButton::OnDestroy() {
    if (button) button->onClick.RemoveListenersOf(this);
    world().System<ServiceScreenRequests>().onHintGranted.RemoveListenersOf(this);
    TimedAds::Of(world()).onRewardedEndOnce.RemoveListenersOf(this);
    search_.reset();
}

HintButton* HintButton::Find(World& world) {
    const auto all = world.FindAll<HintButton>();
    return all.empty() ? nullptr : all.front();
}

void HintButton::OnFrame() {
    if (phase_ == Phase::Searching && search_) {
        // An empty poll means no answer yet; the phase stays and the next frame asks again.
        if (const auto answer = search_->Poll()) TakeAnswer(*answer);
    } else if ((phase_ == Phase::Showing || phase_ == Phase::Message) && BoardChangedSinceAsked()) {
        // The next swipe or a new game takes away the hand or the message.
        Reset();
    }
    RefreshControl();
}

// The hint is for a board at rest that still has bricks to clear.
bool HintButton::BoardTakesHints() const {
    const BrickCutGame* game = BrickCutGame::Instance(world());
    const Board& board = world().System<Board>();
    return game && board.IsInitialized() && board.MovingBricksCount() == 0 && game->swipeQueue.empty() &&
           board.ActiveBricksCount() > 0;
}

// Where turns are counted, a solution longer than the turns left wins
// nothing: the search looks no further, and a board it cannot win in time
// has no win left.
int HintButton::MovesAhead() const {
    const LevelManager::GameMode mode = LevelManager::CurrentGameMode(world());
    const int limit = LevelManager::MovesOrTimeLimit(world());
    // In other modes, or with a limit of 0 or less, the search keeps its default depth.
    if ((mode != LevelManager::GameMode::SwipeLimit && mode != LevelManager::GameMode::BonusSwipesLimit) ||
        limit <= 0)
        return HintSearch::Options{}.movesAhead;
    // A limit of 20 with 14 moves made gives 6; past the limit it stays at 0.
    return std::max(0, limit - world().System<Board>().MovesCount());
}

bool HintButton::BoardChangedSinceAsked() const {
    const BrickCutGame* game = BrickCutGame::Instance(world());
    // A new game object counts as a change even when both swipe lists are empty, as after a
    // restart before the first swipe.
    return !game || game != askedGame_.get() || game->playedSwipes != askedSwipes_;
}

// A hint is had only through an advert, so with none to pay the control goes.
void HintButton::RefreshControl() {
    if (!button) return;
    const bool shown = HintSearch::Available() && TimedAds::IsRewardedVideoAvailable(world());
    if (button->gameObject().ActiveSelf() != shown) button->gameObject().SetActive(shown);
    // A message leaves the button usable, so a new tap can replace it; this matches the phases Ask
    // lets through.
    button->SetInteractable(phase_ == Phase::Idle || phase_ == Phase::Message);
    if (searchingMark && searchingMark->ActiveSelf() != (phase_ == Phase::Searching))
        searchingMark->SetActive(phase_ == Phase::Searching);
}

bool HintButton::ControlShown() const {
    return button && button->gameObject().ActiveInHierarchy() && button->IsInteractable();
}

void HintButton::Ask() {
    if (phase_ == Phase::Searching || phase_ == Phase::Paying || phase_ == Phase::Showing) return;
    if (!BoardTakesHints()) return;
    // Closes a message left from the last hint before the new search begins.
    Reset();
    BrickCutGame* game = BrickCutGame::Instance(world());
    Engine& engine = Engine::Current();
    HintSearch::Request request;
    request.engine = engine.options();
    request.scene = world().SceneName();
    ContentErrors errors;
    if (const auto document = engine.content().SceneDocument(request.scene, errors))
        request.document = document->json;
    request.swipes = game->playedSwipes;
    request.boardKey = BoardState::Read(world()).Key();
    request.options.movesAhead = MovesAhead();
    // Both are stored together with the request, since BoardChangedSinceAsked compares against
    // exactly the swipes the search was given.
    askedGame_ = Ref<BrickCutGame>(game);
    askedSwipes_ = game->playedSwipes;
    search_ = std::make_unique<HintSearch>(std::move(request));
    phase_ = Phase::Searching;
    RefreshControl();
}

// Waits for the answer instead of polling, then follows the same path as OnFrame; outside a search
// it does nothing.
void HintButton::FinishSearch() {
    if (phase_ == Phase::Searching && search_) TakeAnswer(search_->Wait());
}

void HintButton::TakeAnswer(const HintSearch::Answer& answer) {
    search_.reset();
    phase_ = Phase::Idle;
    // The player swiped, restarted or left meanwhile: the answer is for a board that is gone.
    if (BoardChangedSinceAsked()) return Reset();
    // Kept in a member because the swipe is needed again in ShowHand, after the advert.
    answer_ = answer;
    switch (answer.kind) {
    case HintSearch::Answer::Kind::Move:
        return Pay();
    case HintSearch::Answer::Kind::NoWayLeft:
        return ShowMessage("hint_no_way", true);
    case HintSearch::Answer::Kind::Unavailable:
        Log::Warning("no hint for this board: " + answer.reason);
        return ShowMessage("hint_unavailable", false);
    case HintSearch::Answer::Kind::Won:
        return Reset();
    }
}

// Paid for only once there is a swipe to show: a board with no win left
// says so for nothing.
void HintButton::Pay() {
    TimedAds* ads = TimedAds::Instance(world());
    if (!ads) return Reset();
    // Set before the advert is asked for, so a grant or an end that arrives during that call
    // already finds Paying.
    phase_ = Phase::Paying;
    TimedAds::Of(world()).onRewardedEndOnce.AddListener(
        [this](const std::string&, bool earned) {
            // An earned advert is left to the grant listener from OnCreate, which moves on to
            // Showing.
            if (!earned && phase_ == Phase::Paying) Reset();
        },
        this);
    ads->ShowRewarded(adTag);
}

void HintButton::ShowHand() {
    phase_ = Phase::Showing;
    if (GameObject* hand = TutorialCanvas::ShowSwipe(world(), handTemplate, answer_.swipe)) {
        hand->name = "Hint Hand";
        // Held so that Reset can destroy it.
        hand_ = Ref<GameObject>(hand);
    }
}

void HintButton::ShowMessage(const char* key, bool offerRestart) {
    phase_ = Phase::Message;
    if (messageText) messageText->text = LocalizationManager::GetLocalizedString(world(), key);
    if (restartButton) restartButton->SetActive(offerRestart);
    if (messagePanel) messagePanel->SetActive(true);
}

// Returns to idle from any outcome and copes with a missing hand or panel. It leaves search_
// alone, as each caller comes here with no search running; TakeAnswer drops its own first.
void HintButton::Reset() {
    phase_ = Phase::Idle;
    if (GameObject* hand = hand_.get()) world().Destroy(*hand);
    hand_ = Ref<GameObject>();
    if (messagePanel) messagePanel->SetActive(false);
}
