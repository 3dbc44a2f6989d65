#pragma once
// Runs a command line through /bin/sh, for the tests that drive whole
// programs: what it wrote on its standard output and how it ended. The
// redirections are the caller's (" 2>&1" to read its errors too).
//
// A checkout may live anywhere, a path with spaces or quotes included, so
// every path a command carries goes through ShellQuote.
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

struct ShellRun {
    int code = -1; // the exit status; -1 when it did not start or did not exit
    std::string out;
};

// One shell word, whatever the text holds: single quotes keep everything
// but a single quote, which is closed, escaped and reopened.
inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

inline std::string ShellQuote(const std::filesystem::path& path) {
    return ShellQuote(path.string());
}

inline std::string ShellQuote(const char* text) {
    return ShellQuote(std::string(text));
}

// The game's binary as one shell word.
inline std::string KerfBinary() {
    return ShellQuote(KERF_BINARY);
}

inline ShellRun RunShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
