#pragma once
// The one persistent player of the game's effect sounds. Each Sound value is
// also the index of the audio source that plays it. Hits are muted right
// after a swipe, the hole drop climbs in pitch through a level, and a looped
// saw swells, holds and fades while cutting goes on.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <vector>

class AudioSource;

class SoundManager : public Behaviour {
  public:
    enum class Sound { Hit = 0, HoleDrop = 1, Finish = 2, Saw = 3, SawIdle = 4, PickUp = 5 };

    static SoundManager* instance;
    // Game time of the last swipe or the last hit that was heard.
    static float lastSwipe;
    // Seconds of real time a looped saw holds at full volume.
    static float loopedTime;
    // Whether the saw source plays a looping clip (volume sequence) or a one-shot.
    static bool sliceSourceLooped;

    std::vector<Ref<AudioSource>> sources;
    SequenceHandle sawSoundCoroutine = 0;

    static void PlaySound(Sound sound);
    static void StopSound(Sound sound);
    static void ResetHolePitch();
    static void OnSwipe();
    static void ChangeSawSound(AudioClipPtr clip, bool isLooped, float loopTime);

    void OnCreate() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

  private:
    AudioSource* Source(int index) const;
    int SourceCount() const { return static_cast<int>(sources.size()); }
    void PlayHit();
    void PlayHoleDrop();
    void PlaySaw();
    void PlaySawIdle();
    void RestartSawVolumeSequence();
    void StopSawVolumeSequence();
    Sequence SawVolumeSequence();
};
