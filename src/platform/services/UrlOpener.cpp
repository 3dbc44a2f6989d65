/*
 * Checks a web address, then starts a configurable program with it and returns without waiting for
 * that program to finish. The program name is shared by Open, SetProgram and Program.
 */
#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace {

std::string& ProgramName() {
    static std::string program = "xdg-open";
    return program;
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

namespace UrlOpener {

bool IsOpenableAddress(const std::string& address) {
    if (!StartsWith(address, "https://") && !StartsWith(address, "http://")) return false;
    // Reading bytes as unsigned lets UTF-8 through: 0xC3 is 195 here, but would be -61 as a signed
    // char and fail the test below. Spaces and control characters are refused.
    for (const unsigned char c : address)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}

bool Open(const std::string& address) {
    if (!IsOpenableAddress(address)) {
        Log::Warning("Not opening \"" + address + "\": only http and https addresses are opened");
        return false;
    }
    // argv needs writable character pointers, hence the local copies.
    std::string program = ProgramName();
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, and a bare program name is searched for in PATH.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("Cannot start the URL opener " + program);
        return false;
    }
    // The opener hands the address on and exits; reaping it keeps no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void SetProgram(const std::string& program) {
    ProgramName() = program;
}
const std::string& Program() {
    return ProgramName();
}

} // namespace UrlOpener
