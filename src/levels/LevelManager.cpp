#include "levels/LevelManager.h"

// Level 0 until the catalogue decides otherwise.
int LevelManager::CurrentLevel() { return 0; }

void LevelManager::FinishCurrent() {}
