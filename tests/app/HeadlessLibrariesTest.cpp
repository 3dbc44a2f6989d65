// The headless commands must not map the window, GL or sound stack: the
// solver forks its worker processes, and every library mapped makes each
// process dearer to start and to run. The dynamic loader's own report (LD_DEBUG=libs)
// lists every library a run initialises, dlopen'ed ones included.
#include "../support/Shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct LoaderRun {
    int code = -1;
    std::vector<std::string> libraries; // as the loader names them when it runs their initialisers
};

LoaderRun WithLoaderReport(const std::string& args) {
    const std::string cmd = "LD_DEBUG=libs " + KerfBinary() + " " + args + " 2>&1 >/dev/null";
    const ShellRun run = RunShell(cmd);
    LoaderRun r;
    r.code = run.code;
    std::istringstream report(run.out);
    for (std::string line; std::getline(report, line);) {
        const auto at = line.find("calling init: ");
        if (at != std::string::npos) r.libraries.push_back(line.substr(at + 14));
    }
    return r;
}

std::string Level() {
    return ShellQuote(std::string(KERF_TEST_DATA) + "/levels/Corner.json");
}

std::string TempDataDir() {
    auto dir = std::filesystem::temp_directory_path() / ("kerf-libs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return ShellQuote(dir);
}

const char* const kWindowStack[] = {"libSDL2", "libepoxy",   "libGL",    "libEGL",    "libopenal", "libX11",
                                    "libxcb",  "libwayland", "libpulse", "libasound", "libdrm",    "libgbm"};

} // namespace

TEST(HeadlessLibraries, HeadlessCommandsLoadNoWindowGlOrSoundLibrary) {
    const std::string data = " --data-dir " + TempDataDir();
    const std::string content = ShellQuote(std::string(KERF_TEST_DATA) + "/content");
    const struct {
        const char* what;
        std::string args;
    } commands[] = {
        {"sim", "sim " + Level() + " --swipes UR"},
        {"solve (with its forked workers)", "solve " + Level()},
        {"levels", "levels --no-optimum"},
        {"prefs", "prefs" + data},
        {"--headless", "--headless --scene Good --frames 5 --content " + content + data},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        const LoaderRun r = WithLoaderReport(c.args);
        EXPECT_EQ(r.code, 0);
        // The C++ runtime at least; an empty list would mean the report was not read.
        EXPECT_FALSE(r.libraries.empty());
        for (const std::string& lib : r.libraries)
            for (const char* banned : kWindowStack)
                EXPECT_EQ(lib.find(banned), std::string::npos) << lib;
    }
}

TEST(HeadlessLibraries, TheWindowProgramIsWhereTheWindowStackLives) {
    // The same check sees the window stack when it is there, so the test
    // above can fail. Asking for help loads the program without opening anything.
    const std::string windowProgram =
        ShellQuote(std::filesystem::path(KERF_BINARY).parent_path() / "kerf-window");
    const std::string cmd = "LD_DEBUG=libs " + windowProgram + " --bad-option 2>&1 >/dev/null";
    EXPECT_NE(RunShell(cmd).out.find("libSDL2"), std::string::npos);
}
