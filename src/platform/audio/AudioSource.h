#pragma once
// A sound emitter on a scene object: one clip at a time, with volume
// (0..1), pitch, loop flag and play position. Content names the clip; code
// may swap it. The source keeps its settings itself and hands them to the
// current audio output, so it survives an output change and reads the same
// with the silent output as with a real one.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Behaviour.h"

#include <string>

class AudioSource : public Behaviour {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Stops the source and sets its clip; the position returns to the start.
    void SetClip(AudioClipPtr clip);
    // The clip of that name under content/sounds (none when it is missing).
    void SetClip(const std::string& name);

    float volume() const { return volume_; }
    void SetVolume(float volume); // limited to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // Play position in seconds of the clip.
    float time();
    void SetTime(float seconds);

    // From the current position; a playing source starts over.
    void Play();
    // Stops and rewinds.
    void Stop();
    bool IsPlaying();

    bool playOnStart = false;

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

  private:
    // The voice on the current output, made (and given every setting) when
    // the output has changed since the last call.
    AudioDevice::Voice EnsureVoice();
    void ReleaseVoice();

    std::string clipName_;
    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    std::uint64_t deviceSerial_ = 0;
    AudioDevice::Voice voice_ = 0;
};
