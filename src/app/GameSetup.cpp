/*
 * Registers the behaviour types of every part of the game, once per process.
 */
#include "app/GameSetup.h"

#include "board/BoardBehaviours.h"
#include "levels/LevelsBehaviours.h"
#include "platform/PlatformBehaviours.h"
#include "presentation/PresentationBehaviours.h"
#include "screens/ScreensBehaviours.h"
#include "services/ServicesBehaviours.h"
#include "skins/SkinsBehaviours.h"

void RegisterGameBehaviours() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a repeated or nested call returns without registering again.
    done = true;
    RegisterPlatformBehaviours();
    RegisterBoardBehaviours();
    RegisterLevelsBehaviours();
    RegisterScreensBehaviours();
    RegisterSkinsBehaviours();
    RegisterServicesBehaviours();
    RegisterPresentationBehaviours();
}
