#include "services/ServicesBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "services/FBEvents.h"

void RegisterServicesBehaviours() {
    BehaviourRegistry::Add<FBEvents>("FBEvents");
}
