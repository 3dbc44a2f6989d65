/*
 * Turns WAV bytes into 16-bit sample clips, keeps them by name and writes them back out. Load
 * checks the name, builds a path under the content root and has LoadFile walk the file's chunks:
 * the format chunk is validated first, then the sample chunk is decoded according to it. Both
 * successes and failures land in one process-wide cache, which Add and ClearCache also change.
 * Nothing here locks that cache, so calls that touch it must not overlap across threads.
 */
#include "platform/audio/AudioClip.h"

#include "platform/content/ContentLocator.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace {
// Null entries remember names that failed, so a missing sound is reported
// once and not looked for on every play.
std::unordered_map<std::string, AudioClipPtr>& Cache() {
    static std::unordered_map<std::string, AudioClipPtr> cache;
    return cache;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian; building them byte by byte works at any alignment and on any
// host. The bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t ReadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ReadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

struct WavFormat {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
};

// Returns false so that a bool function can report and leave in one statement; callers may pass a
// null error.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool ReadFormat(const unsigned char* p, std::uint32_t size, WavFormat& fmt, std::string* error) {
    // The fields read below end at byte 16. The sub-format needs 26, so a shorter extensible chunk
    // keeps its extensible code and is refused as not PCM.
    if (size < 16) return Fail(error, "format chunk too short");
    fmt.format = ReadU16(p);
    fmt.channels = ReadU16(p + 2);
    fmt.sampleRate = ReadU32(p + 4);
    fmt.bitsPerSample = ReadU16(p + 14);
    // The extensible header carries the real format in its sub-format GUID,
    // whose first two bytes are the plain format code.
    if (fmt.format == kFormatExtensible && size >= 26) fmt.format = ReadU16(p + 24);
    if (fmt.format != kFormatPcm) return Fail(error, "not PCM");
    if (fmt.channels < 1 || fmt.channels > 2) return Fail(error, "only mono and stereo are read");
    if (fmt.sampleRate == 0) return Fail(error, "no sample rate");
    if (fmt.bitsPerSample != 8 && fmt.bitsPerSample != 16)
        return Fail(error, "only 8 and 16 bit samples are read");
    return true;
}

std::vector<std::int16_t> DecodeSamples(const unsigned char* p, std::uint32_t size, int bits) {
    std::vector<std::int16_t> samples;
    if (bits == 16) {
        // Halving rounds down, so an odd last byte is dropped and never read past.
        samples.resize(size / 2);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(ReadU16(p + 2 * i));
    } else {
        // 8-bit WAV samples are unsigned around 128.
        samples.resize(size);
        // Stretches 8 bits over the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (std::size_t i = 0; i < size; ++i)
            samples[i] = static_cast<std::int16_t>((p[i] - 128) << 8);
    }
    return samples;
}

std::string ContentRoot() {
    if (Engine::HasCurrent()) {
        const auto& root = Engine::Current().content().root();
        if (!root.empty()) return root.string();
    }
    return ContentLocator::Default().string();
}
} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

std::string AudioClip::PathFor(const std::string& name) {
    return ContentRoot() + "/sounds/" + name + ".wav";
}

AudioClipPtr AudioClip::Load(const std::string& name) {
    auto& cache = Cache();
    // The key is the name alone, not the content root, so after a change of root old entries are
    // still returned until ClearCache.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    AudioClipPtr clip;
    std::string error;
    if (!ContentLibrary::IsLoadableName(name))
        error = "not a sound name";
    else
        clip = LoadFile(PathFor(name), name, &error);
    if (!clip) Log::Warning("Sound \"" + name + "\" not loaded: " + error);
    cache.emplace(name, clip);
    return clip;
}

void AudioClip::Add(AudioClipPtr clip) {
    // Assignment replaces an existing entry, including a remembered failure. The name is still
    // readable as the key because std::move only casts; the pointer is moved afterwards.
    if (clip) Cache()[clip->name()] = std::move(clip);
}

// Remembered failures go too, so those names are tried again. Clips still held elsewhere stay
// alive through their shared pointers.
void AudioClip::ClearCache() {
    Cache().clear();
}

AudioClipPtr AudioClip::LoadFile(const std::string& path, const std::string& name, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open " + path);
        return nullptr;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        Fail(error, path + " is not a WAV file");
        return nullptr;
    }
    WavFormat fmt;
    bool haveFormat = false;
    // Each chunk is a 4-byte tag, a 4-byte size and a body; unknown tags are skipped. A 5-byte
    // body advances 8 + 5 + 1 = 14 bytes.
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint32_t chunkSize = ReadU32(data + at + 4);
        const unsigned char* body = data + at + 8;
        // The loop condition keeps this subtraction from going below zero, and every body read
        // after it lies inside the file.
        if (chunkSize > size - at - 8) {
            Fail(error, path + " is cut short");
            return nullptr;
        }
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            if (!ReadFormat(body, chunkSize, fmt, error)) return nullptr;
            haveFormat = true;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            if (!haveFormat) {
                Fail(error, path + " has its samples before its format");
                return nullptr;
            }
            // The first sample chunk ends the walk; an empty one still gives a clip, with no
            // samples.
            return std::make_shared<const AudioClip>(name, static_cast<int>(fmt.sampleRate), fmt.channels,
                                                     DecodeSamples(body, chunkSize, fmt.bitsPerSample));
        }
        // Chunks are padded to an even length.
        at += 8 + chunkSize + (chunkSize & 1);
    }
    Fail(error, path + " has no samples");
    return nullptr;
}

bool AudioClip::WriteWav(const std::string& path, std::string* error) const {
    // Samples are always written as 16 bits, even when the clip came from an 8-bit file.
    const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    const auto channels = static_cast<std::uint16_t>(channels_);
    const auto rate = static_cast<std::uint32_t>(sampleRate_);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (std::int16_t s : samples_)
        PutU16(out, static_cast<std::uint16_t>(s));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Fail(error, "cannot write " + path);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) return Fail(error, "cannot write " + path);
    return true;
}
