#include "presentation/PresentationBehaviours.h"

#include "platform/BehaviourRegistry.h"

void RegisterPresentationBehaviours() {}
