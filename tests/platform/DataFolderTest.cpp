/*
 * Runs the data folder lookup through a table of environments and checks both the path returned
 * and that the folder now exists. The expected order is the override, then XDG_DATA_HOME if it is
 * an absolute path, then .local/share under HOME. ScopedEnv sets the two variables for each row
 * and restores them when the row ends.
 */
#include "platform/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {
// Sets or clears an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string because setenv may invalidate the pointer getenv returned. An unset
        // variable leaves old_ without a value, which the destructor tells apart from one set to
        // empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive this object; the literals used below do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, ResolvesByPrecedenceAndCreatesTheFolder) {
    std::string pattern = (fs::temp_directory_path() / "kerf-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;

    struct Case {
        const char* name;
        std::string overrideDir;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    };
    // The rows that fall back to home use home, home2 and home3, so a folder created by an earlier
    // row cannot satisfy the existence check of a later one.
    const Case cases[] = {
        {"override wins", (root / "cli" / "nested").string(), (root / "xdg").string(),
         (root / "home").string(), root / "cli" / "nested"},
        {"xdg data home", "", (root / "xdg").string(), (root / "home").string(), root / "xdg" / "kerf"},
        {"empty xdg falls to home", "", std::string(), (root / "home").string(),
         root / "home" / ".local" / "share" / "kerf"},
        {"unset xdg falls to home", "", std::nullopt, (root / "home2").string(),
         root / "home2" / ".local" / "share" / "kerf"},
        {"relative xdg is ignored", "", std::string("relative/xdg"), (root / "home3").string(),
         root / "home3" / ".local" / "share" / "kerf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        const std::string resolved = DataFolder::Resolve(c.overrideDir);
        EXPECT_EQ(fs::path(resolved), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    EXPECT_FALSE(fs::exists("relative")); // a relative variable must not create folders where we run
    fs::remove_all(root);
}
} // namespace
