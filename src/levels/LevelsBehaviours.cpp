/*
 * Adds the level manager, money, coupon manager and coupon behaviours to the registry, each under
 * a name equal to its class name.
 */
#include "levels/LevelsBehaviours.h"

#include "levels/Coupon.h"
#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/core/BehaviourRegistry.h"

void RegisterLevelsBehaviours() {
    BehaviourRegistry::Add<LevelManager>("LevelManager");
    BehaviourRegistry::Add<MoneyManager>("MoneyManager");
    BehaviourRegistry::Add<CouponsManager>("CouponsManager");
    BehaviourRegistry::Add<Coupon>("Coupon");
}
