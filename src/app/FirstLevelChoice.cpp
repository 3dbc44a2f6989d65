/*
 * Holds the mode and level named on the command line and applies them to a running world. Check is
 * meant for after both setters, since whether level 0 is allowed depends on the mode; Apply does
 * nothing when neither was named or the world has no LevelManager.
 */
#include "app/FirstLevelChoice.h"

#include "app/CommandLine.h"
#include "screens/UICanvas.h"

bool FirstLevelChoice::SetMode(const std::string& name, std::string& error) {
    if (!LevelManager::ParseGameMode(name, mode_)) {
        error = "--mode: no game mode is called \"" + name + "\"";
        return false;
    }
    modeSet_ = true;
    return true;
}

bool FirstLevelChoice::Check(std::string& error) const {
    const bool fromZero = LevelManager::IsChallengeMode(mode_);
    // Only 0 is tested here: -1 means no level was named and passes in every mode.
    if (level_ == 0 && !fromZero) {
        error = "--level must be from 1 to " + std::to_string(kMaxLevelNumber) + " in " +
                LevelManager::ModeName(mode_) + " (only the two challenge modes count from 0)";
        return false;
    }
    return true;
}

void FirstLevelChoice::Apply(World& world) const {
    if (!Requested() || !LevelManager::Instance(world)) return;
    if (level_ >= 0) {
        LevelManager::SetGameMode(world, mode_, false);
        LevelManager::LoadLevel(world, level_);
    } else {
        LevelManager::SetGameMode(world, mode_, true);
    }
    if (UICanvas* ui = UICanvas::Instance(world)) ui->SetState(UICanvas::UIState::Home);
}
