/*
 * Checks WAV reading and writing, the clip cache, the shipped sounds, source playback and
 * vibration. The WAV tests assemble files byte by byte in a temporary folder, so a single header
 * value can be wrong while the rest is valid. The playback tests install a silent recording device
 * and step a TestWorld frame by frame, then compare positions and recorded plays with worked
 * times. The clip cache, log sink, installed device, listener volume and vibration state are
 * shared by the process, so a test that changes one puts it back before it ends.
 */
#include "TestWorld.h"

#include "platform/PlatformBehaviours.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Log.h"
#include "platform/input/Vibration.h"
#include "platform/window/sdl/GamepadRumble.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        // The test's name keeps tests apart. current_test_info() is null outside a running test,
        // so a TempDir has to be made inside a test body.
        path = fs::temp_directory_path() /
               ("kerf-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run left under the same name; removing a path that does not
        // exist is no error.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Binary mode keeps bytes that look like line ends unchanged. The temporary stream closes at the
// end of the statement, so the file is complete when this returns.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// WAV numbers are little-endian, so the lowest byte is written first: U32(1000) gives E8 03 00 00.
std::string U32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
std::string U16(std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// A plain 16-byte format chunk. The align value is the bytes in one frame, so mono 8-bit at 8000
// Hz has align 1 and 8000 bytes a second, while six 16-bit channels have align 12. The space in
// the id is needed, since chunk ids are four characters.
std::string FormatChunk(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                        std::uint16_t bits) {
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    return "fmt " + U32(16) + U16(format) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) +
           U16(bits);
}
// The size field counts the body without its pad byte: "abc" is stored with size 3 but takes 12
// bytes, made of id, size, three letters and one zero.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id + U32(static_cast<std::uint32_t>(body.size())) + body;
    if (body.size() % 2) c.push_back('\0');
    return c;
}
// The 4 counts the "WAVE" tag; the outer size leaves out "RIFF" and the size field itself.
std::string Riff(const std::string& chunks) {
    return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// One second of silence at a low rate: long enough to time, tiny to hold.
AudioClipPtr Tone(const std::string& name, float seconds = 1.0f, int rate = 1000) {
    // The vector zero-fills its samples. The default length and rate give 1000 of them, one per
    // millisecond.
    return std::make_shared<const AudioClip>(
        name, rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate)));
}

TEST(AudioClipWav, WrittenClipReadsBackSampleForSample) {
    TempDir dir;
    // Both ends of the 16-bit range are here to expose a sign or scaling error. The count is even,
    // so the same data makes 8 mono frames or 4 stereo ones.
    std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    for (int channels : {1, 2}) {
        AudioClip clip("round", 22050, channels, samples);
        const auto path = (dir.path / ("round" + std::to_string(channels) + ".wav")).string();
        std::string error;
        ASSERT_TRUE(clip.WriteWav(path, &error)) << error;
        // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the
        // data chunk's id and size. With 16 bytes of samples the file is 60 bytes long.
        EXPECT_EQ(fs::file_size(path), 44u + samples.size() * 2);
        auto back = AudioClip::LoadFile(path, "round", &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->sampleRate(), 22050);
        EXPECT_EQ(back->channels(), channels);
        EXPECT_EQ(back->samples(), samples);
        EXPECT_EQ(back->frameCount(), samples.size() / static_cast<std::size_t>(channels));
    }
}

TEST(AudioClipWav, ReadsEightBitAndSkipsUnknownOddChunks) {
    TempDir dir;
    const auto path = dir.path / "odd.wav";
    // An odd-sized chunk before the samples is padded; a reader that ignores
    // the pad byte reads the samples one byte off.
    const std::string pcm8{static_cast<char>(128), static_cast<char>(255), static_cast<char>(0)};
    WriteBytes(path, Riff(FormatChunk(1, 1, 8000, 8) + Chunk("LIST", "abc") + Chunk("data", pcm8)));
    std::string error;
    auto clip = AudioClip::LoadFile(path.string(), "odd", &error);
    ASSERT_TRUE(clip) << error;
    // Eight-bit WAV samples are unsigned around 128, so the reader subtracts 128 and scales by
    // 256: 128 becomes 0, 255 becomes 32512 and 0 becomes -32768.
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{0, 127 << 8, -128 << 8}));
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000.0f);
}

TEST(AudioClipWav, RejectsFilesItCannotPlay) {
    TempDir dir;
    const std::string data = Chunk("data", std::string(8, '\0'));
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Apart from the text file, each case departs from a playable file in one respect. The
    // wrong-order case holds valid chunks, and the cut-short one promises 1000 bytes but carries
    // two.
    const Case cases[] = {
        {"not a RIFF file", "hello, this is text"},
        {"float samples", Riff(FormatChunk(3, 1, 8000, 32) + data)},
        {"24-bit samples", Riff(FormatChunk(1, 1, 8000, 24) + data)},
        {"six channels", Riff(FormatChunk(1, 6, 8000, 16) + data)},
        {"samples before format", Riff(data + FormatChunk(1, 1, 8000, 16))},
        {"no samples", Riff(FormatChunk(1, 1, 8000, 16))},
        {"cut short", Riff(FormatChunk(1, 1, 8000, 16) + "data" + U32(1000) + "xx")},
    };
    for (const Case& c : cases) {
        const auto path = dir.path / "bad.wav";
        // Opening for writing truncates, so no bytes of the previous case remain in the reused
        // file.
        WriteBytes(path, c.bytes);
        std::string error;
        EXPECT_FALSE(AudioClip::LoadFile(path.string(), "bad", &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    EXPECT_FALSE(AudioClip::LoadFile((dir.path / "absent.wav").string(), "absent", &error));
    EXPECT_FALSE(error.empty());
}

TEST(AudioClipCache, LoadsByNameOnceAndReportsAMissingSoundOnce) {
    TempDir dir;
    fs::create_directories(dir.path / "sounds");
    ASSERT_TRUE(Tone("Knock", 0.01f)->WriteWav((dir.path / "sounds" / "Knock.wav").string()));
    Engine engine{EngineOptions{.contentRoot = dir.path}};
    // Clips cached by earlier tests would otherwise answer for names that should come from this
    // folder.
    AudioClip::ClearCache();
    int warnings = 0;
    // Counts warnings and ignores other levels. The sink refers to a local variable, so it has to
    // be taken out before the test returns.
    Log::SetSink([&](const char* level, const std::string&) { warnings += std::string(level) == "warning"; });

    auto first = AudioClip::Load("Knock");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Knock");
    // Compares pointers: the second load must hand out the same clip object, not an equal copy.
    EXPECT_EQ(AudioClip::Load("Knock"), first);
    EXPECT_FALSE(AudioClip::Load("Nothing"));
    EXPECT_FALSE(AudioClip::Load("Nothing"));
    EXPECT_FALSE(AudioClip::Load("../sounds/Knock"));
    // Three failed loads give two warnings: one for "Nothing", whose repeat stays quiet, and one
    // for the path, which is refused although a file lies there.
    EXPECT_EQ(warnings, 2);

    Log::SetSink({});
    AudioClip::ClearCache();
}

// The sounds the game ships: each loads, is short and small, neither silent
// nor clipping, a one-shot starts and ends quietly (no click) and a loop's
// end runs into its start with no jump bigger than the sound makes itself.
TEST(ShippedSounds, EveryGameSoundIsPlayable) {
    struct Case {
        const char* name;
        bool loops;
    };
    AudioClip::ClearCache();
    for (const Case& c : {Case{"Hit", false}, Case{"HoleDrop", false}, Case{"Finish", false},
                          Case{"Saw", true}, Case{"SawIdle", true}, Case{"PickUp", false}}) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::Load(c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_LT(clip->length(), 1.5f);
        EXPECT_LT(fs::file_size(AudioClip::PathFor(c.name)), 100u * 1024u);
        const auto& s = clip->samples();
        int peak = 0, largestStep = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Working in int matters for -32768, whose absolute value does not fit in 16 bits. It
            // counts as 32768 and so fails the clipping check below.
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            if (i > 0) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_GT(peak, 32768 / 8) << "louder than -18 dBFS";
        EXPECT_LT(peak, 32767) << "not clipped";
        if (c.loops) {
            // When a loop wraps, the last sample is followed by the first, so that step is held to
            // the largest step found inside the clip.
            EXPECT_LE(std::abs(s.back() - s.front()), largestStep);
        } else {
            // 330 is about one percent of full scale, roughly -40 dBFS.
            EXPECT_LT(std::abs(s.front()), 330);
            EXPECT_LT(std::abs(s.back()), 330);
        }
    }
    AudioClip::ClearCache();
}

// Every test plays into its own silent output and gives the shared one back.
struct SilentOutput : ::testing::Test {
    TestWorld t;
    NullAudioDevice* device = nullptr;
    SilentOutput() {
        auto d = std::make_unique<NullAudioDevice>();
        // Ownership passes to AudioDevice on the next line, so the raw pointer for inspecting the
        // records has to be taken first.
        device = d.get();
        AudioDevice::Install(std::move(d));
    }
    ~SilentOutput() override {
        // The listener volume outlives any device, so a test that muted it would leave the next
        // one muted.
        AudioListener::SetVolume(1);
        AudioDevice::Install(nullptr);
    }
    AudioSource& NewSource(AudioClipPtr clip) {
        auto& s = t.world().CreateObject("source").Add<AudioSource>();
        s.SetClip(std::move(clip));
        return s;
    }
    // Converts to frames at 60 a second and rounds, so that float error cannot drop a frame: 0.9 s
    // is 54 frames.
    void Seconds(float s) { t.Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(SilentOutput, AOneShotPlaysForItsLengthOverItsPitch) {
    struct Case {
        float pitch;
        float stillPlayingAt;
        float doneBy;
    };
    for (const Case& c : {Case{1.0f, 0.9f, 1.1f}, Case{2.0f, 0.4f, 0.6f}, Case{0.5f, 1.9f, 2.1f}}) {
        auto& s = NewSource(Tone("Tone"));
        s.SetPitch(c.pitch);
        s.Play();
        Seconds(c.stillPlayingAt);
        EXPECT_TRUE(s.IsPlaying()) << "pitch " << c.pitch;
        // Position advances by elapsed time times pitch: 0.4 s at pitch 2 is 0.8 s into the clip.
        // The tolerance is a little more than one frame, about 0.017 s.
        EXPECT_NEAR(s.time(), c.stillPlayingAt * c.pitch, 0.02f) << "pitch " << c.pitch;
        Seconds(c.doneBy - c.stillPlayingAt);
        EXPECT_FALSE(s.IsPlaying()) << "pitch " << c.pitch;
        EXPECT_FLOAT_EQ(s.time(), 0.0f) << "a finished sound rests at its start";
    }
}

TEST_F(SilentOutput, ALoopWrapsAndPlaysUntilStopped) {
    auto& s = NewSource(Tone("Hum"));
    s.SetLoop(true);
    s.Play();
    Seconds(2.5f);
    EXPECT_TRUE(s.IsPlaying());
    // 2.5 s through a one-second clip is two full rounds and half of a third.
    EXPECT_NEAR(s.time(), 0.5f, 0.02f);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
}

TEST_F(SilentOutput, PlayRestartsAPlayingSoundAndHonoursASetPosition) {
    auto& s = NewSource(Tone("Tone"));
    s.Play();
    Seconds(0.5f);
    s.Play();
    // No frame has passed since the second Play, so the position must be back at 0 rather than at
    // 0.5.
    EXPECT_NEAR(s.time(), 0.0f, 1e-4f);
    s.Stop();
    s.SetTime(0.75f);
    s.Play();
    Seconds(0.2f);
    EXPECT_NEAR(s.time(), 0.95f, 0.02f);
    // A pitch change mid-way keeps what was played so far.
    s.Stop();
    s.Play();
    Seconds(0.5f);
    s.SetPitch(2.0f);
    Seconds(0.1f);
    // 0.5 s at pitch 1 plus 0.1 s at pitch 2 makes 0.7. Applying the new pitch to the whole 0.6 s
    // would give 1.2, past the end of the clip.
    EXPECT_NEAR(s.time(), 0.7f, 0.02f);
}

TEST_F(SilentOutput, RecordsEveryPlayWithItsVolumeAndPitch) {
    auto& a = NewSource(Tone("A"));
    auto& b = NewSource(Tone("B"));
    a.SetVolume(0.5f);
    b.SetPitch(1.5f);
    a.Play();
    // Lets the clock move on, so that the first two records get different times.
    Seconds(0.1f);
    b.Play();
    a.Play();
    ASSERT_EQ(device->Plays().size(), 3u);
    EXPECT_EQ(device->PlayCount("A"), 2);
    EXPECT_EQ(device->PlayCount("B"), 1);
    EXPECT_EQ(device->Plays()[0].clip, "A");
    EXPECT_FLOAT_EQ(device->Plays()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(device->Plays()[1].pitch, 1.5f);
    EXPECT_GT(device->Plays()[1].realTime, device->Plays()[0].realTime);
}

TEST_F(SilentOutput, VolumeIsLimitedAndACliplessSourceStaysQuiet) {
    auto& s = NewSource(nullptr);
    for (auto [set, want] : {std::pair{1.5f, 1.0f}, {-0.25f, 0.0f}, {0.3f, 0.3f}}) {
        s.SetVolume(set);
        EXPECT_FLOAT_EQ(s.volume(), want);
        // The output must receive the limited value, not the one passed in, even while the source
        // has no clip.
        EXPECT_FLOAT_EQ(device->VolumeChanges().back().volume, want);
    }
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(device->Plays().empty());
}

TEST_F(SilentOutput, ListenerVolumeReachesTheOutputAndOutlivesIt) {
    AudioListener::SetVolume(0);
    EXPECT_FLOAT_EQ(device->ListenerVolume(), 0.0f);
    AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(0);

    auto& s = NewSource(Tone("Tone"));
    s.SetVolume(0.4f);
    s.SetLoop(true);
    auto next = std::make_unique<NullAudioDevice>();
    NullAudioDevice* second = next.get();
    AudioDevice::Install(std::move(next));
    // The fixture's pointer follows the installed output, since later plays are recorded there.
    device = second;
    EXPECT_FLOAT_EQ(second->ListenerVolume(), 0.0f) << "a new output starts muted when the player muted";

    // The source carries its settings over to the new output.
    s.Play();
    ASSERT_EQ(second->Plays().size(), 1u);
    EXPECT_FLOAT_EQ(second->Plays()[0].volume, 0.4f);
    // Three seconds outlast the one-second clip, so still playing proves that the loop setting was
    // carried over too.
    Seconds(3);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SilentOutput, ContentSetsClipAndPlayOnStart) {
    RegisterPlatformBehaviours();
    // Puts the clip in the cache under its name, so the scene's "clip" field finds it without a
    // sound file.
    AudioClip::Add(Tone("FromContent"));
    t.engine.content().AddScene("s", nlohmann::json::parse(R"({"objects": [
        {"name": "speaker", "behaviours": [
            {"type": "AudioSource", "fields": {"clip": "FromContent", "volume": 0.25, "pitch": 1.2,
                                               "loop": true, "playOnStart": true}}
        ]}]})"));
    ASSERT_TRUE(t.world().LoadSceneNow("s").empty());
    // Gives the source a frame in which to start by itself; nothing here calls Play.
    t.Frames(1);
    auto* s = t.world().FindByName("speaker")->Get<AudioSource>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->clip()->name(), "FromContent");
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
    EXPECT_FLOAT_EQ(s->pitch(), 1.2f);
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(device->PlayCount("FromContent"), 1);
    AudioClip::ClearCache();
}

// Vibration through a gamepad, on a machine with none: every call is
// harmless, pulses are still recorded, and once the rumble is gone the
// vibration service no longer calls into it.
TEST(GamepadRumbleWithoutController, StaysANoOpAndUninstallsItself) {
    Vibration::ResetRecord();
    {
        // The returned object's lifetime is the installation: it ends with this block, so the
        // calls after the block run without a rumble.
        auto rumble = GamepadRumble::Install();
        ASSERT_TRUE(rumble);
        EXPECT_FALSE(rumble->HasController());
        Vibration::Vibrate(40);
        Vibration::VibratePattern({0, 30, 50, 30}, -1);
        Vibration::Cancel();
    }
    Vibration::Vibrate(100);
    Vibration::Cancel();
    // In the pattern, 0 and 50 are pauses, so it adds two pulses of 30 between the single 40 and
    // the later 100.
    EXPECT_EQ(Vibration::Pulses(), (std::vector<int>{40, 30, 30, 100}));
    EXPECT_EQ(Vibration::CancelCount(), 2);
    Vibration::ResetRecord();
}

// A pattern is pauses and pulses in turn; a backend that keeps time gets
// each pulse at its moment, one that cannot gets a single buzz over the span.
TEST(VibrationPattern, PulsesKeepTheirTimes) {
    using Pulse = Vibration::Pulse;
    const std::vector<int> cut{0, 40, 35, 40, 35, 40, 35, 40};
    // Each start is the sum of everything before it: 0, then 0 + 40 + 35 = 75, then 150 and 225.
    const std::vector<Pulse> expected{{0, 40}, {75, 40}, {150, 40}, {225, 40}};
    EXPECT_EQ(Vibration::Timeline(cut), expected);
    EXPECT_EQ(Vibration::Timeline({100, 20}), (std::vector<Pulse>{{100, 20}}));
    EXPECT_TRUE(Vibration::Timeline({50}).empty()) << "a pause alone buzzes nothing";

    std::vector<Pulse> played;
    std::vector<int> buzzed;
    Vibration::SetBackend(
        {[&](int ms) { buzzed.push_back(ms); }, [&](const std::vector<Pulse>& p) { played = p; }, {}});
    Vibration::VibratePattern(cut, -1);
    EXPECT_EQ(played, expected);
    EXPECT_TRUE(buzzed.empty()) << "not summed into one long rumble";
    Vibration::SetBackend({[&](int ms) { buzzed.push_back(ms); }, {}, {}});
    Vibration::VibratePattern(cut, -1);
    // Without a timed callback the backend gets one buzz from the start to the end of the last
    // pulse: 225 + 40 = 265.
    EXPECT_EQ(buzzed, (std::vector<int>{265}));
    // The callbacks refer to local vectors, so the backend must go before those do.
    Vibration::SetBackend({});
    Vibration::ResetRecord();
}

} // namespace
