#include "app/Commands.h"
#include "app/DailyMakerProcess.h"
#include "app/FirstLevelChoice.h"
#include "app/GameSetup.h"
#include "app/Saves.h"
#include "app/ScriptedInput.h"
#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "board/LevelFile.h"
#include "board/LevelSceneBuilder.h"
#include "levelgen/DailyLevel.h"
#include "levels/OneOffLevel.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/openal/OpenAlAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputButtons.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/NoticeBanner.h"
#include "platform/window/Display.h"
#include "platform/window/sdl/GamepadRumble.h"
#include "platform/window/sdl/Window.h"
#include "presentation/LocalizationManager.h"
#include "screens/BackButton.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Shot {
    std::string file;
    long long frame = -1;
    long long supersize = 1; // above 1 the frame is drawn again at that many times the size
};

struct WindowArgs {
    std::string dataDir, contentDir, scene, levelFile, uiScene;
    long long level = 0, frames = -1;
    std::optional<long long> seed;
    int width = 540, height = 960;
    bool fullscreen = false;
    std::vector<Shot> shots;
    std::string swipes;
    std::vector<std::string> taps;
    FirstLevelChoice choice;
    bool Scripted() const { return !shots.empty() || !swipes.empty() || !taps.empty() || frames >= 0; }
};

// WIDTHxHEIGHT with each side from 1 to kMaxWindowSide pixels.
constexpr int kMaxWindowSide = 16384;
bool ParseSize(const std::string& text, int& w, int& h) {
    const char* end = text.data() + text.size();
    int width = 0, height = 0;
    auto first = std::from_chars(text.data(), end, width);
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != 'x') return false;
    auto second = std::from_chars(first.ptr + 1, end, height);
    if (second.ec != std::errc() || second.ptr != end) return false;
    if (width < 1 || width > kMaxWindowSide || height < 1 || height > kMaxWindowSide) return false;
    w = width, h = height;
    return true;
}

bool ParseArgs(const Args& args, WindowArgs& out, std::string& error) {
    ArgReader r(args);
    bool ok = true;
    while (ok && !r.Done()) {
        const std::string a = r.Next();
        std::string v;
        if (a == "--data-dir")
            ok = r.Value(a, out.dataDir);
        else if (a == "--content")
            ok = r.Value(a, out.contentDir);
        else if (a == "--scene")
            ok = r.Value(a, out.scene);
        else if (a == "--level-file")
            ok = r.Value(a, out.levelFile);
        else if (a == "--ui-scene")
            ok = r.Value(a, out.uiScene);
        else if (a == "--level") {
            ok = r.IntValue(a, out.level, 0, kMaxLevelNumber);
            if (ok) out.choice.SetLevel(out.level);
        } else if (a == "--mode") {
            std::string error;
            ok = r.Value(a, v);
            if (ok && !out.choice.SetMode(v, error)) ok = false, r.Fail(error);
        } else if (a == "--seed") {
            long long n = 0;
            ok = r.IntValue(a, n, 0, kMaxSeed);
            if (ok) out.seed = n;
        } else if (a == "--frames")
            ok = r.IntValue(a, out.frames, 0, kMaxFrameCount);
        else if (a == "--fullscreen")
            out.fullscreen = true;
        else if (a == "--size") {
            ok = r.Value(a, v) && ParseSize(v, out.width, out.height);
            if (!ok && r.Error().empty())
                r.Fail("--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxWindowSide) +
                       ", such as 540x960");
        } else if (a == "--screenshot") {
            ok = r.Value(a, v);
            out.shots.push_back({v, -1});
        } else if (a == "--at-frame") {
            long long n = 0;
            ok = r.IntValue(a, n, 0, kMaxFrameCount);
            if (ok && (out.shots.empty() || out.shots.back().frame >= 0))
                r.Fail("--at-frame follows a --screenshot FILE"), ok = false;
            if (ok) out.shots.back().frame = n;
        } else if (a == "--supersize") {
            long long n = 1;
            ok = r.IntValue(a, n, 1, 8);
            if (ok && out.shots.empty()) r.Fail("--supersize follows a --screenshot FILE"), ok = false;
            if (ok) out.shots.back().supersize = n;
        } else if (a == "--swipes")
            ok = r.Value(a, out.swipes);
        else if (a == "--tap") {
            ok = r.Value(a, v);
            out.taps.push_back(v);
        } else {
            r.Fail("unknown argument \"" + a + "\"");
            ok = false;
        }
    }
    for (Shot& s : out.shots)
        if (ok && s.frame < 0) s.frame = 120; // a moment after the board has settled
    error = r.Error();
    if (ok && !out.choice.Check(error)) ok = false;
    return ok;
}

// A player's launches differ (the challenge drawn, the coupons placed): the
// clock seeds them. Scripted runs (screenshots, swipes, taps, a frame count)
// replay the same play on every machine, as --seed does.
std::uint64_t RandomSeed(const WindowArgs& a) {
    if (a.seed) return static_cast<std::uint64_t>(*a.seed);
    if (a.Scripted()) return 1;
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(ticks) % static_cast<std::uint64_t>(kMaxSeed);
}

// The first scene with its managers, where the game starts; a named level
// of a mode is chosen once its start-up has run. Content without it (a
// designer's folder) starts on the level scene itself.
std::string FirstScene(World& world, const WindowArgs& a) {
    if (!a.scene.empty()) return a.scene;
    if (world.CanLoadScene("Main")) return "Main";
    if (a.level > 0) return "Level " + std::to_string(a.level);
    return "Level 1";
}

// A scene file whose objects stay over every scene loaded after it: a
// developer's way to see screens over a level.
bool LoadOverlay(Engine& engine, const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    ContentLibrary::Document doc = ContentLibrary::Parse(text.str(), file);
    if (!in || !doc.json) {
        std::fprintf(stderr, "kerf: the UI scene %s cannot be read\n%s", file.c_str(),
                     ToString(doc.errors).c_str());
        return false;
    }
    engine.content().AddScene("Overlay", *doc.json);
    const ContentErrors errors = engine.world().LoadSceneNow("Overlay");
    if (!errors.empty()) {
        std::fprintf(stderr, "kerf: the UI scene %s cannot be loaded:\n%s", file.c_str(),
                     ToString(errors).c_str());
        return false;
    }
    for (GameObject* root : engine.world().Roots())
        engine.world().KeepAcrossLoads(*root);
    return true;
}

// The player hears once, on screen, that saving failed: playing on is still possible, but what is won
// now is gone when the game closes. The game's screens may later carry this in their own style.
void TellOnceThatProgressIsNotKept(World& world, const Saves& saves, bool& shown) {
    if (shown || saves.Problem(world).empty()) return;
    shown = true;
    std::string text = LocalizationManager::GetLocalizedString(world, "notice_progress_not_saved");
    // The table itself may be what could not be read; the player is told all the same.
    if (text == LocalizationManager::kMissing)
        text = "Progress cannot be saved on this device: what you play now is lost when Kerf closes.";
    NoticeBanner::Show(world, text);
}

int NoDisplay(const std::string& why) {
    std::fprintf(stderr,
                 "kerf: cannot open the game window (%s).\n"
                 "Without a display, run headless:  kerf --headless --scene \"Level 1\" --frames 600\n"
                 "or in a virtual display:          xvfb-run -a -s \"-screen 0 1080x1920x24\" kerf\n",
                 why.c_str());
    return 1;
}

} // namespace

int RunWindowCommand(const Args& args) {
    const Clock::time_point started = Clock::now();
    WindowArgs a;
    std::string error;
    if (!ParseArgs(args, a, error)) {
        std::fprintf(stderr, "kerf: %s\n", error.c_str());
        return kExitUsage;
    }
    ScriptedInput script;
    if (!script.Parse(a.swipes, a.taps, error)) {
        std::fprintf(stderr, "kerf: %s\n", error.c_str());
        return kExitUsage;
    }

    // Another game on this data folder: two writers would lose each other's progress, so this one
    // explains and closes before it opens a window.
    int code = kExitOk;
    std::unique_ptr<Saves> saves = Saves::OpenForWriting(a.dataDir, "kerf", Saves::Kept::Reported, code);
    if (!saves) {
        if (!a.Scripted())
            Window::ShowMessage("Kerf", "Kerf is already running with these saves. This copy closes; "
                                        "go on playing in the one that is open.");
        return code;
    }

    WindowOptions wo;
    wo.width = a.width;
    wo.height = a.height;
    wo.fullscreen = a.fullscreen;
    // Scripted runs go as fast as they can with a fixed frame time, so that
    // frame N is the same moment of play on every machine.
    wo.vsync = !a.Scripted();
    std::unique_ptr<Window> window = Window::Open(wo, error);
    if (!window) return NoDisplay(error);

    RegisterGameBehaviours();
    EngineOptions eo;
    eo.seed = RandomSeed(a);
    Log::Info("random numbers seeded with " + std::to_string(eo.seed) + " (--seed replays them)");
    if (!a.contentDir.empty()) eo.contentRoot = a.contentDir;
    {
        Engine engine(eo);
        saves->HandTo(engine.world(), Saves::Files::All);
        auto renderer = std::make_unique<GlRenderer>(eo.contentRoot);
        if (!renderer->Valid()) {
            std::fprintf(stderr, "kerf: the renderer cannot start: %s\n", renderer->Error().c_str());
            return 1;
        }
        GlRenderer& gl = *renderer;
        engine.SetRenderer(std::move(renderer));
        std::unique_ptr<GamepadRumble> rumble = GamepadRumble::Install();
        AudioDevice::Install(OpenAlAudioDevice::OpenOrSilent());
        Display::Install(*window, engine);
        window->PumpEvents(engine.input(), engine.screen());

        LevelSceneBuilder::AddLevelScenes(engine.content());
        std::string scene = FirstScene(engine.world(), a);
        if (!a.levelFile.empty()) {
            // A level file from anywhere, for designers and screenshots.
            ContentErrors levelErrors;
            std::optional<LevelFile> level = LevelFile::Load(a.levelFile, levelErrors);
            if (!level) {
                std::fprintf(stderr, "kerf: level file cannot be read:\n%s", ToString(levelErrors).c_str());
                return kExitBadContent;
            }
            scene = level->SceneName();
            engine.content().AddScene(scene, LevelSceneBuilder::BuildScene(*level));
        }
        if (!a.uiScene.empty() && !LoadOverlay(engine, a.uiScene)) {
            return kExitBadContent;
        }
        // A scripted run shows the same frames on every run: no daily appears in it halfway.
        std::optional<DailyMakerProcess> dailyMaker;
        if (!a.Scripted()) {
            const std::string today = DailyLevel::DateText(DailyLevel::Today());
            dailyMaker.emplace(today, eo.contentRoot);
            OneOffLevel::ExpectDaily(engine.world(), today, [&dailyMaker] { return dailyMaker->Poll(); });
        }
        const ContentErrors errors = engine.world().LoadSceneNow(scene);
        if (!errors.empty()) {
            std::fprintf(stderr, "kerf: scene \"%s\" cannot be loaded:\n%s", scene.c_str(),
                         ToString(errors).c_str());
            code = kExitBadContent;
        }
        const int refresh = window->RefreshRate();
        const double frameBudget = 1.0 / (refresh > 0 ? refresh : engine.time().targetFrameRate);
        std::size_t nextShot = 0;
        long long frame = 0;
        bool shown = false;
        constexpr long long kFramesShownWithoutABoard = 10;
        bool saveNoticeShown = false;
        Clock::time_point last = Clock::now();
        while (code == kExitOk) {
            const WindowEvents events = window->PumpEvents(engine.input(), engine.screen());
            if (events.quit) break;
            if (events.back && !BackButton::Press(engine.world())) break;
            if (events.exposed) gl.Invalidate();
            if (nextShot < a.shots.size() && a.shots[nextShot].frame <= frame + 1) {
                gl.Invalidate();
                // An enlarged shot is drawn off-screen by the frame's own render.
                const Shot& s = a.shots[nextShot];
                if (s.supersize > 1) Display::CaptureScreenshot(s.file, static_cast<int>(s.supersize));
            }
            InputButtons::EndFrame();
            // The board of the loaded level is drawn from the frame after its controller built it (the
            // board outlives a level, so a level that replaced the start-up's must have started), and
            // not when it is about to be replaced.
            const Board& board = engine.world().System<Board>();
            const BrickCutGame* game = BrickCutGame::Instance(engine.world());
            const bool boardDrawn = game && game == engine.world().FindFirst<BrickCutGame>() &&
                                    board.IsInitialized() && !engine.world().SceneLoadPending();
            // Scripted swipes go to that board once it is still, and not to the start-up's level
            // that a level named on the command line is about to replace.
            const bool levelChosen = frame > FirstLevelChoice::kStartUpFrames || !a.choice.Requested();
            script.Feed(frame, boardDrawn && levelChosen && board.MovingBricksCount() == 0, engine.input(),
                        engine.screen());
            const Clock::time_point now = Clock::now();
            const float delta =
                a.Scripted() ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
            last = now;
            engine.Step(delta);
            ++frame;
            TellOnceThatProgressIsNotKept(engine.world(), *saves, saveNoticeShown);
            if (frame == FirstLevelChoice::kStartUpFrames && a.levelFile.empty() && a.scene.empty())
                a.choice.Apply(engine.world());
            while (nextShot < a.shots.size() && a.shots[nextShot].frame <= frame) {
                const Shot& s = a.shots[nextShot];
                if (s.supersize > 1 ? !std::filesystem::exists(s.file) : !gl.Capture(s.file)) {
                    std::fprintf(stderr, "kerf: cannot write the screenshot %s\n",
                                 a.shots[nextShot].file.c_str());
                    code = 1;
                }
                ++nextShot;
            }
            // An unchanged picture is left on screen rather than drawn and swapped again.
            const bool drew = !gl.LastFrameReused();
            if (drew && !shown) {
                // The first scene's start-up loads the level a frame or two in; until the board is there
                // nothing is shown, so the first picture on screen already has it (a scene without a board
                // is shown after a moment all the same).
                shown = boardDrawn || frame >= kFramesShownWithoutABoard;
                if (shown)
                    Log::Info("First frame shown " +
                              std::to_string(
                                  std::chrono::duration<double, std::milli>(Clock::now() - started).count()) +
                              " ms after start, frame " + std::to_string(frame));
            }
            if (drew && shown) window->Present();
            if (engine.QuitRequested()) break;
            if (!a.shots.empty() && nextShot == a.shots.size()) break;
            if (a.frames >= 0 && frame >= a.frames) break;
            // Without vsync the loop keeps to the display's (or the target) rate itself.
            if ((!window->VsyncActive() || !drew) && !a.Scripted()) {
                const double spent = std::chrono::duration<double>(Clock::now() - now).count();
                if (spent < frameBudget)
                    std::this_thread::sleep_for(std::chrono::duration<double>(frameBudget - spent));
            }
        }
        engine.Quit();
        Display::Uninstall();
    }
    AudioDevice::Install(nullptr); // after the engine: its sources free their voices first
    return code;
}
