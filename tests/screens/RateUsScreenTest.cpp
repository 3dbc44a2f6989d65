/*
 * Checks when the rating prompt is offered, which ratings open the store page, and which addresses
 * the URL opener accepts. Openings are observed for real: a small shell script takes the place of
 * the desktop's opener and writes what it received to a file, which the tests wait for. The opener
 * program is a shared setting, so each test that replaces it has xdg-open put back. The prompt
 * itself is built by hand on a bare canvas, and play time is set directly instead of running
 * frames.
 */
#include "screens/RateUsScreen.h"
#include "platform/engine/Engine.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A URL opener that writes the address it was given to a file, so a test
// sees exactly what would have reached the desktop's opener.
struct RecordingOpener {
    // The process id keeps test processes running side by side out of each other's files. `record`
    // is built from `dir`, so `dir` must stay declared first.
    fs::path dir = fs::temp_directory_path() / ("kerf-opener-" + std::to_string(getpid()));
    fs::path record = dir / "opened";

    RecordingOpener() {
        fs::create_directories(dir);
        const fs::path script = dir / "opener";
        // The script writes to a .tmp file and renames it, so a reader finds either no record or a
        // complete one. The temporary stream closes at the end of this statement, before the
        // script can be run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > " << record.string()
                              << ".tmp && mv " << record.string() << ".tmp " << record.string() << "\n";
        fs::permissions(script, fs::perms::owner_all);
        UrlOpener::SetProgram(script.string());
    }
    ~RecordingOpener() {
        UrlOpener::SetProgram("xdg-open");
        fs::remove_all(dir);
    }
    // "argument count|first argument", or empty when nothing was opened within the wait.
    std::string Opened(std::chrono::milliseconds wait = std::chrono::milliseconds(3000)) const {
        // Returns as soon as the record exists, so the full wait is spent only when nothing was
        // opened. Tests that expect nothing pass a short wait.
        const auto until = std::chrono::steady_clock::now() + wait;
        while (!fs::exists(record) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::string text;
        std::getline(in, text);
        return text;
    }
};

TEST(UrlOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    RecordingOpener opener;
    // The address is full of characters a shell would act on. An argument count of 1 and unchanged
    // text show that none of them was interpreted.
    const std::string address = "https://example.org/app?id=1;touch${IFS}x&b=$(id)|y";
    ASSERT_TRUE(UrlOpener::Open(address));
    EXPECT_EQ(opener.Opened(), "1|" + address);
}

TEST(UrlOpenerTest, OpensOnlyWebAddresses) {
    RecordingOpener opener;
    // Refused here are an empty address, other schemes, something that reads as an option, a plain
    // path, and web addresses containing a space or a line break.
    for (const char* address : {"", "file:///etc/passwd", "--help", "javascript:alert(1)", "/usr/bin/xterm",
                                "https://example.org/a b", "https://example.org/\n--x"})
        EXPECT_FALSE(UrlOpener::Open(address)) << address;
    EXPECT_EQ(opener.Opened(std::chrono::milliseconds(200)), "");
    EXPECT_TRUE(UrlOpener::IsOpenableAddress("http://example.org/"));
}

TEST(UrlOpenerTest, AMissingOpenerIsReportedAsNotStarted) {
    // No RecordingOpener is used here, so the test restores the program itself.
    UrlOpener::SetProgram("/nonexistent/kerf-opener");
    EXPECT_FALSE(UrlOpener::Open("https://example.org/"));
    UrlOpener::SetProgram("xdg-open");
}

// The prompt with its thanks panel and a one-to-five star slider.
struct RateUsTest : ::testing::Test {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    RecordingOpener opener;
    GameObject* prompt = nullptr;
    GameObject* thanks = nullptr;
    Slider* stars = nullptr;
    static constexpr const char* kAddress = "https://example.org/store/kerf";

    // Runs before any member is destroyed, so the screen goes while the recording opener is still
    // in place.
    ~RateUsTest() override { engine.world().Clear(); }

    RateUsScreen& Build() {
        GameObject& canvas = engine.world().CreateObject("Canvas");
        canvas.Add<Canvas>();
        canvas.Add<RectTransform>();
        GameObject& screen = engine.world().CreateObject("Rate Us", &canvas);
        // Inactive until its fields are filled in, so that RateUsScreen first becomes active with
        // its root, thanks window and slider set.
        screen.SetActive(false);
        prompt = &engine.world().CreateObject("Prompt", &screen);
        prompt->Add<RectTransform>();
        // Hidden at first; the tests read its active flag to tell whether the prompt was offered.
        prompt->SetActive(false);
        thanks = &engine.world().CreateObject("Thanks", prompt);
        thanks->Add<RectTransform>();
        GameObject& slider = engine.world().CreateObject("Stars", prompt);
        slider.Add<RectTransform>();
        stars = &slider.Add<Slider>();
        stars->minValue = 0;
        stars->maxValue = 5;
        stars->wholeNumbers = true;
        auto& rate = screen.Add<RateUsScreen>();
        rate.androidURL = kAddress;
        rate.root = prompt;
        rate.thankYouWindow = thanks;
        rate.starsSlider = stars;
        screen.SetActive(true);
        return rate;
    }
    // Sets the clock outright; no frames are run.
    void PlayFor(double seconds) { engine.time().gameTime = seconds; }
};

// The refused attempt at 99 seconds must not use up the offer, since the same screen shows it at
// 100.5.
TEST_F(RateUsTest, OfferedOnlyAfterAHundredSecondsOfPlay) {
    RateUsScreen& rate = Build();
    PlayFor(99);
    rate.TryShowRateScreen();
    EXPECT_FALSE(prompt->ActiveSelf());
    PlayFor(100.5);
    rate.TryShowRateScreen();
    EXPECT_TRUE(prompt->ActiveSelf());
    EXPECT_FALSE(thanks->ActiveSelf());
}

TEST_F(RateUsTest, FourStarsOrMoreOpenTheStorePageFewerOnlyThank) {
    struct Case {
        float stars;
        bool opens;
    };
    for (const Case c : {Case{3, false}, Case{5, true}, Case{4, true}}) {
        SCOPED_TRACE(c.stars);
        // One opener serves all cases, and a record left by an earlier case would be read as this
        // one's.
        std::filesystem::remove(opener.record);
        RateUsScreen& rate = Build();
        rate.ShowRateScreen();
        // At four stars or more, moving the slider is enough to open the page.
        stars->SetValue(c.stars);
        // A rating below four waits for the prompt's rate control.
        if (!c.opens) rate.Rate();
        EXPECT_TRUE(thanks->ActiveSelf());
        EXPECT_EQ(opener.Opened(std::chrono::milliseconds(c.opens ? 3000 : 200)),
                  c.opens ? std::string("1|") + kAddress : "");
        engine.world().Clear();
    }
}

TEST_F(RateUsTest, StarsChangedWhileThePromptIsHiddenOpenNothing) {
    RateUsScreen& rate = Build();
    stars->SetValue(5);
    // Called directly as well, so the check holds even without the slider's own notification.
    rate.OnStarsChanged(5);
    EXPECT_EQ(opener.Opened(std::chrono::milliseconds(200)), "");
}

// Clearing the world and building again stands for a new run: the screen's own state is gone while
// the saved preferences remain. Play time is set to 200 so that the hundred-second limit never
// decides the outcome.
TEST_F(RateUsTest, LaterComesBackNextRunNeverDoesNot) {
    PlayFor(200);
    {
        RateUsScreen& rate = Build();
        rate.ShowRateScreen();
        rate.HideRateScreen(false);
        rate.TryShowRateScreen();
        EXPECT_FALSE(prompt->ActiveSelf()) << "not again in the same run";
        engine.world().Clear();
    }
    {
        RateUsScreen& rate = Build(); // the next run
        rate.TryShowRateScreen();
        EXPECT_TRUE(prompt->ActiveSelf());
        rate.HideRateScreen(true);
        // The dismissal for good is stored in the preferences, which is how it outlasts the
        // screen.
        EXPECT_EQ(Prefs::Of(engine.world()).GetInt(RateUsScreen::kShownKey), 1);
        engine.world().Clear();
    }
    RateUsScreen& rate = Build();
    rate.TryShowRateScreen();
    EXPECT_FALSE(prompt->ActiveSelf()) << "never again after a dismissal for good";
}

} // namespace
