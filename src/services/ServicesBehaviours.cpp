/*
 * Enters the service behaviours in BehaviourRegistry, each under a string equal to its class name,
 * and lets LevelAnalytics do its own registering.
 */
#include "services/ServicesBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "services/AdBanner.h"
#include "services/AdOverlay.h"
#include "services/FBEvents.h"
#include "services/IAPManager.h"
#include "services/IAPStoreScreen.h"
#include "services/LevelAnalytics.h"
#include "services/LocalServices.h"
#include "services/NoIAPDisabler.h"
#include "services/PurchaseButton.h"
#include "services/PurchaseDialog.h"
#include "services/PurchaseListener.h"
#include "services/RewardedIndicator.h"
#include "services/TimedAds.h"

void RegisterServicesBehaviours() {
    // The string is written separately from the type, so renaming a class leaves its registered
    // name as it was. Whoever looks a behaviour up by name depends on that string.
    BehaviourRegistry::Add<FBEvents>("FBEvents");
    BehaviourRegistry::Add<TimedAds>("TimedAds");
    BehaviourRegistry::Add<IAPManager>("IAPManager");
    BehaviourRegistry::Add<PurchaseListener>("PurchaseListener");
    BehaviourRegistry::Add<NoIAPDisabler>("NoIAPDisabler");
    BehaviourRegistry::Add<LocalServices>("LocalServices");
    BehaviourRegistry::Add<AdOverlay>("AdOverlay");
    BehaviourRegistry::Add<AdBanner>("AdBanner");
    BehaviourRegistry::Add<PurchaseButton>("PurchaseButton");
    BehaviourRegistry::Add<PurchaseDialog>("PurchaseDialog");
    BehaviourRegistry::Add<IAPStoreScreen>("IAPStoreScreen");
    BehaviourRegistry::Add<RewardedIndicator>("RewardedIndicator");
    // Goes through its own Register function, so changes to that registration belong there and not
    // in this list.
    LevelAnalytics::Register();
}
