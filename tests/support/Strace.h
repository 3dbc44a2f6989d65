#pragma once
// A command prefix that runs the game under strace, for the tests that kill it or fail its writes at a
// chosen system call. LeakSanitizer cannot work under a tracer, so a sanitized build's leak check is
// turned off for the traced run alone.
#include <string>

inline std::string UnderStrace(const std::string& options) {
    return "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq " + options + " ";
}
