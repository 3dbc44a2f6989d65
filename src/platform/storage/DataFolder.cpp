#include "platform/storage/DataFolder.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// An unset variable and an empty one mean the same thing to the desktop's base-directory rules.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFromPasswordDatabase() {
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}
} // namespace

std::string DataFolder::Resolve(const std::string& overrideDir) {
    const std::string dir = Locate(overrideDir);
    Create(dir);
    return dir;
}

std::string DataFolder::Locate(const std::string& overrideDir) {
    return overrideDir.empty() ? (fs::path(DefaultBase()) / "kerf").string() : overrideDir;
}

std::string DataFolder::DefaultBase() {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and would move with the working
    // directory, so it is ignored like an unset one.
    const std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return xdg;
    std::string home = Env("HOME");
    if (home.empty()) home = HomeFromPasswordDatabase();
    if (!home.empty()) return (fs::path(home) / ".local" / "share").string();
    Log::Warning("No home folder is known; keeping data in the temporary folder");
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    return ec ? std::string(".") : temp.string();
}

void DataFolder::Create(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Warning("Cannot create the data folder " + dir + ": " + ec.message());
}
