#include "levels/LevelsBehaviours.h"

#include "platform/BehaviourRegistry.h"

void RegisterLevelsBehaviours() {}
