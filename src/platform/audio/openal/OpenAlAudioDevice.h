#pragma once
// The sound hardware through OpenAL Soft. One AL buffer per clip (made on
// first use and kept, as clips are few and small), one AL source per voice.
// The AL handles stay inside the .cpp so nothing else sees the library.
#include "platform/audio/AudioDevice.h"

#include <memory>

class OpenAlAudioDevice final : public AudioDevice {
  public:
    // Null when no output device or context can be had; `why` says which.
    static std::unique_ptr<OpenAlAudioDevice> Open(std::string& why);
    // The sound hardware, or, when none can be opened, the silent twin (the
    // reason is logged once).
    static std::unique_ptr<AudioDevice> OpenOrSilent();
    ~OpenAlAudioDevice() override;

    bool IsSilent() const override { return false; }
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
    void SetListenerVolume(float volume) override;

  private:
    struct Impl;
    explicit OpenAlAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
