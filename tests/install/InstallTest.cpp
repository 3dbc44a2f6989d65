// An installed Kerf stands on its own: installed into a fresh prefix, it
// finds its content from its own place and runs from any folder; the desktop
// files pass the validators distributions use; a program with no content
// anywhere says where it looked.
#include "../support/Shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What the command wrote on stdout and stderr together, and how it ended.
ShellRun Shell(const std::string& command) {
    // The redirect binds to the last command of an && chain, so for "cd X && kerf ..." it is
    // kerf's stderr that joins the captured text.
    return RunShell(command + " 2>&1");
}

// Asks the shell rather than running the tool: command -v exits with 0 only when the name
// resolves, so no tool needs to support a version flag.
bool Have(const char* tool) {
    return Shell(std::string("command -v ") + tool).code == 0;
}

// One installed prefix for the whole suite: installing is the slow part.
class Installed : public ::testing::Test {
  protected:
    // Static because gtest builds a new fixture object for each test, while the installation has
    // to outlive them all.
    static inline fs::path prefix, elsewhere;
    static inline ShellRun install;

    static void SetUpTestSuite() {
        // The process id keeps test programs running at the same time out of each other's folders;
        // an id can be reused, so leftovers under that name are removed first.
        const fs::path root = fs::temp_directory_path() / ("kerf-install-" + std::to_string(::getpid()));
        fs::remove_all(root);
        prefix = root / "prefix";
        elsewhere = root / "elsewhere";
        fs::create_directories(elsewhere);
        // cmake --install needs the top of a build tree, so this relies on the binary lying
        // directly in it.
        const fs::path build = fs::path(KERF_BINARY).parent_path();
        // Only stored here; SetUp judges it, so a failed install fails each test with the
        // installer's output.
        install = Shell("cmake --install " + ShellQuote(build) + " --prefix " + ShellQuote(prefix));
    }
    // The parent is the root made in SetUpTestSuite, so this also removes elsewhere and the copied
    // program's folder.
    static void TearDownTestSuite() { fs::remove_all(prefix.parent_path()); }

    // A fatal failure in SetUp makes gtest skip the test body, so no test looks into a half-made
    // prefix.
    void SetUp() override { ASSERT_EQ(install.code, 0) << install.out; }
    static fs::path Share() { return prefix / "share"; }
};

TEST_F(Installed, PlaysAShippedLevelFromAnotherFolder) {
    EXPECT_TRUE(fs::exists(prefix / "bin" / "kerf"));
    EXPECT_TRUE(fs::exists(prefix / "libexec" / "kerf" / "kerf-window"));
    EXPECT_TRUE(fs::exists(Share() / "kerf" / "scenes" / "Main.json"));
    EXPECT_FALSE(fs::exists(Share() / "kerf" / "art")) << "art sources are not installed";
    // Starting from an empty folder means content cannot be found through the working directory.
    const ShellRun r = Shell("cd " + ShellQuote(elsewhere) + " && " + ShellQuote(prefix / "bin" / "kerf") +
                             " sim 'Level 1' --swipes R");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"status\""), std::string::npos) << r.out;
    const ShellRun levels = Shell("cd " + ShellQuote(elsewhere) + " && " +
                                  ShellQuote(prefix / "bin" / "kerf") + " levels --no-optimum");
    EXPECT_EQ(levels.code, 0) << levels.out;
}

// The order of the three runs matters: no content, then content named by option, then content
// beside the program. Copying the content earlier would let the first two runs find it there.
TEST_F(Installed, ACopiedProgramFindsContentBesideItAndSaysWhereItLookedWithout) {
    const fs::path copied = prefix.parent_path() / "copied";
    fs::create_directories(copied);
    fs::copy_file(prefix / "bin" / "kerf", copied / "kerf");
    const ShellRun lost =
        Shell("cd " + ShellQuote(elsewhere) + " && " + ShellQuote(copied / "kerf") + " sim 'Level 1'");
    EXPECT_EQ(lost.code, 3) << lost.out;
    EXPECT_NE(lost.out.find("looked in"), std::string::npos) << lost.out;
    EXPECT_NE(lost.out.find((copied / "content").string()), std::string::npos) << lost.out;
    EXPECT_NE(lost.out.find("--content"), std::string::npos) << lost.out;
    // Nothing lies beside the program yet, so success here comes from --content alone.
    const ShellRun told = Shell("cd " + ShellQuote(elsewhere) + " && " + ShellQuote(copied / "kerf") +
                                " sim 'Level 1' --content " + ShellQuote(Share() / "kerf"));
    EXPECT_EQ(told.code, 0) << told.out;
    fs::copy(Share() / "kerf", copied / "content", fs::copy_options::recursive);
    const ShellRun found =
        Shell("cd " + ShellQuote(elsewhere) + " && " + ShellQuote(copied / "kerf") + " sim 'Level 1'");
    EXPECT_EQ(found.code, 0) << found.out;
}

TEST_F(Installed, DesktopEntryAndMetadataPassTheValidators) {
    const fs::path desktop = Share() / "applications" / "games.kerf.Kerf.desktop";
    const fs::path metainfo = Share() / "metainfo" / "games.kerf.Kerf.metainfo.xml";
    ASSERT_TRUE(fs::exists(desktop));
    ASSERT_TRUE(fs::exists(metainfo));
    // Checked after the existence asserts, so a file that was not installed fails even on a
    // machine without the validators.
    if (!Have("desktop-file-validate") || !Have("appstreamcli"))
        GTEST_SKIP() << "desktop-file-utils or appstream missing";
    const ShellRun d = Shell("desktop-file-validate " + ShellQuote(desktop));
    EXPECT_EQ(d.code, 0) << d.out;
    // A validator can warn and still exit with 0, so the output must be empty too.
    EXPECT_EQ(d.out, "") << "no warnings either";
    const ShellRun m = Shell("appstreamcli validate --no-net " + ShellQuote(metainfo));
    EXPECT_EQ(m.code, 0) << m.out;
}

TEST_F(Installed, IconsAtEveryThemeSizeAndTheScalableOne) {
    // Each size names a square folder, so 48 looks in 48x48/apps.
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(fs::exists(Share() / "icons" / "hicolor" / dim / "apps" / "games.kerf.Kerf.png")) << dim;
    }
    EXPECT_TRUE(fs::exists(Share() / "icons" / "hicolor" / "scalable" / "apps" / "games.kerf.Kerf.svg"));
}

// In the first command the redirect order counts: stderr is pointed at the captured stream before
// stdout is dropped, so only warnings arrive. The other order would discard both.
TEST_F(Installed, ManualPageRendersWithoutWarnings) {
    const fs::path page = Share() / "man" / "man6" / "kerf.6";
    ASSERT_TRUE(fs::exists(page));
    if (!Have("man")) GTEST_SKIP() << "man-db missing";
    // Only the warnings: the page itself goes nowhere.
    const ShellRun r =
        Shell("sh -c \"MANWIDTH=80 man --warnings -l " + ShellQuote(page) + " 2>&1 >/dev/null\"");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "") << "warnings from the page";
    // Rendered again with the page kept, to check that the options and commands are documented.
    const ShellRun text = Shell("MANWIDTH=80 man -l " + ShellQuote(page));
    for (const char* option : {"--headless", "sim", "solve", "levels", "prefs", "script", "--version",
                               "--content", "--supersize", "--mode"})
        EXPECT_NE(text.out.find(option), std::string::npos) << option;
}

} // namespace
