#include "skins/SkinsBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "skins/SkinManager.h"
#include "skins/SkinRecord.h"

void RegisterSkinsBehaviours() {
    BehaviourRegistry::Add<SkinManager>("SkinManager");
    BehaviourRegistry::Add<SkinRecord<BrickSkinProperties>>("BrickSkinProperties");
    BehaviourRegistry::Add<SkinRecord<SawSkinProperties>>("SawSkinProperties");
    BehaviourRegistry::Add<SkinRecord<TrailSkinProperties>>("TrailSkinProperties");
}
