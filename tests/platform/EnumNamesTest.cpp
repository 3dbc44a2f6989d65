/*
 * Checks the compile-time enum tables in both directions, from value to name and from name to
 * value. The sample enums start at -1, 0 and 5, so an index into the names is tested as an offset
 * from the first value.
 */
#include "platform/core/EnumNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Holder {
    enum class State { Before = -1, First = 0, Second = 1, Third = 2 };
};
enum class Plain { Only };
enum class Late { Five = 5, Six = 6 };

template <class E> std::vector<std::string> Names() {
    // Copying into strings makes the comparison go by text, not by pointer.
    return {kEnumNames<E>.begin(), kEnumNames<E>.end()};
}

} // namespace

TEST(EnumNames, EveryValueFromTheFirstIsNamedAsDeclared) {
    EXPECT_EQ(kEnumFirst<Holder::State>, -1);
    EXPECT_EQ(Names<Holder::State>(), (std::vector<std::string>{"Before", "First", "Second", "Third"}));
    EXPECT_EQ(kEnumFirst<Plain>, 0);
    EXPECT_EQ(Names<Plain>(), (std::vector<std::string>{"Only"}));
    EXPECT_EQ(kEnumFirst<Late>, 5);
    EXPECT_EQ(Names<Late>(), (std::vector<std::string>{"Five", "Six"}));
}

TEST(EnumNames, NameAndValueRoundTrip) {
    for (int i = -1; i <= 2; ++i) {
        const auto value = static_cast<Holder::State>(i);
        const std::optional<Holder::State> back = EnumFromName<Holder::State>(EnumName(value));
        ASSERT_TRUE(back.has_value()) << i;
        EXPECT_EQ(*back, value);
    }
    EXPECT_EQ(EnumFromName<Late>("Six"), Late::Six);
}

TEST(EnumNames, UnnamedNumbersAndUnknownNames) {
    // 3 lies just past Third and -2 just before Before, so both ends of the range are probed. The
    // second call supplies its own fallback in place of "?".
    EXPECT_STREQ(EnumName(static_cast<Holder::State>(3)), "?");
    EXPECT_STREQ(EnumName(static_cast<Holder::State>(-2), "Home"), "Home");
    EXPECT_STREQ(EnumName(static_cast<Late>(4)), "?");
    EXPECT_FALSE(EnumFromName<Holder::State>("third").has_value()) << "names are matched as written";
    EXPECT_FALSE(EnumFromName<Holder::State>("").has_value());
    EXPECT_FALSE(EnumFromName<Holder::State>("State::First").has_value());
}
