#include "app/WindowProgram.h"

#include "platform/core/AppInfo.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Beside `kerf` in the build tree and a copied folder; in libexec/kerf/ when installed under a
// prefix. Only ever found from the running program's own place: a bare name would be looked up in
// the working folder, which may hold anything.
std::vector<std::filesystem::path> WindowProgramCandidates() {
    const std::filesystem::path folder = AppInfo::ProgramFolder();
    if (folder.empty()) return {};
    return {folder / "kerf-window", folder.parent_path() / "libexec" / "kerf" / "kerf-window"};
}

std::filesystem::path FindWindowProgram(const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& candidate : candidates)
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    return {};
}

void SayWhereItWasLookedFor(const std::vector<std::filesystem::path>& candidates) {
    if (candidates.empty()) {
        std::fprintf(stderr, "kerf: cannot find the window program: the system does not say where this "
                             "program lives (is /proc mounted?)\n");
        return;
    }
    std::fprintf(stderr, "kerf: cannot find the window program kerf-window; looked in:\n");
    for (const std::filesystem::path& candidate : candidates)
        std::fprintf(stderr, "  %s\n", candidate.lexically_normal().c_str());
}

} // namespace

int StartWindowProgram(const Args& args) {
    const std::vector<std::filesystem::path> candidates = WindowProgramCandidates();
    const std::string path = FindWindowProgram(candidates).string();
    if (path.empty()) {
        SayWhereItWasLookedFor(candidates);
        return 1;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    std::fprintf(stderr, "kerf: cannot start the window program %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return 1;
}
