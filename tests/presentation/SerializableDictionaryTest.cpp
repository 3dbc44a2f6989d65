/*
 * Checks a string-to-int dictionary that also stores itself as two parallel JSON arrays, one of
 * keys and one of values. It covers the state before the first insertion, the operations that
 * match a key together with its value, and a round trip through JSON. Reading replaces the old
 * contents as a whole, or leaves them as they were when the input is rejected.
 */
#include "presentation/LocaleDictionary.h"

#include <gtest/gtest.h>

namespace {

using IntMap = SerializableDictionaryBase<std::string, int>;

TEST(SerializableDictionary, BeforeFirstUseItAnswersAsEmpty) {
    IntMap map;
    // Starts at 7 so that the reset to 0 by a failed lookup can be seen.
    int value = 7;
    EXPECT_EQ(map.Count(), 0);
    EXPECT_FALSE(map.ContainsKey("a"));
    EXPECT_FALSE(map.Remove("a"));
    // The value 0 equals the int default, so an absent key must not be taken for a key holding the
    // default.
    EXPECT_FALSE(map.ContainsPair({"a", 0}));
    EXPECT_FALSE(map.TryGetValue("a", value));
    EXPECT_EQ(value, 0) << "the default value comes back with false";
    EXPECT_FALSE(map.Get("a").has_value()) << "reading an absent key fails";
    map.Clear();
    EXPECT_EQ(map.begin(), map.end());
    EXPECT_FALSE(map.IsReadOnly());
    EXPECT_TRUE(map.WriteJson()["_keys"].is_null()) << "an absent map writes no arrays";
}

TEST(SerializableDictionary, PairsCountOnlyWithTheirValue) {
    IntMap map;
    map.AddPair({"a", 1});
    map.Set("b", 2);
    map.Set("b", 3);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_TRUE(map.ContainsPair({"b", 3}));
    EXPECT_FALSE(map.ContainsPair({"b", 2}));
    EXPECT_FALSE(map.RemovePair({"b", 2})) << "a pair with another value is not removed";
    EXPECT_TRUE(map.ContainsKey("b"));
    // The target has one entry and copying starts at index 1, so it must grow to 1 + 2 = 3
    // entries, leaving entry 0 as the empty string it was.
    std::vector<std::pair<std::string, int>> copy(1);
    map.CopyTo(copy, 1);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[0].first, "") << "entries before the index are left alone";
    EXPECT_TRUE(map.RemovePair({"b", 3}));
    EXPECT_EQ(map.Count(), 1);
}

TEST(SerializableDictionary, WritesAndReadsBackItsArrays) {
    IntMap map;
    for (int i = 0; i < 5; ++i)
        map.Set("k" + std::to_string(i), i * i);
    const nlohmann::json stored = map.WriteJson();
    ASSERT_EQ(stored["_keys"].size(), 5u);
    ASSERT_EQ(stored["_values"].size(), 5u);
    // Each key is read from the stored array and looked up in the map, so the test assumes no
    // particular order, only that both arrays share one.
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string key = stored["_keys"][i];
        EXPECT_EQ(stored["_values"][i].get<int>(), *map.Get(key)) << "arrays stay in step";
    }
    IntMap back;
    back.Set("stale", 1);
    ASSERT_TRUE(back.ReadJson(stored));
    EXPECT_EQ(back.Count(), 5);
    EXPECT_FALSE(back.ContainsKey("stale")) << "reading replaces what was there";
    EXPECT_EQ(*back.Get("k3"), 9);
    // The arrays have equal length and only the value type is wrong, so the refusal must come from
    // converting the value, before the old five entries are dropped.
    EXPECT_FALSE(back.ReadJson(nlohmann::json::parse(R"({"_keys": ["a"], "_values": ["not a number"]})")));
    EXPECT_EQ(back.Count(), 5) << "a rejected read changes nothing";
}

} // namespace
