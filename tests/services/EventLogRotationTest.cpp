// The event logs grow no further than their size: a file that reaches it is moved aside to
// "<name>.1", replacing the one before, and a fresh file takes the next lines, none of them split
// or lost between the two.
#include "platform/services/JsonLinesFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct DataFolder {
    fs::path dir = fs::temp_directory_path() / ("kerf-rotation-" + std::to_string(::getpid()));
    DataFolder() { fs::remove_all(dir); }
    ~DataFolder() { fs::remove_all(dir); }
};

nlohmann::ordered_json Event(int n) {
    return {{"event", "Level_Complete"}, {"n", n}};
}

TEST(EventLogRotation, AFullLogIsMovedAsideOnceAndTheNextLinesStartAFreshOne) {
    const DataFolder data;
    constexpr std::uintmax_t kMax = 300;
    JsonLinesFile log("events/app-events.jsonl", kMax);
    const fs::path file = data.dir / "events" / "app-events.jsonl", previous = file.string() + ".1";
    const std::size_t lineBytes = Event(10).dump().size() + 1;
    const int perFile = static_cast<int>(kMax / lineBytes);
    const int total = 5 * perFile + 3;
    for (int n = 10; n < 10 + total; ++n)
        log.Append(data.dir.string(), Event(n));
    ASSERT_TRUE(fs::exists(previous));
    EXPECT_LE(fs::file_size(file), kMax);
    EXPECT_LE(fs::file_size(previous), kMax);
    EXPECT_FALSE(fs::exists(file.string() + ".2")) << "one previous file is kept, no more";
    // The two files hold the latest lines, in order, each whole.
    std::vector<std::string> lines = Lines(previous);
    for (const std::string& line : Lines(file))
        lines.push_back(line);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(perFile + 3));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], Event(10 + total - static_cast<int>(lines.size()) + static_cast<int>(i)).dump());
}

// A game started on a log already at its size moves it aside before its first line.
TEST(EventLogRotation, ALogLeftFullByAnEarlierRunIsMovedAsideAtTheFirstLine) {
    const DataFolder data;
    const fs::path file = data.dir / "events" / "progress-events.jsonl";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << std::string(99, 'x') << "\n";
    JsonLinesFile log("events/progress-events.jsonl", 120);
    log.Append(data.dir.string(), Event(1));
    EXPECT_EQ(Lines(file), std::vector<std::string>{Event(1).dump()});
    EXPECT_EQ(Lines(file.string() + ".1"), std::vector<std::string>{std::string(99, 'x')});
}

} // namespace
