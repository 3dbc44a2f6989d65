#include "skins/SkinsBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "skins/SkinManager.h"

void RegisterSkinsBehaviours() {
    BehaviourRegistry::Add<SkinManager>("SkinManager");
}
