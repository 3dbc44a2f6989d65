#pragma once
// The game in a web page: the window program's frame loop turned inside out, one call a browser frame
// (the page owns the loop; a coroutine-based game cannot block it). It owns what the window program
// owns: the saves, the engine with the WebGL 2 renderer, sound and vibration.
#include <chrono>
#include <memory>
#include <string>

class CanvasWindow;
class BrowserVibration;
class Engine;
class GlRenderer;
class Saves;

class WebGame {
  public:
    // Null, with the reason in `error`, when the page cannot play. With `frames` at 0 or more the game
    // steps a fixed 1/60 s a frame and stops after that many, as the window's scripted runs do, so
    // that frame N is the same moment of play as the desktop's frame N.
    static std::unique_ptr<WebGame> Start(const std::string& dataFolder, long long frames,
                                          std::string& error);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // One browser frame: input, the game's frame, the picture when it changed.
    void Frame();
    // What `kerf script`'s dump says (screen, level, mode, crystals, visible labels and buttons), as
    // one line of JSON: for the page's tests, which play the game with real input and look it up.
    std::string Describe();

  private:
    WebGame() = default;
    void TellOnceThatProgressIsNotKept();
    void ReportFirstPicture();

    std::unique_ptr<Saves> saves_;
    std::unique_ptr<CanvasWindow> window_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<BrowserVibration> vibration_;
    GlRenderer* renderer_ = nullptr;
    std::chrono::steady_clock::time_point last_;
    long long frame_ = 0;
    long long frames_ = -1;
    bool firstPictureReported_ = false;
    bool saveNoticeShown_ = false;
};
