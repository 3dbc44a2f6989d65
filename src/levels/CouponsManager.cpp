#include "levels/CouponsManager.h"

void CouponsManager::TrySpawnCoupon() {}
