#pragma once
// What audio sources need of a sound output: voices that play a clip with a
// volume, pitch, loop flag and play position, and one listener volume over
// all of them. The running game reaches the output through
// `AudioDevice::Current()`; until the app installs a real one (or when there
// is no sound hardware) that is the silent null twin, so headless runs and
// tests behave the same as the window, minus the noise.
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class AudioDevice {
  public:
    using Voice = std::uint32_t; // 0 is no voice

    AudioDevice();
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The installed output, or the process-wide silent one.
    static AudioDevice& Current();
    // Makes `device` current (null returns to the silent one) and applies
    // the listener volume to it. Voices of the previous output are forgotten;
    // sources notice the change and make new ones.
    static void Install(std::unique_ptr<AudioDevice> device);

    // Identifies this output, so a voice made on an earlier one is never
    // used on a later one at the same address.
    std::uint64_t serial() const { return serial_; }
    virtual bool IsSilent() const = 0;

    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice voice) = 0;
    virtual void SetClip(Voice voice, AudioClipPtr clip) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void SetPitch(Voice voice, float pitch) = 0;
    virtual void SetLoop(Voice voice, bool loop) = 0;
    // Plays from the current play position; a voice that was playing (or had
    // reached its end) starts again from the beginning.
    virtual void Play(Voice voice) = 0;
    // Stops and rewinds.
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) = 0;
    // Play position in seconds of the clip.
    virtual float Position(Voice voice) = 0;
    virtual void SetPosition(Voice voice, float seconds) = 0;
    virtual void SetListenerVolume(float volume) = 0;

  private:
    std::uint64_t serial_;
};

// The silent output. It plays nothing but keeps what a real output would
// know: which clip each voice plays, from when, at what volume and pitch, so
// that "is it still playing" and the play position follow real time, and it
// records every play and volume change for tests.
class NullAudioDevice final : public AudioDevice {
  public:
    struct Played {
        Voice voice;
        std::string clip;
        float volume;
        float pitch;
        double realTime;
    };
    struct VolumeChange {
        Voice voice;
        float volume;
        double realTime;
    };

    bool IsSilent() const override { return true; }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void SetClip(Voice voice, AudioClipPtr clip) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPitch(Voice voice, float pitch) override;
    void SetLoop(Voice voice, bool loop) override;
    void Play(Voice voice) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) override;
    float Position(Voice voice) override;
    void SetPosition(Voice voice, float seconds) override;
    void SetListenerVolume(float volume) override { listenerVolume_ = volume; }

    float ListenerVolume() const { return listenerVolume_; }
    const std::vector<Played>& Plays() const { return plays_; }
    // How many times a clip of that name was started.
    int PlayCount(const std::string& clip) const;
    const std::vector<VolumeChange>& VolumeChanges() const { return volumeChanges_; }
    void ClearRecord();

  private:
    struct State {
        AudioClipPtr clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool playing = false;
        float startPosition = 0; // clip seconds at `since`
        double since = 0;        // real time the position was last set
    };
    static double Now();
    State* Find(Voice voice);
    // The position the voice has reached by now, without wrapping.
    float Advanced(const State& s) const;
    // Folds the time played so far into the position: wraps a loop, ends a
    // one-shot that ran out. Called before anything reads or changes a voice.
    void Settle(State& s);

    std::unordered_map<Voice, State> voices_;
    Voice nextVoice_ = 1;
    float listenerVolume_ = 1;
    std::vector<Played> plays_;
    std::vector<VolumeChange> volumeChanges_;
};
