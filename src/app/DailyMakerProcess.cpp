/*
 * Runs `kerf daily` as a child process and collects its stdout on a thread, so the caller can poll
 * without blocking. The constructor starts the thread, Run spawns the child, drains the pipe,
 * reaps the child and then publishes the answer. The mutex guards the child's id, the stop flag
 * and the answer, which the thread shares with Poll and the destructor.
 */
#include "app/DailyMakerProcess.h"

#include "platform/core/AppInfo.h"

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The lambda copies date and contentRoot because the references may be gone before the thread uses
// them. thread_ is the last member, so the mutex and flags exist before Run starts.
DailyMakerProcess::DailyMakerProcess(const std::string& date, const std::filesystem::path& contentRoot)
    : thread_([this, date, contentRoot] { Run(FindKerf(), date, contentRoot); }) {}

// SIGTERM ends the child's output, which lets Run leave its read loop and the join return. The
// lock is released before joining because Run takes it too.
DailyMakerProcess::~DailyMakerProcess() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        if (child_ > 0) ::kill(child_, SIGTERM);
    }
    thread_.join();
}

// Hands out a copy, so the answer stays and later calls get the same one.
std::optional<std::optional<std::string>> DailyMakerProcess::Poll() {
    const std::lock_guard lock(mutex_);
    return answer_;
}

std::filesystem::path DailyMakerProcess::FindKerf() {
    const std::filesystem::path folder = AppInfo::ProgramFolder();
    if (folder.empty()) return {};
    // From /opt/x/lib/app this tries /opt/x/lib/app/kerf, then /opt/x/bin/kerf.
    for (const std::filesystem::path& candidate :
         {folder / "kerf", folder.parent_path().parent_path() / "bin" / "kerf"})
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    return {};
}

void DailyMakerProcess::Run(std::filesystem::path program, std::string date,
                            std::filesystem::path contentRoot) {
    std::optional<std::string> made;
    int out[2] = {-1, -1};
    // O_CLOEXEC closes both pipe ends in the child, leaving it only the copy that dup2 makes as
    // stdout.
    if (!program.empty() && ::pipe2(out, O_CLOEXEC) == 0) {
        std::vector<std::string> args = {program.string(), "daily", "--date", date};
        if (!contentRoot.empty()) args.insert(args.end(), {"--content", contentRoot.string()});
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change until the spawn is done.
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        {
            // Spawning under the lock means the destructor either finds child_ set or has set
            // stopping_ first, and then no child starts.
            const std::lock_guard lock(mutex_);
            if (!stopping_ &&
                posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
                child_ = pid;
        }
        // Closing out[1] in this process matters: while it stays open, read would never report the
        // end of the output.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string text;
        char buffer[4096];
        // Output past the cap is still read but dropped, so the child cannot block on a full pipe;
        // the size test below then refuses it.
        for (ssize_t n; pid > 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            if (text.size() < kMaxAnswer) text.append(buffer, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
            text.size() < kMaxAnswer)
            made = std::move(text);
    }
    const std::lock_guard lock(mutex_);
    child_ = -1;
    answer_ = std::move(made);
}
