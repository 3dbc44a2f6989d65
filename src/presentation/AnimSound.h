#pragma once
// Plays clips on behalf of animations: an animation event names a clip by
// its place in the list.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <vector>

class AudioSource;

class AnimSound : public Behaviour {
  public:
    Ref<AudioSource> audioSource;
    std::vector<AudioClipPtr> audioClips;

    void PlayAudioClip(int index);

    void Fields(FieldVisitor& v) override;
};
