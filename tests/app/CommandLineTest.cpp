// Runs the real binary, as a player's shell or a CI script would.
#include "../support/Shell.h"
#include "platform/core/AppInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// `env` is put before the binary, e.g. "env -u DISPLAY"; paths in `args` come quoted.
// What it wrote on stdout and stderr together, and how it ended.
ShellRun RunKerf(const std::string& args, const std::string& env = "") {
    return RunShell(env + " " + KerfBinary() + " " + args + " 2>&1");
}

std::string Content() {
    return ShellQuote(std::string(KERF_TEST_DATA) + "/content");
}

std::string TempDataDir() {
    auto dir = std::filesystem::temp_directory_path() / ("kerf-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return ShellQuote(dir);
}

TEST(CommandLine, HeadlessRunOfAGoodSceneExitsZero) {
    const ShellRun r = RunKerf("--headless --scene Good --frames 30 --content " + Content() + " --data-dir " +
                               TempDataDir());
    EXPECT_EQ(r.code, 0) << r.out;
}

// A checkout, a copied game or a data folder may live under a path with spaces and quotes: the game
// runs from there, and this needs such a path to show it.
TEST(CommandLine, AGameCopiedToAPathWithASpaceAndAQuotePlaysThere) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kerf-cli-spaced-" + std::to_string(::getpid()));
    const fs::path folder = root / "a folder" / "it's here";
    fs::remove_all(root);
    fs::create_directories(folder);
    fs::copy_file(KERF_BINARY, folder / "kerf");
    fs::copy(KERF_CONTENT_DIR, folder / "content", fs::copy_options::recursive);
    const ShellRun r =
        RunShell(ShellQuote(folder / "kerf") + " sim --mode Classic --level 1 --swipes R --data-dir " +
                 ShellQuote(folder / "saves") + " 2>&1");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"status\""), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(folder / "saves" / "prefs.sqlite"));
    fs::remove_all(root);
}

// Without /proc the game still knows where it lives (from the file the system loaded), and it
// never runs a window program that happens to lie in the working folder. /proc is hidden in a
// mount namespace of its own.
TEST(CommandLine, WithoutProcTheWindowProgramIsFoundBesideTheGameAndNeverInTheWorkingFolder) {
    namespace fs = std::filesystem;
    if (RunShell("unshare -m true 2>/dev/null").code != 0)
        GTEST_SKIP() << "hiding /proc needs a mount namespace, which this machine does not allow";
    const fs::path root = fs::temp_directory_path() / ("kerf-cli-noproc-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path game = root / "game", alone = root / "alone", trap = root / "working folder";
    for (const fs::path& folder : {game, alone, trap})
        fs::create_directories(folder);
    fs::copy_file(KERF_BINARY, game / "kerf");
    fs::copy_file(KERF_BINARY, alone / "kerf");
    // Stand-ins for the window program: each says which one ran.
    for (const fs::path& folder : {game, trap}) {
        std::ofstream(folder / "kerf-window")
            << "#!/bin/sh\necho ran " << ShellQuote(folder.filename()) << "\n";
        fs::permissions(folder / "kerf-window", fs::perms::owner_all);
    }
    auto play = [&](const fs::path& program) {
        const std::string inside = "mount -t tmpfs none /proc && cd " + ShellQuote(trap) + " && " +
                                   ShellQuote(program) + " --frames 1 --content " +
                                   ShellQuote(KERF_CONTENT_DIR);
        return RunShell("unshare -m sh -c " + ShellQuote(inside) + " 2>&1");
    };
    const ShellRun beside = play(game / "kerf");
    EXPECT_EQ(beside.code, 0) << beside.out;
    EXPECT_EQ(beside.out, "ran game\n");
    const ShellRun lost = play(alone / "kerf");
    EXPECT_EQ(lost.code, 1) << lost.out;
    EXPECT_NE(lost.out.find("cannot find the window program"), std::string::npos) << lost.out;
    EXPECT_NE(lost.out.find((alone / "kerf-window").string()), std::string::npos) << lost.out;
    EXPECT_EQ(lost.out.find("ran working folder"), std::string::npos) << lost.out;
    fs::remove_all(root);
}

TEST(CommandLine, BadArgumentsPrintUsageAndExitTwo) {
    for (const char* args : {"--headless --frames 3", "--headless --scene Good --frames x",
                             "--headless --scene Good --bogus", "--headless --scene Good --frames"}) {
        const ShellRun r = RunKerf(args);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("usage"), std::string::npos) << args;
    }
}

// Out-of-range numbers are usage errors naming the option and its range; the window checks its
// options before it looks for a display.
TEST(CommandLine, NumbersOutsideTheirRangeAreUsageErrors) {
    struct Case {
        const char* args;
        const char* says;
    };
    for (const Case& c :
         {Case{"--headless --scene Good --frames 2147483648", "--frames must be from 0 to 100000000"},
          Case{"--headless --scene Good --frames -1", "--frames must be from 0"},
          Case{"--level 0", "--level must be from 1 to 100000"},
          Case{"--frames 4294967296", "--frames must be from 0 to 100000000"},
          Case{"--screenshot a.png --at-frame -5", "--at-frame must be from 0"},
          Case{"--size 4294967297x960", "--size needs WIDTHxHEIGHT, each from 1 to 16384"},
          Case{"--size 540x0", "--size needs WIDTHxHEIGHT"}}) {
        const ShellRun r = RunKerf(c.args, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(CommandLine, HelpListsTheCommands) {
    const ShellRun r = RunKerf("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    EXPECT_NE(r.out.find("--version"), std::string::npos);
}

// The version the event logs carry is the project's, and the binary says it.
TEST(CommandLine, VersionIsTheProjectsVersion) {
    const ShellRun r = RunKerf("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "kerf " + std::string(AppInfo::Version()) + "\n");
    EXPECT_TRUE(std::regex_match(AppInfo::Version(), std::regex(R"(\d+\.\d+\.\d+)"))) << AppInfo::Version();
}

TEST(CommandLine, WithoutADisplayTheWindowSaysHowToRunHeadlessAndFails) {
    const ShellRun r =
        RunKerf("--data-dir " + TempDataDir(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

TEST(CommandLine, BadSceneFilesExitThreeWithFileAndReason) {
    struct Case {
        const char* scene;
        const char* mentions; // a piece of the reason the message must carry
    };
    for (const Case& c : {Case{"Malformed", "Malformed.json"}, Case{"UnknownType", "NoSuchBehaviour"},
                          Case{"WrongField", "size"}, Case{"MissingTemplate", "Missing"},
                          Case{"NoSuchScene", "NoSuchScene"}}) {
        const ShellRun r = RunKerf(std::string("--headless --frames 5 --scene ") + c.scene + " --content " +
                                   Content() + " --data-dir " + TempDataDir());
        EXPECT_EQ(r.code, 3) << c.scene << "\n" << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.scene << "\n" << r.out;
    }
}

} // namespace
