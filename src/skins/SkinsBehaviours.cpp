#include "skins/SkinsBehaviours.h"

#include "platform/BehaviourRegistry.h"

void RegisterSkinsBehaviours() {}
