/*
 * Checks the sound and vibration toggles, the settings panel that shows and hides them, and a
 * component that plays clips by index. Toggles are followed from the stored value through their
 * creation step to the live service, the sprite and the value written back, and then through taps.
 * Panel tests count frames to tell its real-time fades from its hiding in game time. Objects are
 * built inactive and switched on once their fields are filled, because creation reads those
 * fields.
 */
#include "platform/PlatformBehaviours.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Vibration.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "presentation/AnimSound.h"
#include "presentation/PresentationBehaviours.h"
#include "presentation/SettingsButton.h"
#include "presentation/SoundToggleButton.h"
#include "presentation/VibrationToggleButton.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

// One fixture serves all the groups in this file; the aliases further down just give each group
// its own suite name.
struct SettingsFixture : ::testing::Test {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 5, .headlessFrameTime = 1.0f / 60.0f}};
    NullAudioDevice* device = nullptr;

    SettingsFixture() {
        auto d = std::make_unique<NullAudioDevice>();
        device = d.get();
        AudioDevice::Install(std::move(d));
    }
    // Listener volume and vibration are static and outlive the engine, so a test that turned them
    // off must switch them on again for the next one. The world is cleared while the audio device
    // is still installed.
    ~SettingsFixture() override {
        engine.world().Clear();
        AudioListener::SetVolume(1);
        Vibration::SetEnabled(true);
        AudioDevice::Install(nullptr);
    }
    World& world() { return engine.world(); }

    // A toggle as content makes it: on a button picture, fields first, then
    // the creation step.
    template <class T> T& MakeToggle(const std::string& key) {
        GameObject& o = world().CreateObject(key + " button");
        // An inactive object holds back the toggle's creation step. Adding the toggle to an active
        // one would run that step before the key and sprites are set, and it would look up the
        // wrong setting.
        o.SetActive(false);
        o.Add<Image>();
        o.Add<Button>();
        T& t = o.Add<T>();
        t.spriteOn = key + " on";
        t.spriteOff = key + " off";
        t.key = key;
        o.SetActive(true);
        return t;
    }
};

using Toggles = SettingsFixture;

// The object must have an Image, as the result of Get is used without a check.
std::string Shown(const SVToggleButton& t) {
    return t.gameObject().Get<Image>()->sprite;
}

// What a toggle's setting does to the rest of the game.
float ListenerOn() {
    return AudioListener::Volume();
}
// Gives the switch the same 1 or 0 as the listener volume, so both toggles can be checked in the
// same way.
float VibrationOn() {
    return Vibration::IsEnabled() ? 1.0f : 0.0f;
}

TEST_F(Toggles, AStoredSettingTakesEffectWhenTheToggleIsCreated) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    // A missing value counts as on, and so does any value tried here other than 0.
    for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{5, true}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // Each pass ends with both keys written, so without this the absent case would depend on
        // running first.
        Prefs::Of(engine.world()).DeleteAll();
        if (c.stored) {
            Prefs::Of(engine.world()).SetInt("sound", *c.stored);
            Prefs::Of(engine.world()).SetInt("vibration", *c.stored);
        }
        // Start from the opposite, so a toggle that does nothing shows up.
        AudioListener::SetVolume(c.on ? 0.0f : 1.0f);
        Vibration::SetEnabled(!c.on);

        auto& sound = MakeToggle<SoundToggleButton>("sound");
        auto& vibration = MakeToggle<VibrationToggleButton>("vibration");
        EXPECT_EQ(sound.state, c.on);
        EXPECT_EQ(vibration.state, c.on);
        EXPECT_FLOAT_EQ(ListenerOn(), c.on ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(device->ListenerVolume(), c.on ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(VibrationOn(), c.on ? 1.0f : 0.0f);
        EXPECT_EQ(Shown(sound), c.on ? "sound on" : "sound off");
        EXPECT_EQ(Shown(vibration), c.on ? "vibration on" : "vibration off");
        // The setting is written back as a plain 1 or 0 at creation: an absent key becomes 1, and
        // a stored 5 becomes 1 as well.
        EXPECT_EQ(Prefs::Of(engine.world()).GetInt("sound", -1), c.on ? 1 : 0);
        EXPECT_EQ(Prefs::Of(engine.world()).GetInt("vibration", -1), c.on ? 1 : 0);
        world().DestroyImmediate(sound.gameObject());
        world().DestroyImmediate(vibration.gameObject());
    }
}

TEST_F(Toggles, ATapFlipsTheSettingAndStoresItAtOnce) {
    auto& sound = MakeToggle<SoundToggleButton>("snd");
    auto& vibration = MakeToggle<VibrationToggleButton>("vib");
    // Nothing is stored under these keys, so both toggles start on and the first tap turns them
    // off. The click goes through the button, which also shows that the toggle has hooked itself
    // up.
    sound.gameObject().Get<Button>()->Click();
    vibration.gameObject().Get<Button>()->Click();
    EXPECT_FALSE(sound.state);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_FALSE(Vibration::IsEnabled());
    EXPECT_EQ(Prefs::Of(engine.world()).GetInt("snd", -1), 0);
    EXPECT_EQ(Prefs::Of(engine.world()).GetInt("vib", -1), 0);
    EXPECT_EQ(Shown(vibration), "vib off");

    // Each toggle minds its own key and its own service.
    sound.gameObject().Get<Button>()->Click();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_FALSE(Vibration::IsEnabled());
    EXPECT_EQ(Prefs::Of(engine.world()).GetInt("snd", -1), 1);
    EXPECT_EQ(Prefs::Of(engine.world()).GetInt("vib", -1), 0);
    EXPECT_EQ(Shown(sound), "snd on");

    // Earlier taps on the toggles may have left pulses, so the record is emptied to look at this
    // one call alone.
    Vibration::ResetRecord();
    Vibration::TapVibrate(true);
    EXPECT_TRUE(Vibration::Pulses().empty()) << "taps are silent with vibration off";
}

TEST_F(Toggles, ContentSetsTheKeyAndSprites) {
    // The scene below names its behaviours as text, so the types have to be registered before it
    // loads.
    RegisterPlatformBehaviours();
    RegisterPresentationBehaviours();
    // Stored before the load, because the toggle reads it during creation. The unusual key makes
    // sure the field from the scene is used and not a built-in name.
    Prefs::Of(engine.world()).SetInt("muted?", 0);
    engine.content().AddScene("Menu", nlohmann::json::parse(R"({"objects": [
        {"name": "Sound", "behaviours": [{"type": "Image"}, {"type": "SoundToggleButton",
            "fields": {"key": "muted?", "spriteOn": "speaker", "spriteOff": "speaker-crossed"}}]}]})"));
    ASSERT_TRUE(world().LoadSceneNow("Menu").empty());
    auto* toggle = world().FindByName("Sound")->Get<SoundToggleButton>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->state);
    EXPECT_EQ(Shown(*toggle), "speaker-crossed");
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
}

// A settings button and the three button pictures it shows, made as
// content makes them.
struct PanelParts {
    // Plain pointers into the world, which owns the objects. They must not be used after it is
    // cleared.
    Image* sound;
    Image* vibration;
    Image* info;
    GameObject* holder;
    SettingsButton* panel;

    static Image* Picture(World& world, const char* name) { return &world.CreateObject(name).Add<Image>(); }

    // The holder stays inactive until the three pictures are assigned, since the panel starts
    // closing them as soon as it wakes. Passing false leaves it asleep for good, for the test of a
    // hidden settings button.
    explicit PanelParts(World& world, bool holderActive = true)
        : sound(Picture(world, "sound")), vibration(Picture(world, "vibration")),
          info(Picture(world, "info")), holder(&world.CreateObject("settings")) {
        holder->SetActive(false);
        holder->Add<Button>();
        panel = &holder->Add<SettingsButton>();
        panel->soundButton = sound;
        panel->vibrationButton = vibration;
        panel->infoButton = info;
        holder->SetActive(holderActive);
    }
    std::array<Image*, 3> All() const { return {sound, vibration, info}; }
    // Looks at the active flags and not at the alpha, so a picture faded out to 0 still counts as
    // shown.
    bool AllShown() const {
        return sound->gameObject().ActiveSelf() && vibration->gameObject().ActiveSelf() &&
               info->gameObject().ActiveSelf();
    }
    // Not the opposite of AllShown: when just some of the pictures are active, both are false.
    bool NoneShown() const {
        return !sound->gameObject().ActiveSelf() && !vibration->gameObject().ActiveSelf() &&
               !info->gameObject().ActiveSelf();
    }
    void ExpectAlpha(float alpha, const char* when) const {
        for (Image* i : All())
            EXPECT_NEAR(i->Alpha(), alpha, 1e-4f) << i->gameObject().name << " " << when;
    }
};

using Panel = SettingsFixture;

TEST_F(Panel, ClosingFadesInRealTimeAndHidesAfterAQuarterSecondOfGameTime) {
    struct Case {
        float timeScale;
        int framesStillShown; // at 60 frames per second
    };
    // A quarter second of game time is 15 frames at full speed and 30 at half speed. The first
    // check is one frame before that and the second one frame after: 14 and 16, or 29 and 31.
    for (const Case& c : {Case{1.0f, 14}, Case{0.5f, 29}}) {
        SCOPED_TRACE(c.timeScale);
        engine.time().timeScale = c.timeScale;
        PanelParts p(world());
        EXPECT_FALSE(p.panel->state) << "the panel starts closed";
        engine.RunFrames(c.framesStillShown);
        EXPECT_TRUE(p.AllShown()) << "the buttons fade out before they go";
        // At full speed this is 0.233 s after creation, so the fade must be over shortly before
        // the pictures are hidden; otherwise they would vanish while still partly visible.
        p.ExpectAlpha(0, "after the fade out");
        engine.RunFrames(2);
        EXPECT_TRUE(p.NoneShown());

        p.holder->Get<Button>()->Click();
        EXPECT_TRUE(p.panel->state);
        EXPECT_TRUE(p.AllShown()) << "opening shows the buttons at once";
        p.ExpectAlpha(0, "as the panel opens");
        // A fade lasting a quarter second would have reached 0.133 / 0.25 = 0.53 here. The bounds
        // leave room for a frame more or less, and hold at both time scales because the fade
        // ignores the scale.
        engine.RunFrames(8); // 0.133 s of real time
        for (Image* i : p.All()) {
            EXPECT_GT(i->Alpha(), 0.4f);
            EXPECT_LT(i->Alpha(), 0.65f);
        }
        engine.RunFrames(8);
        p.ExpectAlpha(1, "a quarter second of real time after opening");
    }
}

// The close is interrupted after 5 of its 15 frames. The 30 frames after reopening run well past
// the moment it would have hidden the buttons, so a pending close that was not cancelled would
// show up.
TEST_F(Panel, ReopeningWhileClosingKeepsTheButtons) {
    PanelParts p(world());
    engine.RunFrames(20);
    p.panel->SetToggle(true);
    engine.RunFrames(20);
    p.panel->SetToggle(false); // a screen change
    engine.RunFrames(5);
    p.panel->ToggleSettings();
    engine.RunFrames(30);
    EXPECT_TRUE(p.panel->state);
    EXPECT_TRUE(p.AllShown());
    p.ExpectAlpha(1, "reopened");
    p.panel->ToggleSettings();
    engine.RunFrames(16);
    EXPECT_TRUE(p.NoneShown());
}

// Opening works directly on the pictures and needs no running object. Closing changes the state at
// once but leaves the hiding to a delayed step, which does not run on an inactive object, even
// after 30 frames.
TEST_F(Panel, AHiddenSettingsButtonDoesNotCloseAnything) {
    PanelParts p(world(), false);
    p.panel->SetToggle(true);
    EXPECT_TRUE(p.AllShown());
    p.panel->SetToggle(false);
    EXPECT_FALSE(p.panel->state);
    engine.RunFrames(30);
    EXPECT_TRUE(p.AllShown()) << "only an active settings button runs the closing";
}

using AnimSounds = SettingsFixture;

TEST_F(AnimSounds, PlaysTheClipAtTheIndexWrappedToTheList) {
    auto& source = world().CreateObject("speaker").Add<AudioSource>();
    auto& anim = world().CreateObject("animated").Add<AnimSound>();
    anim.audioSource = &source;
    // An empty list needs its own way out, since wrapping the index to a length of 0 would divide
    // by zero.
    anim.PlayAudioClip(0);
    EXPECT_TRUE(device->Plays().empty()) << "no clips, no sound";

    for (const char* name : {"Step0", "Step1", "Step2"})
        anim.audioClips.push_back(
            std::make_shared<const AudioClip>(name, 1000, 1, std::vector<std::int16_t>(500)));
    struct Case {
        int index;
        const char* plays;
    };
    // With three clips, 7 wraps to 1 and 3 wraps to 0, while 0 and 2 are used as they are. The
    // last case replaces a clip that is still playing.
    for (const Case& c : {Case{7, "Step1"}, Case{0, "Step0"}, Case{2, "Step2"}, Case{3, "Step0"}}) {
        anim.PlayAudioClip(c.index);
        ASSERT_FALSE(device->Plays().empty());
        EXPECT_EQ(device->Plays().back().clip, c.plays) << c.index;
        EXPECT_EQ(source.clip()->name(), c.plays);
        EXPECT_TRUE(source.IsPlaying());
    }
    EXPECT_EQ(device->Plays().size(), 4u);
}

} // namespace
