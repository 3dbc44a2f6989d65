/*
 * Ties skin behaviour classes to the string keys under which BehaviourRegistry holds them. The one
 * function is a flat list of Add calls, followed by a provider that registers through its own
 * function. The key is written out separately from the class, so renaming a class leaves its key
 * as it was, and a new behaviour added here needs both its header and its own line.
 */
#include "skins/SkinsBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "skins/DiceSkinCustomActions.h"
#include "skins/FreeSkinGauge.h"
#include "skins/LaserSawAnimatedMaterial.h"
#include "skins/LegoSkinCustomActions.h"
#include "skins/NineChestScreenButton.h"
#include "skins/NineChestsScreen.h"
#include "skins/PremiumSkinCustomActions.h"
#include "skins/RubikSkinCustomActions.h"
#include "skins/SawSkinAnimatorBool.h"
#include "skins/SawSkinAnimatorFloat.h"
#include "skins/SkinCustomActions.h"
#include "skins/SkinGrantsProvider.h"
#include "skins/SkinManager.h"
#include "skins/SkinOfferScreen.h"
#include "skins/SkinRecord.h"
#include "skins/SkinStoreButton.h"
#include "skins/StoreScreen.h"
#include "skins/TrailReplaceSkinCustomAction.h"

void RegisterSkinsBehaviours() {
    BehaviourRegistry::Add<SkinManager>("SkinManager");
    // SkinRecord is one template used for three kinds of skin data. Each use is a separate type
    // and so needs its own key, which is the name of the data struct and not of SkinRecord.
    BehaviourRegistry::Add<SkinRecord<BrickSkinProperties>>("BrickSkinProperties");
    BehaviourRegistry::Add<SkinRecord<SawSkinProperties>>("SawSkinProperties");
    BehaviourRegistry::Add<SkinRecord<TrailSkinProperties>>("TrailSkinProperties");
    BehaviourRegistry::Add<SkinCustomActions>("SkinCustomActions");
    BehaviourRegistry::Add<PremiumSkinCustomActions>("PremiumSkinCustomActions");
    BehaviourRegistry::Add<DiceSkinCustomActions>("DiceSkinCustomActions");
    BehaviourRegistry::Add<RubikSkinCustomActions>("RubikSkinCustomActions");
    BehaviourRegistry::Add<LegoSkinCustomActions>("LegoSkinCustomActions");
    BehaviourRegistry::Add<TrailReplaceSkinCustomAction>("TrailReplaceSkinCustomAction");
    BehaviourRegistry::Add<SawSkinAnimatorBool>("SawSkinAnimatorBool");
    BehaviourRegistry::Add<SawSkinAnimatorFloat>("SawSkinAnimatorFloat");
    BehaviourRegistry::Add<LaserSawAnimatedMaterial>("LaserSawAnimatedMaterial");
    BehaviourRegistry::Add<SkinStoreButton>("SkinStoreButton");
    BehaviourRegistry::Add<StoreScreen>("StoreScreen");
    BehaviourRegistry::Add<NineChestsScreen>("NineChestsScreen");
    BehaviourRegistry::Add<NineChestScreenButton>("NineChestScreenButton");
    BehaviourRegistry::Add<FreeSkinGauge>("FreeSkinGauge");
    BehaviourRegistry::Add<SkinOfferScreen>("SkinOfferScreen");
    SkinGrantsProvider::Register();
}
