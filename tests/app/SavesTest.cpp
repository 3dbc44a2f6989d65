// What the commands do with the player's saves when the data folder cannot take them, when another game
// writes it, and when they only read it.
#include "../board/KerfCommand.h"

#include "platform/render/ImageFile.h"
#include "platform/storage/DataFolderLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

fs::path FreshDir(const std::string& what) {
    static int n = 0;
    const fs::path dir = fs::temp_directory_path() / ("kerf-saves-" + what + "-" +
                                                      std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every folder and file under `root`, `root` included, readable by anyone, so that another user can
// reach what this test's user made, whatever its umask.
void OpenToEveryone(const fs::path& root) {
    const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    auto open = [&](const fs::path& p) {
        const bool folder = fs::is_directory(p);
        const bool program = (fs::status(p).permissions() & fs::perms::owner_exec) != fs::perms::none;
        fs::permissions(p, read | (folder || program ? enter : fs::perms::none), fs::perm_options::add);
    };
    open(root);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        open(entry.path());
}

// A data folder this test's user may read but not write, and who runs the game on it. As root,
// permissions do not hold, so the command runs as an unprivileged user instead, with a copy of the
// game (program and content) in a temporary folder of its own: the checkout may sit in a private
// folder that user cannot enter. `cannot` says why the case cannot run here, if it cannot.
struct ReadOnlyFolder {
    fs::path dir;
    std::string runAs;
    std::string binary = KERF_BINARY;
    std::string cannot;

    explicit ReadOnlyFolder(const fs::path& d) : dir(d) {
        if (geteuid() != 0) {
            // The files too: a folder that cannot be written still lets its owner write the files in it.
            SetWritable(false);
            return;
        }
        runAs = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        const fs::path copy = FreshDir("program");
        fs::copy_file(KERF_BINARY, copy / "kerf");
        fs::copy(KERF_CONTENT_DIR, copy / "content", fs::copy_options::recursive);
        binary = (copy / "kerf").string();
        OpenToEveryone(copy);
        OpenToEveryone(dir);
        SetWritable(false);
        cannot = WhyTheOtherUserCannotRun(copy);
    }
    ~ReadOnlyFolder() {
        SetWritable(true);
        if (!runAs.empty()) fs::remove_all(fs::path(binary).parent_path());
    }

  private:
    void SetWritable(bool writable) const {
        const auto options = writable ? fs::perm_options::add : fs::perm_options::remove;
        fs::permissions(dir, fs::perms::owner_write, options);
        for (const auto& entry : fs::directory_iterator(dir))
            fs::permissions(entry.path(), fs::perms::owner_write, options);
    }

    std::string WhyTheOtherUserCannotRun(const fs::path& copy) const {
        if (RunShell(runAs + "true 2>/dev/null").code != 0)
            return "this machine lets no other user run a command (" + runAs + "failed)";
        const std::string reach = runAs + "sh -c " +
                                  ShellQuote("test -x " + ShellQuote(copy / "kerf") + " && test -r " +
                                             ShellQuote(dir / "prefs.sqlite")) +
                                  " 2>/dev/null";
        if (RunShell(reach).code != 0)
            return "user 65534 cannot reach " + copy.string() + " or " + dir.string() +
                   ": the temporary folder, or one above it, is private";
        return "";
    }
};

CommandRun KerfAs(const ReadOnlyFolder& folder, const std::string& args) {
    return Kerf(args, folder.runAs, folder.binary);
}

std::string Played(const fs::path& dataDir) {
    return "sim --mode Classic --level 1 --swipes R --data-dir " + ShellQuote(dataDir.string());
}

void PlayOnce(const fs::path& dataDir) {
    const CommandRun run = Kerf(Played(dataDir));
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

std::string ScriptFile() {
    const fs::path file =
        fs::temp_directory_path() / ("kerf-saves-script-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << "frames 2\n";
    return file.string();
}

TEST(Saves, ACommandThatCannotKeepItsSavesSaysSoAndExitsFour) {
    struct Place {
        const char* name;
        fs::path (*make)();
    };
    const Place places[] = {
        {"a plain file as the data folder",
         [] {
             const fs::path file = FreshDir("file") / "not-a-folder";
             std::ofstream(file) << "x";
             return file;
         }},
        {"a folder where the store goes",
         [] {
             const fs::path dir = FreshDir("store-folder");
             fs::create_directories(dir / "prefs.sqlite");
             return dir;
         }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const fs::path dir = place.make();
        for (const std::string& args :
             {Played(dir), "--headless --scene Main --frames 3 --data-dir " + ShellQuote(dir.string()),
              "script " + ShellQuote(ScriptFile()) + " --data-dir " + ShellQuote(dir.string())}) {
            const CommandRun run = Kerf(args);
            EXPECT_EQ(run.exitCode, 4) << args << "\n" << run.err;
            EXPECT_THAT(run.err, HasSubstr("annot be s")) << args; // "cannot be saved" / "cannot be stored"
            EXPECT_EQ(run.out, "") << "nothing is played when it cannot be kept: " << args;
        }
    }
    // A folder the player may not write: the game's own progress is refused the same way.
    const fs::path dir = FreshDir("read-only");
    PlayOnce(dir);
    const std::string before = ReadBytes(dir / "prefs.sqlite");
    {
        const ReadOnlyFolder readOnly(dir);
        if (!readOnly.cannot.empty()) GTEST_SKIP() << "the read-only case cannot run: " << readOnly.cannot;
        const CommandRun run = KerfAs(readOnly, "sim --mode Classic --level 2 --swipes R --data-dir " +
                                                    ShellQuote(dir.string()));
        EXPECT_EQ(run.exitCode, 4) << run.err;
        EXPECT_THAT(run.err, HasSubstr("progress cannot be saved"));
    }
    EXPECT_EQ(ReadBytes(dir / "prefs.sqlite"), before);
}

TEST(Saves, ASecondWriterOnTheSameFolderIsToldAndExitsFive) {
    const fs::path dir = FreshDir("busy");
    PlayOnce(dir);
    const std::string before = Kerf("prefs --data-dir " + ShellQuote(dir.string())).out;
    std::string error;
    auto held = DataFolderLock::Acquire(dir.string(), DataFolderLock::Wait::No, error);
    ASSERT_TRUE(held) << error;
    const std::string d = ShellQuote(dir.string());
    for (const std::string& args :
         {"sim --mode Classic --level 2 --swipes R --data-dir " + d,
          "--headless --scene Main --frames 3 --data-dir " + d,
          "script " + ShellQuote(ScriptFile()) + " --data-dir " + d, "--frames 3 --data-dir " + d}) {
        const CommandRun run = Kerf(args);
        EXPECT_EQ(run.exitCode, 5) << args << "\n" << run.err;
        EXPECT_THAT(run.err, HasSubstr("in use by another Kerf (process " + std::to_string(getpid()) + ")"))
            << args;
    }
    // Reading needs no lock: the store is shown while the other game holds the folder.
    const CommandRun shown = Kerf("prefs --data-dir " + d);
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.out, before);
    held.reset();
    EXPECT_EQ(Kerf("sim --mode Classic --level 2 --swipes R --data-dir " + d).exitCode, 0);
}

TEST(Saves, PrefsReadsAStoreInAFolderItMayNotWrite) {
    // Shown whole, not as an empty store.
    const fs::path dir = FreshDir("prefs-read-only");
    PlayOnce(dir);
    const ReadOnlyFolder readOnly(dir);
    if (!readOnly.cannot.empty()) GTEST_SKIP() << "the read-only case cannot run: " << readOnly.cannot;
    const CommandRun run = KerfAs(readOnly, "prefs --data-dir " + ShellQuote(dir.string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Json()["crystals"], 80);
}

TEST(Saves, PrefsOnlyReadsTheStore) {
    const fs::path dir = FreshDir("prefs-damaged");
    PlayOnce(dir);
    // A damaged store is reported and left as it is, not set aside or replaced.
    std::ofstream(dir / "prefs.sqlite", std::ios::trunc) << std::string(5000, 'z');
    const CommandRun damaged = Kerf("prefs --data-dir " + ShellQuote(dir.string()));
    EXPECT_EQ(damaged.exitCode, 4);
    EXPECT_THAT(damaged.err, HasSubstr("cannot be read"));
    EXPECT_EQ(ReadBytes(dir / "prefs.sqlite"), std::string(5000, 'z'));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2)
        << "store and lock file only";
    // A folder never played in reads as empty and is not made.
    const CommandRun none = Kerf("prefs --data-dir " + ShellQuote((dir / "never").string()));
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "{}\n");
    EXPECT_FALSE(fs::exists(dir / "never"));
}

// The mean brightness of the top rows of a screenshot: the notice strip is dark over a light sky.
double TopBrightness(const Bitmap& b, int rows) {
    double sum = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < b.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * b.width + x) * 4;
            sum += b.pixels[i] + b.pixels[i + 1] + b.pixels[i + 2];
        }
    return sum / (3.0 * rows * b.width);
}

TEST(Saves, TheWindowTellsThePlayerOnScreenWhenProgressCannotBeKept) {
    if (std::system("command -v xvfb-run > /dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = FreshDir("window");
    std::ofstream(dir / "not-a-folder") << "x";
    double brightness[2] = {};
    const fs::path dataDirs[2] = {dir / "good", dir / "not-a-folder"};
    for (int i = 0; i < 2; ++i) {
        const fs::path shot = dir / ("shot" + std::to_string(i) + ".png");
        const std::string command = "xvfb-run -a -s \"-screen 0 1080x1920x24\" " + KerfBinary() +
                                    " --size 270x480 --data-dir " + ShellQuote(dataDirs[i].string()) +
                                    " --screenshot " + ShellQuote(shot.string()) +
                                    " --at-frame 30 > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const Bitmap b = ImageFile::Load(shot.string());
        ASSERT_FALSE(b.Empty());
        brightness[i] = TopBrightness(b, 20);
    }
    EXPECT_GT(brightness[0], 100) << "no notice: the sky shows";
    EXPECT_LT(brightness[1], 60) << "the notice strip covers the top";
}

} // namespace
