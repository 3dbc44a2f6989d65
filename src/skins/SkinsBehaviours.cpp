#include "skins/SkinsBehaviours.h"

#include "platform/content/BehaviourRegistry.h"
#include "skins/SkinManager.h"

void RegisterSkinsBehaviours() {
    BehaviourRegistry::Add<SkinManager>("SkinManager");
}
