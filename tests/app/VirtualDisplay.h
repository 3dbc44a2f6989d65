#pragma once
// Tests that need a display: without one, the current test runs in a fresh
// copy of this binary under xvfb-run, and its outcome counts here. The server
// is told not to regenerate itself whenever its last client leaves (-noreset):
// a test that closes one window and opens the next would otherwise find it
// mid-regeneration.
#include "../support/Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

enum class Where { Here, RanElsewhere, Nowhere };

inline Where RunWhereThereIsADisplay() {
    if (std::getenv("DISPLAY")) return Where::Here;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return Where::Nowhere;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string cmd = "xvfb-run -a -s \"-screen 0 800x800x24 -noreset\" " + ShellQuote(self) +
                            " --gtest_filter=" + info->test_suite_name() + "." + info->name();
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    return Where::RanElsewhere;
}

#define RUN_WITH_A_DISPLAY()                                                                                 \
    switch (RunWhereThereIsADisplay()) {                                                                     \
    case Where::Nowhere:                                                                                     \
        GTEST_SKIP() << "no display and no xvfb-run";                                                        \
    case Where::RanElsewhere:                                                                                \
        return;                                                                                              \
    case Where::Here:                                                                                        \
        break;                                                                                               \
    }
