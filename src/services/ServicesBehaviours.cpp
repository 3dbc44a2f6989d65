#include "services/ServicesBehaviours.h"

#include "platform/BehaviourRegistry.h"
#include "services/FBEvents.h"

void RegisterServicesBehaviours() {
    BehaviourRegistry::Add<FBEvents>("FBEvents");
}
