/*
 * Registers the engine layer's behaviours by calling the physics, render, UI and audio
 * registration functions in turn.
 */
#include "platform/PlatformBehaviours.h"

#include "platform/audio/AudioBehaviours.h"
#include "platform/physics/PhysicsBehaviours.h"
#include "platform/render/RenderBehaviours.h"
#include "platform/ui/UiBehaviours.h"

void RegisterPlatformBehaviours() {
    RegisterPhysicsBehaviours();
    RegisterRenderBehaviours();
    RegisterUiBehaviours();
    RegisterAudioBehaviours();
}
