// Replays every input kept under tests/fuzz/data/<target>/ — seeds and inputs that once found a fault —
// through its fuzz target, in every build (the sanitized one included).
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

TEST(FuzzRegression, EveryKeptInputIsHandled) {
    const fs::path root = KERF_TEST_DATA;
    std::size_t replayed = 0;
    for (const fuzz::Named& target : fuzz::Targets()) {
        const fs::path folder = root / target.name;
        ASSERT_TRUE(fs::is_directory(folder)) << "no inputs kept for " << target.name;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u);
}

} // namespace
