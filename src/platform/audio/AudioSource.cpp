/*
 * Keeps clip, volume, pitch and loop in the source and mirrors them to a voice on the current
 * output. Setters store the value first and then ask EnsureVoice for the handle, so a voice made
 * at that moment already carries the new setting. Fields exposes the settings by name, OnCreate
 * turns a clip name into a clip, and OnStart plays it if asked to.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/FieldVisitor.h"

#include <algorithm>

AudioSource::~AudioSource() {
    ReleaseVoice();
}

AudioDevice::Voice AudioSource::EnsureVoice() {
    AudioDevice& device = AudioDevice::Current();
    // A handle means something only on the output that made it, so the serial has to match too.
    if (voice_ != 0 && deviceSerial_ == device.serial()) return voice_;
    // A voice of an output that is gone is simply forgotten; the output
    // freed it with itself.
    deviceSerial_ = device.serial();
    voice_ = device.CreateVoice();
    // The handle stays 0, so the next call tries again.
    if (voice_ == 0) return 0;
    device.SetClip(voice_, clip_);
    device.SetVolume(voice_, volume_);
    device.SetPitch(voice_, pitch_);
    device.SetLoop(voice_, loop_);
    return voice_;
}

void AudioSource::ReleaseVoice() {
    // After an output change the same number may belong to another source's voice, so it is
    // destroyed only on the output that made it.
    if (voice_ != 0 && deviceSerial_ == AudioDevice::Current().serial())
        AudioDevice::Current().DestroyVoice(voice_);
    voice_ = 0;
    deviceSerial_ = 0;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    clipName_ = clip_ ? clip_->name() : std::string();
    if (AudioDevice::Voice v = EnsureVoice()) AudioDevice::Current().SetClip(v, clip_);
}

void AudioSource::SetClip(const std::string& name) {
    SetClip(name.empty() ? nullptr : AudioClip::Load(name));
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice::Voice v = EnsureVoice()) AudioDevice::Current().SetVolume(v, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (AudioDevice::Voice v = EnsureVoice()) AudioDevice::Current().SetPitch(v, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioDevice::Voice v = EnsureVoice()) AudioDevice::Current().SetLoop(v, loop_);
}

float AudioSource::time() {
    AudioDevice::Voice v = EnsureVoice();
    return v ? AudioDevice::Current().Position(v) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioDevice::Voice v = EnsureVoice()) AudioDevice::Current().SetPosition(v, seconds);
}

void AudioSource::Play() {
    if (!clip_) return;
    if (AudioDevice::Voice v = EnsureVoice()) AudioDevice::Current().Play(v);
}

void AudioSource::Stop() {
    if (AudioDevice::Voice v = EnsureVoice()) AudioDevice::Current().Stop(v);
}

bool AudioSource::IsPlaying() {
    AudioDevice::Voice v = EnsureVoice();
    return v && AudioDevice::Current().IsPlaying(v);
}

void AudioSource::OnCreate() {
    // A clip already set by code wins over the name.
    if (!clip_ && !clipName_.empty()) SetClip(clipName_);
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

// A source on a hidden object falls silent, as it would with the object gone.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("clip", clipName_);
    v.Field("volume", volume_);
    v.Field("pitch", pitch_);
    v.Field("loop", loop_);
    v.Field("playOnStart", playOnStart);
    // The visitor works on the member directly and bypasses SetVolume, so the limit is applied
    // again here: 1.5 becomes 1.
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
}
