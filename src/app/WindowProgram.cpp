/*
 * Turns the running process into the window program. The path is worked out from the running
 * binary's own place, the arguments are laid out as execv wants them, and control comes back here
 * only if the start failed.
 */
#include "app/WindowProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Beside `kerf` in the build tree and a copied folder; in libexec/kerf/ when
// installed under a prefix.
std::filesystem::path WindowProgramPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "kerf-window";
    const std::filesystem::path beside = self.parent_path() / "kerf-window";
    if (std::filesystem::exists(beside, ec)) return beside;
    return self.parent_path().parent_path() / "libexec" / "kerf" / "kerf-window";
}

} // namespace

int StartWindowProgram(const Args& args) {
    const std::string path = WindowProgramPath().string();
    // The pointers lean on path and args, which both outlive the execv call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the list by this null.
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    std::fprintf(stderr, "kerf: cannot start the window program %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return 1;
}
