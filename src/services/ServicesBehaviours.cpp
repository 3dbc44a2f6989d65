#include "services/ServicesBehaviours.h"

#include "platform/content/BehaviourRegistry.h"
#include "services/FBEvents.h"

void RegisterServicesBehaviours() {
    BehaviourRegistry::Add<FBEvents>("FBEvents");
}
