#pragma once
// A sound loaded from a WAV file under content/sounds, by name (without the
// ".wav"). Clips are shared and cached: loading the same name twice gives the
// same clip, so sources can swap clips freely without reading the disk again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    // 16-bit signed PCM, interleaved when there is more than one channel.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    // The cached clip `name`, loaded on first use; null (logged once per
    // name) when the file is missing or not a WAV this engine reads.
    static AudioClipPtr Load(const std::string& name);
    // Reads a WAV file at `path`; null with `error` set when it cannot.
    static AudioClipPtr LoadFile(const std::string& path, const std::string& name,
                                 std::string* error = nullptr);
    // Makes an in-memory clip loadable by its name (tests, generated sounds).
    static void Add(AudioClipPtr clip);
    // Forgets every cached clip (tests, and content reloads).
    static void ClearCache();
    // Where Load looks: <content>/sounds/<name>.wav of the running engine's
    // content folder, or of the built-in one when no engine runs.
    static std::string PathFor(const std::string& name);

    // Writes the clip as a 16-bit PCM WAV file; false with `error` set when
    // the file cannot be written.
    bool WriteWav(const std::string& path, std::string* error = nullptr) const;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    std::size_t frameCount() const {
        return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0;
    }
    float length() const {
        return sampleRate_ > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate_) : 0.0f;
    }

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};
