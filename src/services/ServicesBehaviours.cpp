#include "services/ServicesBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "services/FBEvents.h"
#include "services/TimedAds.h"

void RegisterServicesBehaviours() {
    BehaviourRegistry::Add<FBEvents>("FBEvents");
    BehaviourRegistry::Add<TimedAds>("TimedAds");
}
