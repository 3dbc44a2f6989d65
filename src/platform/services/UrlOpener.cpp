/*
 * Hands a web address to an opener program once its scheme and characters pass a check; a refusal
 * or a failed start is logged and returns false, and the program's name is one process-wide string
 * that SetProgram overwrites for later calls.
 */
#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"
#include "platform/services/UrlLaunch.h"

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
    // The space, control characters and DEL are refused. The unsigned type matters: a UTF-8 byte
    // such as 0xC3 is 195 and passes, but would be negative in a signed char and fall below 0x21.
    for (const unsigned char c : address)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}

bool Open(const std::string& address) {
    if (!IsOpenableAddress(address)) {
        Log::Warning("Not opening \"" + address + "\": only http and https addresses are opened");
        return false;
    }
    if (UrlLaunch::Start(ProgramName(), address)) return true;
    Log::Warning("Cannot start the URL opener " + ProgramName());
    return false;
}

void SetProgram(const std::string& program) {
    ProgramName() = program;
}
const std::string& Program() {
    return ProgramName();
}

} // namespace UrlOpener
