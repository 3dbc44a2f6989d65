/*
 * Adds the audio source behaviour to the registry by name.
 */
#include "platform/audio/AudioBehaviours.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/BehaviourRegistry.h"

void RegisterAudioBehaviours() {
    BehaviourRegistry::Add<AudioSource>("AudioSource");
}
