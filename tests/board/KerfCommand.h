#pragma once
// Runs the game binary as a shell would, keeping stdout and stderr apart,
// for the tests that check the command-line tools end to end.
#include "../support/Shell.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <unistd.h>

struct CommandRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    nlohmann::json Json() const { return nlohmann::json::parse(out); }
};

// `prefix` goes before the binary through the shell, e.g. "setpriv ... "; `binary` is the game's
// program unless a copy of it is to run.
inline CommandRun Kerf(const std::string& args, const std::string& prefix = "",
                       const std::string& binary = KERF_BINARY) {
    // One file per process and call: CTest runs the cases side by side.
    static int calls = 0;
    const std::string errFile = testing::TempDir() + "kerf_stderr_" + std::to_string(::getpid()) + "_" +
                                std::to_string(++calls) + ".txt";
    const ShellRun shell = RunShell(prefix + ShellQuote(binary) + " " + args + " 2>" + ShellQuote(errFile));
    CommandRun run{shell.code, shell.out, {}};
    if (FILE* err = fopen(errFile.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, err)) > 0;)
            run.err.append(buffer, n);
        fclose(err);
    }
    std::remove(errFile.c_str());
    return run;
}
