#include "skins/SkinsBehaviours.h"

#include "platform/BehaviourRegistry.h"
#include "skins/SkinManager.h"

void RegisterSkinsBehaviours() {
    BehaviourRegistry::Add<SkinManager>("SkinManager");
}
