#include "platform/services/UrlLaunch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace UrlLaunch {

bool Start(const std::string& program, const std::string& address) {
    std::string name = program;
    std::string argument = address;
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener hands the address on and exits; reaping it keeps no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace UrlLaunch
