#include "presentation/AnimSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/FieldVisitor.h"

void AnimSound::PlayAudioClip(int index) {
    if (audioClips.empty() || !audioSource) return;
    const int count = static_cast<int>(audioClips.size());
    // Animation data may carry any number; a negative one wraps too.
    const int i = ((index % count) + count) % count;
    audioSource->SetClip(audioClips[static_cast<std::size_t>(i)]);
    audioSource->Play();
}

void AnimSound::Fields(FieldVisitor& v) {
    v.Field("audioSource", audioSource);
    // Content names the clips; a missing one stays in its place as silence,
    // so the other indices keep their meaning.
    std::vector<std::string> names;
    for (const auto& clip : audioClips)
        names.push_back(clip ? clip->name() : std::string());
    v.Field("audioClips", names);
    audioClips.clear();
    for (const auto& name : names)
        audioClips.push_back(name.empty() ? nullptr : AudioClip::Load(name));
}
