// The commands take a level code wherever they take a level file.
#include "KerfCommand.h"

#include <gtest/gtest.h>

#include <string>

// The commands take a code where they take a level file, and say why one is refused.
TEST(LevelCodeCommand, TheCommandsPlayACodeAsTheLevelItCameFrom) {
    const std::string file = std::string(KERF_CONTENT_DIR) + "/levels/Classic/020.json";
    const CommandRun code = Kerf("code " + ShellQuote(file));
    ASSERT_EQ(code.exitCode, 0) << code.err;
    const std::string text = code.out.substr(0, code.out.find('\n'));
    EXPECT_EQ(Kerf("code \"Level 20\"").out, code.out) << "a scene name gives the same code";
    const CommandRun fromFile = Kerf("solve " + ShellQuote(file) + " --workers 2");
    const CommandRun fromCode = Kerf("solve " + text + " --workers 2");
    ASSERT_EQ(fromCode.exitCode, 0) << fromCode.err;
    EXPECT_EQ(fromCode.Json()["moves"], fromFile.Json()["moves"]);
    const CommandRun played =
        Kerf("sim " + text + " --swipes " + fromCode.Json()["swipes"].get<std::string>());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_EQ(played.Json()["status"], "complete");

    std::string damaged = text;
    damaged[3] = damaged[3] == 'A' ? 'B' : 'A';
    const CommandRun refused = Kerf("sim " + damaged);
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.err.find("checksum"), std::string::npos) << refused.err;
    EXPECT_EQ(Kerf("sim \"Levl 20\"").exitCode, 2) << "no code has a space: a mistyped name";
}
