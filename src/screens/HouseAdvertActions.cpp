#include "screens/HouseAdvertActions.h"

#include "levels/LevelManager.h"
#include "screens/UICanvas.h"
#include "services/AdOverlay.h"

namespace {
using GameMode = LevelManager::GameMode;
constexpr const char* kModePrefix = "mode:";

// The mode an advert names, when it names one the catalogue knows.
bool ModeOf(const std::string& target, GameMode& mode) {
    if (target.rfind(kModePrefix, 0) != 0) return false;
    const std::string name = target.substr(std::string(kModePrefix).size());
    for (int m = 0; m <= static_cast<int>(GameMode::SpecialLevel); ++m)
        if (name == LevelManager::ModeName(static_cast<GameMode>(m))) {
            mode = static_cast<GameMode>(m);
            return true;
        }
    return false;
}
} // namespace

AdOverlay* HouseAdvertActions::Overlay() const {
    return gameObject().Get<AdOverlay>();
}

void HouseAdvertActions::OnStart() {
    if (AdOverlay* overlay = Overlay()) {
        overlay->isTargetOpen = [this](const std::string& target) { return IsOpen(world(), target); };
        overlay->onAdvertFollowed.AddListener([this](const std::string& target) { Follow(world(), target); },
                                              this);
    }
}

void HouseAdvertActions::OnDestroy() {
    if (AdOverlay* overlay = Overlay()) {
        overlay->isTargetOpen = nullptr;
        overlay->onAdvertFollowed.RemoveListenersOf(this);
    }
}

// The modes open as the home screen opens them: after 10 and 20 Classic levels.
bool HouseAdvertActions::IsOpen(World& world, const std::string& target) {
    // Not over the store itself: its button would lead nowhere.
    if (target == "store") return UICanvas::CurrentState(world) != UICanvas::UIState::StoreScreen;
    if (target == "challenge") return LevelManager::BonusAvailable(world);
    GameMode mode = GameMode::Classic;
    if (!ModeOf(target, mode)) return false;
    const int classic = LevelManager::GetLastFinishedForGameMode(world, GameMode::Classic);
    switch (mode) {
    case GameMode::SwipeLimit:
        return classic > 9;
    case GameMode::ButtonsAndBoosters:
        return classic > 19;
    case GameMode::Classic:
        return true;
    default:
        return false;
    }
}

void HouseAdvertActions::Follow(World& world, const std::string& target) {
    UICanvas* canvas = UICanvas::Instance(world);
    if (!canvas || !IsOpen(world, target)) return;
    GameMode mode = GameMode::Classic;
    if (target == "store") {
        canvas->SetState(UICanvas::UIState::StoreScreen);
    } else if (target == "challenge") {
        // Home offers the challenge; it goes there over the mode's next level,
        // never over the board the advert interrupted (a finished one, say).
        const GameMode current = LevelManager::CurrentGameMode(world);
        const bool ordinary = !LevelManager::IsChallengeMode(current) && current != GameMode::SpecialLevel;
        canvas->SetGameMode(static_cast<int>(ordinary ? current : GameMode::Classic));
    } else if (ModeOf(target, mode)) {
        canvas->SetGameMode(static_cast<int>(mode));
    }
}
