/*
 * Holds the process-wide sound output and the silent one that stands in for it, which works out
 * playback from the clock. A playing voice stores a start position and the real time at which that
 * position was true; where it is now is derived from the two when asked. Settle folds the time
 * played back into that pair, so it has to run before pitch or loop changes and before the state
 * is read. Installing an output replaces the old one and hands the new one the listener volume.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace {
// Starts at 1, so the serial of 0 that a source begins with matches no output.
std::uint64_t gNextSerial = 1;

std::unique_ptr<AudioDevice>& Installed() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

AudioDevice& Silent() {
    static NullAudioDevice silent;
    return silent;
}
} // namespace

AudioDevice::AudioDevice() : serial_(gNextSerial++) {}

AudioDevice& AudioDevice::Current() {
    auto& installed = Installed();
    return installed ? *installed : Silent();
}

void AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
    Installed() = std::move(device);
    Current().SetListenerVolume(AudioListener::Volume());
}

// ---- NullAudioDevice ----

double NullAudioDevice::Now() {
    return Time::Now().realTime;
}

NullAudioDevice::State* NullAudioDevice::Find(Voice voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

AudioDevice::Voice NullAudioDevice::CreateVoice() {
    const Voice voice = nextVoice_++;
    voices_.emplace(voice, State{});
    return voice;
}

void NullAudioDevice::DestroyVoice(Voice voice) {
    voices_.erase(voice);
}

void NullAudioDevice::SetClip(Voice voice, AudioClipPtr clip) {
    if (State* s = Find(voice)) {
        s->clip = std::move(clip);
        s->playing = false;
        s->startPosition = 0;
    }
}

void NullAudioDevice::SetVolume(Voice voice, float volume) {
    if (State* s = Find(voice)) {
        s->volume = volume;
        volumeChanges_.push_back({voice, volume, Now()});
    }
}

void NullAudioDevice::SetPitch(Voice voice, float pitch) {
    if (State* s = Find(voice)) {
        // The position so far was reached at the old pitch.
        Settle(*s);
        s->pitch = pitch;
    }
}

void NullAudioDevice::SetLoop(Voice voice, bool loop) {
    if (State* s = Find(voice)) {
        Settle(*s);
        s->loop = loop;
    }
}

void NullAudioDevice::Play(Voice voice) {
    State* s = Find(voice);
    if (!s || !s->clip) return;
    Settle(*s);
    // Settle has just stopped a one-shot that ran out, so a voice still playing here is being
    // restarted; a stopped one goes on from its stored position.
    if (s->playing) s->startPosition = 0;
    s->playing = true;
    s->since = Now();
    plays_.push_back({voice, s->clip->name(), s->volume, s->pitch, s->since});
}

void NullAudioDevice::Stop(Voice voice) {
    if (State* s = Find(voice)) {
        s->playing = false;
        s->startPosition = 0;
    }
}

float NullAudioDevice::Advanced(const State& s) const {
    if (!s.playing) return s.startPosition;
    // A pitch below zero counts as zero, so the position stands still. From 1.0 s at pitch 2,
    // three seconds later gives 1.0 + 3 * 2 = 7.0, even past the clip's end.
    return s.startPosition + static_cast<float>(Now() - s.since) * std::max(s.pitch, 0.0f);
}

void NullAudioDevice::Settle(State& s) {
    if (!s.playing || !s.clip) return;
    const float length = s.clip->length();
    float at = Advanced(s);
    if (s.loop) {
        // In a 2 s clip, 2.5 s wraps to 0.5 s. A clip of no length is held at 0, as fmod by zero
        // gives NaN.
        at = length > 0 ? std::fmod(at, length) : 0;
    } else if (at >= length) {
        // A one-shot that reached its end stops and rests at its start,
        // as the hardware one does.
        s.playing = false;
        at = 0;
    }
    s.startPosition = at;
    s.since = Now();
}

bool NullAudioDevice::IsPlaying(Voice voice) {
    State* s = Find(voice);
    if (!s) return false;
    Settle(*s);
    return s->playing;
}

float NullAudioDevice::Position(Voice voice) {
    State* s = Find(voice);
    if (!s) return 0;
    Settle(*s);
    return s->startPosition;
}

void NullAudioDevice::SetPosition(Voice voice, float seconds) {
    if (State* s = Find(voice)) {
        const float length = s->clip ? s->clip->length() : 0;
        // Without a clip the length is 0, so the position becomes 0.
        s->startPosition = std::clamp(seconds, 0.0f, length);
        s->since = Now();
    }
}

int NullAudioDevice::PlayCount(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [&](const Played& p) { return p.clip == clip; }));
}

void NullAudioDevice::ClearRecord() {
    plays_.clear();
    volumeChanges_.clear();
}
