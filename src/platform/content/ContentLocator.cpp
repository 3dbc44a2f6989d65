/*
 * Tries fixed places around the program's folder and takes the first that holds the scene file,
 * unless Use() has named a folder; Default() searches once at most and keeps the result, even an
 * empty one.
 */
#include "platform/content/ContentLocator.h"

#include "platform/core/AppInfo.h"

// For /opt/kerf/bin these are /opt/kerf/bin/content, /opt/kerf/share/kerf, /opt/share/kerf and
// /opt/kerf/content.
std::vector<std::filesystem::path> ContentLocator::Candidates(const std::filesystem::path& programFolder) {
    return {programFolder / "content", programFolder.parent_path() / "share" / "kerf",
            programFolder.parent_path().parent_path() / "share" / "kerf",
            programFolder.parent_path() / "content"};
}

bool ContentLocator::IsContentFolder(const std::filesystem::path& folder) {
    // With an error code, a folder that cannot be looked into counts as no match instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "scenes" / "Main.json", ec);
}

std::optional<std::filesystem::path> ContentLocator::Find(const std::filesystem::path& programFolder) {
    // No program folder is no place to look: its candidates would be relative to the working folder.
    if (programFolder.empty()) return std::nullopt;
    for (const std::filesystem::path& candidate : Candidates(programFolder))
        if (IsContentFolder(candidate)) return candidate.lexically_normal();
    return std::nullopt;
}

namespace {
std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> chosen;
    return chosen;
}
} // namespace

std::filesystem::path ContentLocator::Default() {
    // Checked on each call, so Use() still takes effect after a search has been made.
    if (Chosen()) return *Chosen();
    static const std::filesystem::path found =
        Find(AppInfo::ProgramFolder()).value_or(std::filesystem::path());
    return found;
}

void ContentLocator::Use(const std::filesystem::path& folder) {
    Chosen() = folder;
}
