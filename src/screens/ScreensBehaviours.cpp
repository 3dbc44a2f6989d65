#include "screens/ScreensBehaviours.h"

#include "platform/BehaviourRegistry.h"

void RegisterScreensBehaviours() {}
