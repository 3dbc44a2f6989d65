#include "services/ServicesBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "services/FBEvents.h"
#include "services/IAPManager.h"
#include "services/NoIAPDisabler.h"
#include "services/PurchaseListener.h"
#include "services/TimedAds.h"

void RegisterServicesBehaviours() {
    BehaviourRegistry::Add<FBEvents>("FBEvents");
    BehaviourRegistry::Add<TimedAds>("TimedAds");
    BehaviourRegistry::Add<IAPManager>("IAPManager");
    BehaviourRegistry::Add<PurchaseListener>("PurchaseListener");
    BehaviourRegistry::Add<NoIAPDisabler>("NoIAPDisabler");
}
