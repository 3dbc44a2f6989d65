/*
 * Takes screenshots as a sequence that runs over several frames. With no resolutions listed it
 * requests a single shot at the present size; otherwise it resizes the window for each entry,
 * waits, requests the shot and finally restores the size it started with. Single shots are
 * numbered by the files already in the folder, the others by the running counter current.
 */
#include "presentation/Screenshoter.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/InputButtons.h"
#include "platform/storage/WorldSaves.h"
#include "platform/window/Display.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// A world that keeps no files (a test's) still takes its shots, into the working folder.
std::string DataPath(const World& world) {
    const std::string& folder = WorldSaves::Of(world).Folder();
    return folder.empty() ? std::string(".") : folder;
}

void MakeFolder(const std::string& path) {
    std::error_code ec;
    // The error code overload does not throw, and a folder that already exists is no error.
    fs::create_directories(path, ec);
}
} // namespace

void Screenshoter::Fields(FieldVisitor& v) {
    v.Field("supersize", supersize);
    // Content lists the resolutions as width, height pairs in one list.
    std::vector<int> flat;
    for (const Vec2i& r : resolutions)
        flat.insert(flat.end(), {r.x, r.y});
    v.Field("resolutions", flat);
    resolutions.clear();
    // Stepping by pairs ignores an odd number at the end: 5 values give 2 resolutions.
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2)
        resolutions.emplace_back(flat[i], flat[i + 1]);
}

void Screenshoter::OnCreate() {
    current = 0;
    // Only a root object asks to be kept across loads; a child is left to its parent.
    if (!gameObject().Parent()) world().KeepAcrossLoads(gameObject());
}

void Screenshoter::OnFrame() {
    if (InputButtons::GetButtonDown("Jump")) Screenshot();
}

void Screenshoter::Screenshot() {
    StartSequence(Capturing());
}

std::string Screenshoter::SingleShotPath(const std::string& dataPath, int n) {
    return dataPath + "/Screenshots/Screenshot_" + std::to_string(n) + ".png";
}

std::string Screenshoter::ResolutionFolder(const std::string& dataPath, int width, int height) {
    return dataPath + "/Screenshots/" + std::to_string(width) + "x" + std::to_string(height) + "/";
}

std::string Screenshoter::ResolutionShotPath(const std::string& dataPath, int width, int height, int index) {
    return ResolutionFolder(dataPath, width, height) + "Screenshot_" + std::to_string(index) + ".png";
}

int Screenshoter::CountFiles(const std::string& folder) {
    std::error_code ec;
    int n = 0;
    // A missing folder sets ec at once, so the loop is skipped and the count is 0. increment(ec)
    // is used because ++ could throw.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) ++n;
    return n;
}

void Screenshoter::CaptureSingle() {
    const std::string folder = DataPath(world()) + "/Screenshots/";
    MakeFolder(folder);
    // Numbers start at 0, so with three files in the folder the next shot is Screenshot_3.png.
    Display::CaptureScreenshot(SingleShotPath(DataPath(world()), CountFiles(folder)), supersize);
}

Sequence Screenshoter::Capturing() {
    if (resolutions.empty()) {
        CaptureSingle();
        co_return;
    }
    const int width = Screen::Width(), height = Screen::Height();
    const int scale = std::max(1, supersize);
    for (const Vec2i r : resolutions) {
        // The window is made smaller by the same factor the capture enlarges it: 1920x1080 at
        // scale 2 gives a 960x540 window.
        Display::SetResolution(r.x / scale, r.y / scale, false);
        // The window takes a frame to change size and another to draw at it.
        co_await EndOfFrame();
        co_await EndOfFrame();
        // Measured after the resize, so the folder is named for the size really obtained. Integer
        // division can lose a pixel: a width of 1081 at scale 2 becomes 540, then 1080.
        const int w = Screen::Width() * scale, h = Screen::Height() * scale;
        MakeFolder(ResolutionFolder(DataPath(world()), w, h));
        Display::CaptureScreenshot(ResolutionShotPath(DataPath(world()), w, h, current), scale);
        // Runs on through the whole list and later sequences; only OnCreate sets it back to 0.
        current += 1;
        // The request is served by the next frame drawn; the size may change
        // only after that.
        co_await EndOfFrame();
    }
    Display::SetResolution(width, height, false);
}
