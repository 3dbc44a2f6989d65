#include "presentation/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace {
// Hits closer than this to a swipe or to the previous hit are one sound.
constexpr float kHitSilence = 0.025f;
constexpr float kHoleDropPitchStep = 0.01f;
// Per second of physics time: the saw swells twice as fast as it fades.
constexpr float kSawSwellRate = 10.0f;
constexpr float kSawFadeRate = 5.0f;
// The swell lasts at least this long even when the saw is already loud.
constexpr float kSawMinSwell = 0.1f;
// Steps like 0.2 do not add up to exactly 1 in floats; without this slack a
// swell would take one step more than its rate says, and so would the
// minimum swell time.
constexpr float kSawSlack = 1e-4f;

float SnapToEnds(float volume) {
    if (volume > 1 - kSawSlack) return 1;
    if (volume < kSawSlack) return 0;
    return volume;
}

int Index(SoundManager::Sound sound) {
    return static_cast<int>(sound);
}
} // namespace

SoundManager::State& SoundManager::Of(World& world) {
    return world.System<State>();
}

void SoundManager::OnCreate() {
    State& s = Of(world());
    if (s.instance && s.instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    s.instance = this;
    world().KeepAcrossLoads(gameObject());
}

void SoundManager::OnDestroy() {
    State& s = Of(world());
    if (s.instance.get() == this) s.instance = nullptr;
}

void SoundManager::Fields(FieldVisitor& v) {
    // Content lists the objects that carry the sources, in Sound order.
    std::vector<Ref<GameObject>> objects;
    for (const auto& s : sources)
        objects.emplace_back(s ? &s->gameObject() : nullptr);
    v.Field("sources", objects);
    sources.clear();
    for (const auto& o : objects)
        sources.emplace_back(o ? o->Get<AudioSource>() : nullptr);
}

AudioSource* SoundManager::Source(int index) const {
    if (index < 0 || index >= SourceCount()) return nullptr;
    return sources[static_cast<std::size_t>(index)].get();
}

void SoundManager::PlaySound(World& world, Sound sound) {
    State& s = Of(world);
    if (!s.instance || s.instance->sources.empty()) return;
    SoundManager& self = *s.instance.get();
    const int n = self.SourceCount();
    switch (sound) {
    case Sound::Hit:
        self.PlayHit();
        break;
    case Sound::HoleDrop:
        self.PlayHoleDrop();
        break;
    case Sound::Finish:
        if (AudioSource* s = self.Source(Index(Sound::Finish) % n)) s->Play();
        break;
    case Sound::Saw:
        self.PlaySaw();
        break;
    case Sound::SawIdle:
        self.PlaySawIdle();
        break;
    case Sound::PickUp:
        if (AudioSource* s = self.Source(Index(Sound::PickUp))) s->Play();
        break;
    }
}

void SoundManager::PlayHit() {
    State& s = Of(world());
    const float now = Time::GameTime();
    if (!(s.lastSwipe < now - kHitSilence)) return;
    if (AudioSource* s = Source(Index(Sound::Hit))) s->Play();
    s.lastSwipe = now;
}

void SoundManager::PlayHoleDrop() {
    AudioSource* s = Source(Index(Sound::HoleDrop) % SourceCount());
    if (!s) return;
    s->Stop();
    s->Play();
    s->SetPitch(s->pitch() + kHoleDropPitchStep);
}

void SoundManager::PlaySaw() {
    State& s = Of(world());
    if (!s.sliceSourceLooped) {
        if (AudioSource* s = Source(Index(Sound::Saw))) s->Play();
        return;
    }
    RestartSawVolumeSequence();
}

void SoundManager::PlaySawIdle() {
    AudioSource* s = Source(Index(Sound::SawIdle) % SourceCount());
    if (!s || s->IsPlaying()) return;
    s->SetTime(0);
    s->Stop();
    s->Play();
}

void SoundManager::StopSound(World& world, Sound sound) {
    State& s = Of(world);
    if (!s.instance || s.instance->sources.empty()) return;
    if (AudioSource* source = s.instance->Source(Index(sound) % s.instance->SourceCount())) source->Stop();
}

void SoundManager::ResetHolePitch(World& world) {
    State& s = Of(world);
    if (!s.instance || s.instance->sources.empty()) return;
    if (AudioSource* source = s.instance->Source(Index(Sound::HoleDrop) % s.instance->SourceCount()))
        source->SetPitch(1);
}

void SoundManager::OnSwipe(World& world) {
    Of(world).lastSwipe = Time::GameTime();
}

void SoundManager::ChangeSawSound(World& world, AudioClipPtr clip, bool isLooped, float loopTime) {
    State& s = Of(world);
    if (!s.instance) return;
    s.instance->StopSawVolumeSequence();
    if (AudioSource* source = s.instance->Source(Index(Sound::Saw))) {
        source->Stop();
        source->SetClip(std::move(clip));
        source->SetLoop(isLooped);
        // A looped saw runs all the time and is only ever turned up and down.
        source->SetVolume(isLooped ? 0.0f : 1.0f);
        if (isLooped) source->Play();
    }
    s.sliceSourceLooped = isLooped;
    s.loopedTime = loopTime;
}

void SoundManager::StopSawVolumeSequence() {
    if (sawSoundCoroutine != 0) StopSequence(sawSoundCoroutine);
    sawSoundCoroutine = 0;
}

void SoundManager::RestartSawVolumeSequence() {
    StopSawVolumeSequence();
    if (!Source(Index(Sound::Saw))) return;
    sawSoundCoroutine = StartSequence(SawVolumeSequence());
}

Sequence SoundManager::SawVolumeSequence() {
    State& s = Of(world());
    // Ref, not pointer: the source may be destroyed while this waits.
    Ref<AudioSource> source(Source(Index(Sound::Saw)));
    const float step = Time::PhysicsStep();
    float t = 0;
    do {
        if (!source) co_return;
        if (source->volume() < 1) source->SetVolume(SnapToEnds(source->volume() + kSawSwellRate * step));
        co_await NextPhysicsStep();
        t += step;
    } while (t + kSawSlack < kSawMinSwell || (source && source->volume() < 1));
    // The hold counts real time so a slowed game does not stretch the buzz.
    co_await RealSeconds(s.loopedTime);
    while (source && source->volume() > 0) {
        source->SetVolume(SnapToEnds(source->volume() - kSawFadeRate * step));
        co_await NextPhysicsStep();
    }
    if (source) source->SetVolume(0);
    sawSoundCoroutine = 0;
}
