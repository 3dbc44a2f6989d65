#include "app/web/WebGame.h"

#include "app/GameSetup.h"
#include "app/Saves.h"
#include "app/ScriptRunner.h"
#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "board/LevelSceneBuilder.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/openal/OpenAlAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputButtons.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/NoticeBanner.h"
#include "platform/window/Display.h"
#include "platform/window/html5/BrowserVibration.h"
#include "platform/window/html5/CanvasWindow.h"
#include "presentation/LocalizationManager.h"
#include "screens/BackButton.h"

#include <emscripten.h>

// clang-format off
// The page's own functions (tools/web/page/kerf-page.js): the first picture is on the canvas, and the
// files of the data folder want keeping.
EM_JS(void, kerf_page_first_picture, (double ms), {
    if (Module.onFirstPicture) Module.onFirstPicture(ms);
});
EM_JS(void, kerf_page_files_changed, (), {
    if (Module.onFilesChanged) Module.onFilesChanged();
});
EM_JS(void, kerf_page_frames_done, (double frame), {
    if (Module.onFramesDone) Module.onFramesDone(frame);
});
// clang-format on

namespace {
using Clock = std::chrono::steady_clock;
// As in the window: a scene without a board is shown after a moment all the same.
constexpr long long kFramesShownWithoutABoard = 10;
// Frames between two hand-overs of the data folder's files (event logs, purchases) to the page.
constexpr long long kFramesBetweenFileSyncs = 60;
} // namespace

std::unique_ptr<WebGame> WebGame::Start(const std::string& dataFolder, long long frames, std::string& error) {
    std::unique_ptr<WebGame> game(new WebGame());
    game->frames_ = frames;
    int code = 0;
    game->saves_ = Saves::OpenForWriting(dataFolder, "kerf", Saves::Kept::Reported, code);
    if (!game->saves_) {
        error = "the saves cannot be opened";
        return nullptr;
    }
    game->window_ = CanvasWindow::Open("#canvas", error);
    if (!game->window_) return nullptr;
    RegisterGameBehaviours();
    EngineOptions options;
    options.contentRoot = "/content";
    game->engine_ = std::make_unique<Engine>(options);
    Engine& engine = *game->engine_;
    game->saves_->HandTo(engine.world(), Saves::Files::All);
    // One sample a pixel, as the desktop draws on a software rasteriser: the page's pictures then
    // match the desktop's, and a phone's GPU has pixels enough at its device pixel ratio.
    GlRendererOptions renderOptions;
    renderOptions.msaaSamples = 0;
    // The canvas is made with its drawing buffer preserved (CanvasWindow).
    renderOptions.windowKeepsFrames = true;
    auto renderer = std::make_unique<GlRenderer>(options.contentRoot, renderOptions);
    if (!renderer->Valid()) {
        error = "the renderer cannot start: " + renderer->Error();
        return nullptr;
    }
    game->renderer_ = renderer.get();
    engine.SetRenderer(std::move(renderer));
    AudioDevice::Install(OpenAlAudioDevice::OpenOrSilent());
    game->vibration_ = std::make_unique<BrowserVibration>();
    Display::Install(*game->window_, engine);
    game->window_->PumpEvents(engine.input(), engine.screen());
    LevelSceneBuilder::AddLevelScenes(engine.content());
    const ContentErrors errors = engine.world().LoadSceneNow("Main");
    if (!errors.empty()) {
        error = "the first scene cannot be loaded:\n" + ToString(errors);
        return nullptr;
    }
    game->last_ = Clock::now();
    return game;
}

WebGame::~WebGame() {
    if (engine_) {
        engine_->Quit();
        Display::Uninstall();
        engine_.reset();
    }
    AudioDevice::Install(nullptr); // after the engine: its sources free their voices first
}

void WebGame::Frame() {
    Engine& engine = *engine_;
    const CanvasWindowEvents events = window_->PumpEvents(engine.input(), engine.screen());
    if (events.back) BackButton::Press(engine.world());
    if (events.resized) renderer_->Invalidate();
    InputButtons::EndFrame();
    const Clock::time_point now = Clock::now();
    // A tab in the background gets no frames; the game does not jump ahead by the time it was away.
    const float delta =
        frames_ >= 0 ? 1.0f / 60.0f : std::min(std::chrono::duration<float>(now - last_).count(), 0.1f);
    last_ = now;
    engine.Step(delta);
    ++frame_;
    TellOnceThatProgressIsNotKept();
    ReportFirstPicture();
    if (frame_ % kFramesBetweenFileSyncs == 0) kerf_page_files_changed();
    if (frame_ == frames_) {
        // The picture of the last frame stays on the canvas (the drawing buffer is kept).
        emscripten_pause_main_loop();
        kerf_page_frames_done(static_cast<double>(frame_));
    }
}

std::string WebGame::Describe() {
    return ScriptRunner::Dump(*engine_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void WebGame::ReportFirstPicture() {
    if (firstPictureReported_ || renderer_->LastFrameReused()) return;
    World& world = engine_->world();
    const BrickCutGame* game = BrickCutGame::Instance(world);
    const bool boardDrawn = game && game == world.FindFirst<BrickCutGame>() &&
                            world.System<Board>().IsInitialized() && !world.SceneLoadPending();
    if (!boardDrawn && frame_ < kFramesShownWithoutABoard) return;
    firstPictureReported_ = true;
    const double ms = emscripten_get_now();
    Log::Info("First frame shown " + std::to_string(ms) + " ms after the page started, frame " +
              std::to_string(frame_));
    kerf_page_first_picture(ms);
}

// As in the window: the player hears once that what is won now will not be kept.
void WebGame::TellOnceThatProgressIsNotKept() {
    if (saveNoticeShown_ || Prefs::Of(engine_->world()).SaveProblem().empty()) return;
    saveNoticeShown_ = true;
    std::string text = LocalizationManager::GetLocalizedString(engine_->world(), "notice_progress_not_saved");
    if (text == LocalizationManager::kMissing)
        text = "Progress cannot be saved in this browser: what you play now is lost when the page closes.";
    NoticeBanner::Show(engine_->world(), text);
}
