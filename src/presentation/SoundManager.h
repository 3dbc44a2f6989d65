#pragma once
// The one persistent player of the game's effect sounds. Each Sound value is
// also the index of the audio source that plays it. Hits are muted right
// after a swipe, the hole drop climbs in pitch through a level, and a looped
// saw swells, holds and fades while cutting goes on.
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <vector>

class AudioSource;

class SoundManager : public Behaviour {
  public:
    enum class Sound { Hit = 0, HoleDrop = 1, Finish = 2, Saw = 3, SawIdle = 4, PickUp = 5 };

    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<SoundManager> instance;
        // Game time of the last swipe or the last hit that was heard.
        float lastSwipe = 0;
        // Seconds of real time a looped saw holds at full volume.
        float loopedTime = 0.25f;
        // Whether the saw source plays a looping clip (volume sequence) or a one-shot.
        bool sliceSourceLooped = true;
    };
    static State& Of(World& world);

    std::vector<Ref<AudioSource>> sources;
    SequenceHandle sawSoundCoroutine = 0;

    static void PlaySound(World& world, Sound sound);
    static void StopSound(World& world, Sound sound);
    static void ResetHolePitch(World& world);
    static void OnSwipe(World& world);
    static void ChangeSawSound(World& world, AudioClipPtr clip, bool isLooped, float loopTime);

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
