// `kerf code LEVEL [--content DIR]`: the level code of a level file, of a
// level scene under the content folder, or of a code (written again, as this
// version writes it). A level no code can hold is refused with the reason.
#include "app/Commands.h"
#include "board/LevelCode.h"
#include "board/LevelSceneBuilder.h"
#include "platform/content/ContentLocator.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kCodeUsage = "usage: kerf code LEVEL [--content DIR]\n";

// Tries three readings of `level` in a fixed order: a path to an existing file, a level scene that
// FindLevelFile knows, and last a level code. An empty result means `error` has been filled. The
// caller prints that text without adding a line end, so the message built here for a failed code
// brings its own.
std::optional<LevelFile> LevelNamed(const std::string& level, std::string& error) {
    std::error_code ec;
    std::filesystem::path path = level;
    // With an error code passed in, a text that is no usable path, such as a long level code,
    // simply answers false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec))
        if (const auto found = LevelSceneBuilder::FindLevelFile(ContentLocator::Default(), level))
            path = *found;
    // Once a file is found, its load decides: a file with errors is reported as such and never
    // tried as a code.
    if (std::filesystem::is_regular_file(path, ec)) {
        ContentErrors errors;
        auto file = LevelFile::Load(path, errors);
        if (!file) error = ToString(errors);
        return file;
    }
    LevelCode::Reading code = LevelCode::Decode(level);
    if (!code.level)
        error = level + ": is neither a level file nor a level scene, and as a level code it " + code.reason +
                "\n";
    // A member of a local is not moved out on return by itself, so std::move spares a copy. After
    // a failed decode this is the empty optional.
    return std::move(code.level);
}

} // namespace

int RunCodeCommand(const Args& args) {
    std::string level;
    ArgReader r(args);
    while (!r.Done()) {
        const std::string a = r.Next();
        std::string text;
        // When the value is missing, Value sets the reader's error and the condition fails, so
        // `--content` falls to the next branch, where its leading dash leads to the usage message.
        if (a == "--content" && r.Value(a, text)) {
            ContentLocator::Use(text);
        } else if (a.empty() || a[0] == '-' || !level.empty()) {
            // Both temporary strings live until the fprintf call ends, so their c_str() pointers
            // hold that long.
            std::fprintf(stderr, "kerf code: %s\n%s",
                         r.Error().empty() ? ("unexpected argument \"" + a + "\"").c_str()
                                           : r.Error().c_str(),
                         kCodeUsage);
            return kExitUsage;
        } else {
            level = a;
        }
    }
    if (level.empty()) {
        std::fprintf(stderr, "kerf code: which level?\n%s", kCodeUsage);
        return kExitUsage;
    }
    std::string error;
    // The whole command line has been read by now, so `--content` counts even when it follows the
    // level.
    const std::optional<LevelFile> file = LevelNamed(level, error);
    if (!file) {
        std::fprintf(stderr, "kerf code: %s", error.c_str());
        return kExitBadContent;
    }
    const std::optional<std::string> code = LevelCode::Encode(*file, error);
    if (!code) {
        std::fprintf(stderr, "kerf code: %s: has no level code: %s\n", level.c_str(), error.c_str());
        return kExitBadContent;
    }
    std::printf("%s\n", code->c_str());
    return kExitOk;
}
