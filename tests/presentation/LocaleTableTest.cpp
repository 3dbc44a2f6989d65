// The shipped English table: every key the game's code asks for has a text,
// the two arrays stay in step, and the format patterns carry their
// placeholders.
#include "platform/engine/Engine.h"
#include "presentation/LocalizationManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Parsing is told not to throw, so a file that is absent or broken gives a discarded value, which
// the is_object check in the first test turns into a plain failure.
nlohmann::json ShippedTable() {
    std::ifstream in(std::filesystem::path(KERF_CONTENT_DIR) / "locales" / "en.json");
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(EnglishTable, ArraysStayInStepWithoutDuplicates) {
    const nlohmann::json table = ShippedTable();
    ASSERT_TRUE(table.is_object());
    ASSERT_EQ(table["_keys"].size(), table["_values"].size());
    std::set<std::string> seen;
    // insert reports false for a key already in the set. A repeated key must not ship, because
    // loading keeps its last text and would silently drop the earlier one.
    for (const auto& key : table["_keys"])
        EXPECT_TRUE(seen.insert(key.get<std::string>()).second) << key;
    for (const auto& text : table["_values"])
        EXPECT_FALSE(text.get<std::string>().empty());
}

// Loads the table through the same call that takes any JSON text, then looks up a fixed list of
// keys. A key that the code starts to use has to be added to this list to be covered.
TEST(EnglishTable, EveryKeyTheCodeAsksForHasItsText) {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1}};
    ASSERT_TRUE(LocalizationManager::LoadTable(engine.world(), ShippedTable().dump()));
    // Key and the placeholders its text must carry.
    const std::pair<const char*, int> keys[] = {
        {"common_level", 0},
        {"ingame_challenge", 0},
        {"ingame_special", 0},
        {"finish_compliments_1", 0},
        {"finish_compliments_2", 0},
        {"finish_compliments_3", 0},
        {"finish_compliments_4", 0},
        {"finish_compliments_5", 0},
        {"finish_compliments_6", 0},
        {"finish_compliments_7", 0},
        {"finish_only_x_passed", 1},
        {"home_objectives_dropinhole", 0},
        {"home_objectives_slicetheshape", 0},
        {"home_objectives_picture", 0},
        {"home_objectives_turnlimit", 1},
        {"home_objectives_challenge_turns", 2},
        {"home_objectives_challenge_time", 2},
        {"home_challenge_title", 0},
        {"home_challenge_completein", 0},
        {"home_challenge_speciallevel", 0},
        {"home_challengetype_turnlimit", 0},
        {"home_challengetype_timelimit", 0},
        {"home_challengetype_picture", 0},
        {"home_challengeunits_steps", 0},
        {"home_challengeunits_seconds", 0},
        {"home_speciallevel_watch", 0},
        {"home_speciallevel_ads", 0},
        {"home_speciallevel_toplay", 0},
        {"specialoffer_miss", 0},
        {"specialoffer_proceed", 0},
        {"store_rarity_common", 0},
        {"store_rarity_rare", 0},
        {"store_rarity_legendary", 0},
        {"store_note_specialoffers", 0},
    };
    for (const auto& [key, placeholders] : keys) {
        const std::string text = LocalizationManager::GetLocalizedString(engine.world(), key);
        EXPECT_NE(text, LocalizationManager::kMissing) << key;
        // Checks both directions: a text with 1 placeholder must contain {0} and must not contain
        // {1} or {2}. One with 0 may contain none of the three, since an unfilled placeholder
        // would show up on screen.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(text.find("{" + std::to_string(i) + "}") != std::string::npos, i < placeholders)
                << key << ": " << text;
    }
}

} // namespace
