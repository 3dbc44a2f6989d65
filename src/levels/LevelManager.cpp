#include "levels/LevelManager.h"

#include "platform/FieldVisitor.h"

namespace {
LevelManager* sInstance = nullptr;
int sCurrentLevel = 0;
int sFinishedCount = 0;
LevelManager::GameMode sMode = LevelManager::GameMode::Classic;
} // namespace

void LevelManager::Fields(FieldVisitor&) {}
void LevelManager::OnCreate() { sInstance = this; }
void LevelManager::OnDestroy() {
    if (sInstance == this) sInstance = nullptr;
}
LevelManager* LevelManager::Instance() { return sInstance; }
LevelManager::GameMode LevelManager::CurrentGameMode() { return sMode; }
void LevelManager::SetCurrentGameMode(GameMode mode) { sMode = mode; }
LevelManager::GameMode LevelManager::LastGameMode() { return GameMode::Classic; }
int LevelManager::CurrentLevel() { return sCurrentLevel; }
void LevelManager::SetCurrentLevel(int level) { sCurrentLevel = level; }
int LevelManager::LastFinished() { return 0; }
void LevelManager::SetLastFinished(int) {}
int LevelManager::ClassicLevelsCount() { return 0; }
int LevelManager::SwipeLimitLevelsCount() { return 0; }
int LevelManager::ButtonsAndBoostersLevelsCount() { return 0; }
void LevelManager::SetGameMode(GameMode mode, bool) { sMode = mode; }
int LevelManager::GetLastFinishedForGameMode(GameMode) { return 0; }
int LevelManager::GetLevelProgressionState(int) { return 0; }
int LevelManager::GetGoalForLevel(int) { return 0; }
const char* LevelManager::ModeName(GameMode mode) { return kGameModeNames[static_cast<int>(mode)]; }
bool LevelManager::IsBonusMode(GameMode mode) {
    return mode == GameMode::BonusSwipesLimit || mode == GameMode::BonusTimeLimit || mode == GameMode::SpecialLevel;
}
void LevelManager::SelectLevel(int) {}
void LevelManager::LoadLevel(int) {}
void LevelManager::NextLevel() {}
void LevelManager::NextNotFinished(bool) {}
void LevelManager::RestartLevel() {}
void LevelManager::FinishCurrent() { ++sFinishedCount; }
void LevelManager::SaveProgress() {}
void LevelManager::LoadProgress() {}
int LevelManager::MovesOrTimeLimit() { return 0; }
int LevelManager::CurrentSwipeLimit() { return 0; }
void LevelManager::OnFirstMove() {}
void LevelManager::OnNewMove() {}
void LevelManager::StartLevelTimer(float) {}
void LevelManager::StartLevelFailCheck() {}
void LevelManager::StopFailCoroutine() {}
void LevelManager::AddMoreTurns() {}
int LevelManager::LevelReward() { return 0; }
void LevelManager::SetLevelReward(int) {}
bool LevelManager::CanIncreaseReward() { return false; }
int LevelManager::BonusReward() { return 50; }
int LevelManager::BonusProgress() { return 0; }
void LevelManager::SetBonusProgress(int) {}
bool LevelManager::BonusAvailable() { return false; }
LevelManager::GameMode LevelManager::NextBonusMode() { return GameMode::SpecialLevel; }
int LevelManager::NextBonusLevelNumber() { return 0; }
int LevelManager::NextBonusLimit() { return 0; }
int LevelManager::BonusWager() { return 0; }
void LevelManager::TripleReward() {}
void LevelManager::Add100ToReward() {}
void LevelManager::GenerateNextBonusLevel() {}
void LevelManager::UpdateNextBonusReward() {}
void LevelManager::StartBonusLevel() {}
void LevelManager::SkipBonusLevel() {}
void LevelManager::DismissChallenge() {}
int LevelManager::FinishedCount() { return sFinishedCount; }
void LevelManager::ResetStatics() { sCurrentLevel = 0; sFinishedCount = 0; sMode = GameMode::Classic; }
