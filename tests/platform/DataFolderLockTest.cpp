/*
 * These tests check that one process at a time can hold a data folder's lock, using real child
 * processes as rivals. Each test gets its own temporary folder, and a rival's answer comes back as
 * an exit status, with its error text sent through a pipe.
 */
#include "platform/storage/DataFolderLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DataFolderLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string, and dir_ takes its value only afterwards.
        std::string pattern = (fs::temp_directory_path() / "kerf-lock-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Whether another process can take the lock now; it gives it up at once.
    bool OtherProcessGetsIt(std::string* error = nullptr) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            std::string why;
            auto lock = DataFolderLock::Acquire(dir_.string(), DataFolderLock::Wait::No, why);
            // An empty text writes zero bytes, which is no failure. Only a negative result ends
            // with status 2, which the parent counts as not getting the lock.
            if (write(fds[1], why.data(), why.size()) < 0) _exit(2);
            // _exit skips the exit handlers and stdio buffers copied from the test process, which
            // would otherwise run or flush twice.
            _exit(lock ? 0 : 1);
        }
        // While the parent kept this write end open, the read loop below would never see end of
        // file.
        close(fds[1]);
        std::string why;
        char buffer[512];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            why.append(buffer, n);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (error) *error = why;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    fs::path dir_;
};

TEST_F(DataFolderLockTest, OneHolderAtATimeAndTheOtherIsToldWho) {
    std::string error;
    auto lock = DataFolderLock::Acquire(dir_.string(), DataFolderLock::Wait::No, error);
    ASSERT_TRUE(lock) << error;
    std::string why;
    EXPECT_FALSE(OtherProcessGetsIt(&why));
    EXPECT_NE(why.find("in use by another Kerf (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << why;
    lock.reset();
    EXPECT_TRUE(OtherProcessGetsIt());
}

TEST_F(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        std::string error;
        auto lock = DataFolderLock::Acquire(dir_.string(), DataFolderLock::Wait::No, error);
        const char held = lock ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(2);
        // Keeps the holder alive with the lock until the signal comes.
        pause();
        _exit(0);
    }
    close(ready[1]);
    char held = 0;
    // Blocks until the child has tried the lock, so the checks below cannot run too early.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, 'y');
    EXPECT_FALSE(OtherProcessGetsIt());
    kill(holder, SIGKILL);
    // Waiting until the process is really gone keeps the next attempt from racing its death.
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(OtherProcessGetsIt());
}

TEST_F(DataFolderLockTest, AFolderThatCannotHoldTheLockFileSaysSo) {
    std::string error;
    EXPECT_FALSE(
        DataFolderLock::Acquire((dir_ / "missing" / "deeper").string(), DataFolderLock::Wait::No, error));
    EXPECT_NE(error.find("cannot make the lock file"), std::string::npos) << error;
}

} // namespace
