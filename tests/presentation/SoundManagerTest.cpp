/*
 * Drives the game's sound rules against a silent audio device that records plays and volume
 * changes, and checks that record together with the state of the sources. The fixture installs the
 * device, makes frame and physics step equally long, and builds a manager whose sources follow the
 * order of the sound kinds. Tests then either set the game clock by hand, for rules about gaps
 * between sounds, or run frames, for the saw's swell, hold and fade. The manager's last swipe
 * time, saw mode and hold time are kept per world beside the manager, so they can be read without
 * one.
 */
#include "presentation/SoundManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Sound = SoundManager::Sound;

// The samples are all zero, since just name, length and position matter. At 1000 samples a second
// the length is easy to read: 0.5 s gives 500 samples.
AudioClipPtr Clip(const std::string& name, float seconds = 1.0f) {
    constexpr int kRate = 1000;
    return std::make_shared<const AudioClip>(
        name, kRate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate)));
}

// The order must match the values of Sound, because the manager picks a source by that number:
// HoleDrop is 1, Finish 2, Saw 3, SawIdle 4 and PickUp 5. The tests use the same numbers with
// Source().
const char* const kSourceClips[] = {"Hit", "HoleDrop", "Finish", "Saw", "SawIdle", "PickUp"};

// A headless engine whose frames are exactly one physics step long, so the
// silent output's real-time stamps count physics steps.
struct SoundRules : ::testing::Test {
    static constexpr float kStep = 0.02f;
    Engine engine{EngineOptions{.contentRoot = "", .seed = 3, .headlessFrameTime = kStep}};
    // A borrowed pointer. Install takes ownership of the device, so this one is good until the
    // destructor installs null.
    NullAudioDevice* device = nullptr;
    SoundManager* manager = nullptr;

    SoundRules() {
        auto d = std::make_unique<NullAudioDevice>();
        device = d.get();
        AudioDevice::Install(std::move(d));
        // With the frame time equal to this, one frame runs one physics step at time scale 1, and
        // two frames are needed for a step at time scale 0.5.
        engine.time().fixedDeltaTime = kStep;
    }
    ~SoundRules() override {
        // The world goes first, so sources are torn down while their device is still installed.
        // The shared sound state is then put back to its starting values, the ones the test
        // without a manager expects.
        engine.world().Clear();
        SoundManager::Of(engine.world()).instance = nullptr;
        SoundManager::Of(engine.world()).lastSwipe = 0;
        SoundManager::Of(engine.world()).loopedTime = 0.25f;
        SoundManager::Of(engine.world()).sliceSourceLooped = true;
        AudioDevice::Install(nullptr);
    }

    // A manager with `count` sources, source i playing the clip named after Sound i.
    SoundManager& MakeManager(int count = 6) {
        // The sources are children of the manager's object, so they stay with it when it outlives
        // a scene. They are listed after the manager is added, so it must cope with an empty list
        // at first.
        World& world = engine.world();
        GameObject& root = world.CreateObject("Sound Manager");
        manager = &root.Add<SoundManager>();
        for (int i = 0; i < count; ++i) {
            auto& source =
                world.CreateObject(std::string("Source ") + kSourceClips[i], &root).Add<AudioSource>();
            source.SetClip(Clip(kSourceClips[i]));
            manager->sources.emplace_back(&source);
        }
        return *manager;
    }
    // No range check: MakeManager must have run with a count above i.
    AudioSource& Source(int i) { return *manager->sources[static_cast<std::size_t>(i)]; }
    // Moves the clock without running a frame, which allows gaps of a few milliseconds, far
    // shorter than a 0.02 s step.
    void SetGameTime(double t) { engine.time().gameTime = t; }

    // Volume changes of the saw source since the record was cleared.
    std::vector<NullAudioDevice::VolumeChange> SawVolumes() const {
        // Writes that repeat the previous volume are dropped, so each entry is a real step. The
        // record is not filtered by source, so this holds for the saw only while no other source
        // changes its volume.
        std::vector<NullAudioDevice::VolumeChange> out;
        for (const auto& c : device->VolumeChanges())
            if (out.empty() || std::abs(out.back().volume - c.volume) > 1e-6f) out.push_back(c);
        return out;
    }
};

TEST_F(SoundRules, HitsCloseAfterASwipeOrAnotherHitAreSilent) {
    MakeManager();
    struct Step {
        double time;
        bool swipe; // else a hit
        bool heard;
    };
    // The limit lies between 22 and 26 ms. The hit at 10.030 is 30 ms after the swipe and sounds.
    // The one at 10.040 comes 10 ms later and is silent, and it does not move the mark: 10.056 is
    // heard at 26 ms after 10.030, although just 16 ms after the silent hit. The swipe at 10.070
    // then silences 10.092 but not 10.096.
    const Step steps[] = {
        {10.000, true, false}, {10.020, false, false}, {10.030, false, true},  {10.040, false, false},
        {10.056, false, true}, {10.070, true, false},  {10.092, false, false}, {10.096, false, true},
    };
    int heard = 0;
    for (const Step& s : steps) {
        SetGameTime(s.time);
        if (s.swipe) {
            SoundManager::OnSwipe(engine.world());
            EXPECT_FLOAT_EQ(SoundManager::Of(engine.world()).lastSwipe, static_cast<float>(s.time));
            continue;
        }
        SoundManager::PlaySound(engine.world(), Sound::Hit);
        heard += s.heard;
        EXPECT_EQ(device->PlayCount("Hit"), heard) << "hit at " << s.time;
        // A heard hit writes its time into the same field as a swipe, so one comparison covers
        // both rules.
        if (s.heard) {
            EXPECT_FLOAT_EQ(SoundManager::Of(engine.world()).lastSwipe, static_cast<float>(s.time));
        }
    }
}

TEST_F(SoundRules, EachHoleDropRestartsHigherUntilTheNextLevelResetsIt) {
    MakeManager();
    for (int drop = 0; drop < 5; ++drop) {
        // Three frames move the source 0.06 s into the clip, so a position of 0 after the next
        // drop proves a restart.
        engine.RunFrames(3);
        SoundManager::PlaySound(engine.world(), Sound::HoleDrop);
        const auto& played = device->Plays().back();
        EXPECT_EQ(played.clip, "HoleDrop");
        EXPECT_NEAR(played.pitch, 1.0f + 0.01f * drop, 1e-5f)
            << "the drop sounds at the pitch before the raise";
        EXPECT_NEAR(Source(1).time(), 0.0f, 1e-5f) << "each drop starts from the top";
    }
    // Five drops sounded at 1.00 to 1.04, and the raise after the last one is already waiting for
    // the next drop.
    EXPECT_NEAR(Source(1).pitch(), 1.05f, 1e-5f);
    SoundManager::ResetHolePitch(engine.world());
    EXPECT_FLOAT_EQ(Source(1).pitch(), 1.0f);
    SoundManager::PlaySound(engine.world(), Sound::HoleDrop);
    EXPECT_FLOAT_EQ(device->Plays().back().pitch, 1.0f);
}

TEST_F(SoundRules, ALoopedSawSwellsHoldsInRealTimeAndFades) {
    struct Case {
        float timeScale;
        int framesPerStep;
    };
    // At half speed a frame advances game time by 0.01 s, so a physics step comes every second
    // frame and the swell takes twice as long in real time. The hold should not stretch.
    for (const Case& c : {Case{1.0f, 1}, Case{0.5f, 2}}) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale);
        // The second pass reuses the manager. Changing the saw again is what brings the volume
        // back to 0 for it.
        if (!manager) MakeManager();
        engine.time().timeScale = c.timeScale;
        SoundManager::ChangeSawSound(engine.world(), Clip("Buzz"), true, 0.25f);
        EXPECT_TRUE(Source(3).IsPlaying()) << "a looped saw runs all the time";
        EXPECT_TRUE(Source(3).loop());
        EXPECT_FLOAT_EQ(Source(3).volume(), 0.0f);
        // Changing the saw starts the looped clip and sets its volume. Clearing afterwards keeps
        // both out of the record, which is why the play count at the end is 0.
        device->ClearRecord();

        SoundManager::PlaySound(engine.world(), Sound::Saw);
        // Enough for the slow case too: about 10 frames of swell, 13 of hold and 20 of fade make
        // 43.
        engine.RunFrames(60);
        const auto v = SawVolumes();
        // 0.2 per step up to 1, ten steps of 0.1 down to 0.
        const float want[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.9f, 0.8f, 0.7f,
                              0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f};
        // The count is asserted, not just expected, because the checks below index v up to the
        // fade.
        ASSERT_EQ(v.size(), std::size(want));
        for (std::size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i].volume, want[i], 1e-4f) << "change " << i;
        const double step = kStep * c.framesPerStep;
        for (std::size_t i = 1; i < 5; ++i)
            EXPECT_NEAR(v[i].realTime - v[i - 1].realTime, step, 1e-6);
        // The first fade step comes with the end of the hold, in a frame; the
        // rest follow physics steps.
        for (std::size_t i = 7; i < v.size(); ++i)
            EXPECT_NEAR(v[i].realTime - v[i - 1].realTime, step, 1e-6);
        // The swell lasts at least 0.1 s of game time, then the hold 0.25 s
        // of real time, whatever the time scale.
        const double swellEnd = v[0].realTime + 5 * step;
        // Full volume is reached four steps after the first change, and the swell ends one step
        // later, so its end is counted as five steps. The hold is noticed to be over on a frame,
        // which can come up to one frame late, hence the tolerance of kStep.
        EXPECT_NEAR(v[5].realTime - swellEnd, 0.25, kStep + 1e-6);
        EXPECT_TRUE(Source(3).IsPlaying());
        EXPECT_EQ(device->PlayCount("Buzz"), 0) << "only the volume moves";
    }
}

TEST_F(SoundRules, ANewCutRestartsTheSwellFromTheCurrentVolume) {
    MakeManager();
    SoundManager::ChangeSawSound(engine.world(), Clip("Buzz"), true, 0.1f);
    SoundManager::PlaySound(engine.world(), Sound::Saw);
    // Into the fade: swell 5 steps, hold 0.1 s, then a few fade steps.
    engine.RunFrames(5 + 5 + 3);
    // The two asserts make sure the frames above really landed inside the fade; at either end the
    // restart would prove nothing.
    const float fading = Source(3).volume();
    ASSERT_GT(fading, 0.0f);
    ASSERT_LT(fading, 1.0f);
    device->ClearRecord();
    // The first swell step is taken inside the call, before any frame runs. It adds 0.2 to the
    // current volume instead of starting at 0, and is capped at 1.
    SoundManager::PlaySound(engine.world(), Sound::Saw);
    EXPECT_NEAR(Source(3).volume(), std::min(1.0f, fading + 0.2f), 1e-4f);
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(Source(3).volume(), 1.0f) << "continuous cutting keeps the sound up";
}

TEST_F(SoundRules, AOneShotSawPlaysFromTheStartAtFullVolumeWithNoSequence) {
    MakeManager();
    SoundManager::ChangeSawSound(engine.world(), Clip("Snip", 0.5f), false, 0.3f);
    EXPECT_FALSE(SoundManager::Of(engine.world()).sliceSourceLooped);
    EXPECT_FLOAT_EQ(SoundManager::Of(engine.world()).loopedTime, 0.3f);
    EXPECT_FALSE(Source(3).IsPlaying());
    EXPECT_FALSE(Source(3).loop());
    device->ClearRecord();
    // Five frames are 0.1 s and the clip lasts 0.5 s, so the second cut arrives while the first
    // still plays and has to rewind it.
    for (int cut = 0; cut < 2; ++cut) {
        SoundManager::PlaySound(engine.world(), Sound::Saw);
        EXPECT_NEAR(Source(3).time(), 0.0f, 1e-5f);
        engine.RunFrames(5);
    }
    EXPECT_EQ(device->PlayCount("Snip"), 2);
    EXPECT_FLOAT_EQ(device->Plays().back().volume, 1.0f);
    // A looped saw would have left swell steps here. A one-shot is started at full volume and then
    // left alone.
    EXPECT_TRUE(device->VolumeChanges().empty());
}

TEST_F(SoundRules, ChangingTheSawStopsARunningSwell) {
    MakeManager();
    SoundManager::ChangeSawSound(engine.world(), Clip("Buzz"), true, 0.25f);
    SoundManager::PlaySound(engine.world(), Sound::Saw);
    engine.RunFrames(2);
    SoundManager::ChangeSawSound(engine.world(), Clip("Hum2"), true, 0.25f);
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(Source(3).volume(), 0.0f);
    EXPECT_EQ(Source(3).clip()->name(), "Hum2");
}

TEST_F(SoundRules, IdleSawStartsOnlyWhenSilentAndStopSoundStopsIt) {
    MakeManager();
    SoundManager::PlaySound(engine.world(), Sound::SawIdle);
    // Ten frames put the hum 0.2 s into its clip, so a position above 0.1 afterwards shows that
    // the second request did not rewind it.
    engine.RunFrames(10);
    SoundManager::PlaySound(engine.world(), Sound::SawIdle);
    EXPECT_EQ(device->PlayCount("SawIdle"), 1) << "a playing idle hum is left alone";
    EXPECT_GT(Source(4).time(), 0.1f);
    SoundManager::StopSound(engine.world(), Sound::SawIdle);
    EXPECT_FALSE(Source(4).IsPlaying());
    SoundManager::PlaySound(engine.world(), Sound::SawIdle);
    EXPECT_EQ(device->PlayCount("SawIdle"), 2);
    EXPECT_NEAR(Source(4).time(), 0.0f, 1e-5f);
}

TEST_F(SoundRules, FewerSourcesWrapWhereTheRulesSaySo) {
    MakeManager(3);
    struct Case {
        Sound sound;
        const char* plays; // null: nothing
    };
    // The order matters. HoleDrop starts source 1, and as no frame runs in between, that source is
    // still playing when SawIdle wraps onto it.
    const Case cases[] = {
        {Sound::Finish, "Finish"},     // 2 mod 3
        {Sound::HoleDrop, "HoleDrop"}, // 1 mod 3
        {Sound::SawIdle, "HoleDrop"},  // 4 mod 3 = 1, already playing: nothing new
        {Sound::PickUp, nullptr},      // source 5 is not there
    };
    for (const Case& c : cases) {
        device->ClearRecord();
        SoundManager::PlaySound(engine.world(), c.sound);
        if (c.plays && c.sound == Sound::SawIdle) {
            EXPECT_TRUE(device->Plays().empty());
        } else if (c.plays) {
            EXPECT_EQ(device->PlayCount(c.plays), 1) << static_cast<int>(c.sound);
        } else {
            EXPECT_TRUE(device->Plays().empty()) << static_cast<int>(c.sound);
        }
    }
    // Stopping wraps the index where playing PickUp did not, so this reaches the Finish source and
    // leaves HoleDrop running.
    SoundManager::StopSound(engine.world(), Sound::PickUp); // 5 mod 3 = 2
    EXPECT_FALSE(Source(2).IsPlaying());
    EXPECT_TRUE(Source(1).IsPlaying());
}

TEST_F(SoundRules, WithoutAManagerOrSourcesEverythingIsQuiet) {
    for (Sound s : {Sound::Hit, Sound::HoleDrop, Sound::Finish, Sound::Saw, Sound::SawIdle, Sound::PickUp}) {
        // Far from the last swipe time of 0, so a hit is quiet here for want of a manager and not
        // because it follows a swipe too closely.
        SetGameTime(100);
        SoundManager::PlaySound(engine.world(), s);
        SoundManager::StopSound(engine.world(), s);
    }
    SoundManager::ResetHolePitch(engine.world());
    SoundManager::ChangeSawSound(engine.world(), Clip("Buzz"), false, 1.0f);
    EXPECT_TRUE(SoundManager::Of(engine.world()).sliceSourceLooped) << "changing the saw needs the manager";
    EXPECT_FLOAT_EQ(SoundManager::Of(engine.world()).loopedTime, 0.25f);

    // A manager without sources is a separate case: taking an index modulo the source count would
    // divide by zero. The clock still stands at 100, so the hit is not dropped for its timing.
    MakeManager(0);
    SoundManager::PlaySound(engine.world(), Sound::Hit);
    SoundManager::PlaySound(engine.world(), Sound::Saw);
    engine.RunFrames(5);
    EXPECT_TRUE(device->Plays().empty());
    EXPECT_FLOAT_EQ(SoundManager::Of(engine.world()).lastSwipe, 0.0f)
        << "a skipped hit leaves the swipe time alone";
}

TEST_F(SoundRules, TheFirstManagerStaysAndSurvivesSceneLoads) {
    SoundManager& first = MakeManager();
    GameObject& second = engine.world().CreateObject("Another Sound Manager");
    second.Add<SoundManager>();
    EXPECT_EQ(SoundManager::Of(engine.world()).instance, &first);
    // The handle turns false once its object is destroyed. The second manager goes during the next
    // frame and not inside Add, so a frame must run before the check.
    Ref<GameObject> copy(&second);
    engine.RunFrames(1);
    EXPECT_FALSE(copy) << "the copy removes itself";

    // The new scene holds no manager of its own, so the one found after loading must be the first,
    // carried over.
    engine.content().AddScene("Next", nlohmann::json::parse(R"({"objects": [{"name": "Floor"}]})"));
    ASSERT_TRUE(engine.world().LoadSceneNow("Next").empty());
    ASSERT_NE(engine.world().FindByName("Sound Manager"), nullptr);
    EXPECT_EQ(SoundManager::Of(engine.world()).instance, &first);
    SoundManager::PlaySound(engine.world(), Sound::Finish);
    EXPECT_EQ(device->PlayCount("Finish"), 1);

    // Destroying the manager must clear the shared pointer, or later sound calls would reach a
    // dead object.
    engine.world().DestroyImmediate(first.gameObject());
    EXPECT_EQ(SoundManager::Of(engine.world()).instance, nullptr);
}

} // namespace
