#pragma once
// Runs a command line through /bin/sh, for the tests that drive whole
// programs: what it wrote on its standard output and how it ended. The
// redirections are the caller's (" 2>&1" to read its errors too).
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct ShellRun {
    int code = -1; // the exit status; -1 when it did not start or did not exit
    std::string out;
};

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
