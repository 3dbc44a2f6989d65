#include "services/ServicesBehaviours.h"

#include "platform/BehaviourRegistry.h"

void RegisterServicesBehaviours() {}
