#include "levels/MoneyManager.h"

namespace {
MoneyManager* sInstance = nullptr;
int sCrystals = -1;
} // namespace

void MoneyManager::OnCreate() { sInstance = this; }
void MoneyManager::OnDestroy() {
    if (sInstance == this) sInstance = nullptr;
}
MoneyManager* MoneyManager::Instance() { return sInstance; }
int MoneyManager::Crystals() { return sCrystals < 0 ? 0 : sCrystals; }
void MoneyManager::SetCrystals(int value) { sCrystals = value; }
void MoneyManager::ResetStatics() { sCrystals = -1; }
