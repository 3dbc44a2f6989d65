// The settings panel as a player meets it in a level: the gear fades in the
// toggles, a toggle's setting is stored, the info button shows the version,
// and leaving the screen closes the panel. Played through `kerf script`.
#include "../board/KerfCommand.h"
#include "platform/core/AppInfo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Path of the gear in the level. The panel's own buttons are its children, so the tests add
// "/Sound" or "/Info" to it.
const std::string kPanel = "UI Canvas/Ingame/Settings";

// Each output line must be one JSON document. A blank or plain text line makes parse throw, which
// fails the test instead of being skipped.
std::vector<nlohmann::json> Dumps(const std::string& out) {
    std::vector<nlohmann::json> dumps;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        dumps.push_back(nlohmann::json::parse(line));
    return dumps;
}

// Buttons are keyed by their full path and a dump must have the "buttons" entry, because reading a
// missing key from a const JSON object is not allowed.
bool Shown(const nlohmann::json& dump, const std::string& path) {
    return dump["buttons"].contains(path);
}

// Matches the gear and anything below it on whichever screen it sits, so a panel left open over
// another screen is caught too.
bool AnySettingsShown(const nlohmann::json& dump) {
    for (const auto& [path, button] : dump["buttons"].items())
        if (path.find("/Settings") != std::string::npos) return true;
    return false;
}

// Home and the in-level screen have the gear; the screens over them do not.
TEST(SettingsPanel, GoesWithTheHomeAndInLevelScreensOnly) {
    // The process id keeps parallel runs apart. Ids are reused, though, so a folder left by an
    // earlier run is removed first; its stored settings would otherwise leak into this one.
    const std::string dir = testing::TempDir() + "kerf_settings_where_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    const std::string script = dir + ".txt";
    // The stream is a temporary and closes at the end of this statement, so the script is
    // completely on disk before the command reads it. The Store button belongs to the home screen,
    // hence the step back from the level list.
    std::ofstream(script) << "frames 30\ndump\n"
                          << "tap UI Canvas/Home/Body/Levels Button\nwait 0.5\ndump\n"
                          << "tap UI Canvas/Level Select/Back Button\nwait 0.5\n"
                          << "tap UI Canvas/Home/Body/Store Button\nwait 0.5\ndump\n";
    const CommandRun run = Kerf("script " + ShellQuote(script) + " --data-dir " + ShellQuote(dir));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    EXPECT_EQ(dumps[0]["state"], "Home");
    EXPECT_TRUE(Shown(dumps[0], "UI Canvas/Home/Settings")) << dumps[0]["buttons"].dump();
    EXPECT_EQ(dumps[1]["state"], "LevelSelect");
    EXPECT_FALSE(AnySettingsShown(dumps[1])) << dumps[1]["buttons"].dump();
    EXPECT_EQ(dumps[2]["state"], "StoreScreen");
    EXPECT_FALSE(AnySettingsShown(dumps[2])) << dumps[2]["buttons"].dump();
    std::filesystem::remove_all(dir);
    std::filesystem::remove(script);
}

TEST(SettingsPanel, OpensInALevelStoresATogglesSettingAndClosesWithTheScreen) {
    const std::string dir = testing::TempDir() + "kerf_settings_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    const std::string script = dir + ".txt";
    // Four dumps follow the panel through its life: closed in the level, open, after muting and
    // asking for the info, and after a restart. The half-second waits give the fades and screen
    // changes time to finish.
    std::ofstream(script) << "swipe U\nwait 0.3\ndump\n"
                          << "tap " << kPanel << "\nwait 0.5\ndump\n"
                          << "tap " << kPanel << "/Sound\ntap " << kPanel << "/Info\nwait 0.1\ndump\n"
                          << "tap UI Canvas/Ingame/Restart Button\nwait 0.5\nswipe U\nwait 0.3\ndump\n";
    const CommandRun run = Kerf("script " + ShellQuote(script) + " --data-dir " + ShellQuote(dir));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 4u) << run.out;

    EXPECT_EQ(dumps[0]["state"], "Ingame");
    EXPECT_TRUE(Shown(dumps[0], kPanel)) << "the gear is on the in-level screen";
    EXPECT_FALSE(Shown(dumps[0], kPanel + "/Sound")) << "the panel starts closed";

    for (const char* button : {"/Sound", "/Vibration", "/Info"})
        EXPECT_TRUE(Shown(dumps[1], kPanel + button)) << button;

    // A missing label reads as an empty string, so it shows up as a failed comparison and not as
    // an exception.
    EXPECT_EQ(dumps[2]["labels"].value(kPanel + "/Info/About/Version", ""),
              std::string("Kerf ") + AppInfo::Version());

    // Restarting went by the home screen; back in the level the panel is closed.
    EXPECT_EQ(dumps[3]["state"], "Ingame");
    EXPECT_TRUE(Shown(dumps[3], kPanel));
    EXPECT_FALSE(Shown(dumps[3], kPanel + "/Sound")) << "a screen change closes the panel";

    // A separate run on the same data folder can see just what the first one left in storage, so
    // this checks the saved setting and not a value in memory.
    const CommandRun prefs = Kerf("prefs --data-dir " + ShellQuote(dir));
    ASSERT_EQ(prefs.exitCode, 0) << prefs.err;
    const nlohmann::json stored = nlohmann::json::parse(prefs.out);
    EXPECT_EQ(stored.value("sound", -1), 0) << "muted, and kept";
    // Nothing tapped this toggle, yet a value is expected, because a toggle writes its setting
    // back when it is created. The -1 fallback tells an absent key from a stored 0.
    EXPECT_EQ(stored.value("vibration", -1), 1) << "untouched: on";
    std::filesystem::remove_all(dir);
    std::filesystem::remove(script);
}

} // namespace
