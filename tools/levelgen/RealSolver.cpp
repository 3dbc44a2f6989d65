/*
 * Starts the kerf program as a child process, collects what it prints and turns that JSON into
 * plain structs. Solve, Sim and Explore differ only in their arguments and the fields they read;
 * all go through Run, which blocks until the child has ended. The object holds nothing but the
 * binary's path, so calls do not affect each other through it.
 */
#include "tools/levelgen/RealSolver.h"

#include "platform/core/AppInfo.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

RealSolver::RealSolver(std::string kerfBinary) : binary_(std::move(kerfBinary)) {}

// The build tree's kerf beside tools/, found from this program's own place only.
std::string RealSolver::DefaultBinary() {
    // A program folder of build/tools gives build/kerf. Without a known folder the path stays
    // empty, and no search elsewhere is tried.
    const std::filesystem::path folder = AppInfo::ProgramFolder();
    if (folder.empty()) return {};
    return (folder.parent_path() / "kerf").string();
}

// The arguments go straight to execv without a shell, so spaces and quotes in a level path need no
// escaping.
std::optional<std::string> RealSolver::Run(const std::vector<std::string>& args) const {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]), close(out[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]), close(out[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary_.c_str()));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary_.c_str(), argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied
        // from the parent, which would otherwise run or print twice; 127 makes the status test
        // below report failure.
        _exit(127);
    }
    // The parent must drop its own write end, or read would never see the end of the output.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // The pipe is emptied before waiting for the child: one that prints more than the pipe holds
    // would block, and waiting first would hang both.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Output from a child that was killed or returned an error is thrown away, even if it looks
    // complete.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// Keeps two kinds of "no" apart: ran is false with an error when there is no usable answer, while
// ran true with solvable false is the solver's own verdict.
RealSolver::Proof RealSolver::Solve(const std::string& levelPath, int maxMoves) const {
    Proof proof;
    const auto text = Run({"solve", levelPath, "--max-moves", std::to_string(maxMoves)});
    if (!text) {
        proof.error = binary_ + " solve failed on " + levelPath;
        return proof;
    }
    // With exceptions off, broken JSON becomes a discarded value, which fails the is_object test.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("solvable")) {
        proof.error = "unreadable answer from solve: " + *text;
        return proof;
    }
    proof.ran = true;
    proof.solvable = j.value("solvable", false);
    proof.moves = j.value("moves", 0);
    proof.swipes = j.value("swipes", "");
    return proof;
}

std::optional<RealSolver::Play> RealSolver::Sim(const std::string& levelPath,
                                                const std::string& swipes) const {
    std::vector<std::string> args{"sim", levelPath};
    if (!swipes.empty()) args.insert(args.end(), {"--swipes", swipes});
    const auto text = Run(args);
    if (!text) return std::nullopt;
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    return Play{j.value("status", ""), j.value("moves", 0), j.value("frames", 0)};
}

std::optional<RealSolver::Exploration> RealSolver::Explore(const std::string& levelPath, int maxMoves,
                                                           int maxStates, int workers) const {
    const auto text = Run({"solve", levelPath, "--graph", "--max-moves", std::to_string(maxMoves),
                           "--max-states", std::to_string(maxStates), "--workers", std::to_string(workers)});
    if (!text) return std::nullopt;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("graph")) return std::nullopt;
    Exploration e;
    e.proof.ran = true;
    e.proof.solvable = j.value("solvable", false);
    e.proof.moves = j.value("moves", 0);
    e.proof.swipes = j.value("swipes", "");
    // Moved rather than copied, as the graph can be large; this is why j is not const.
    e.graph = std::move(j["graph"]);
    return e;
}
