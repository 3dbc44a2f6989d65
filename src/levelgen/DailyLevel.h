#pragma once
// The daily level: one level a day, made on the device from the date alone,
// so that every player gets the same level that day on any machine. The
// date gives the seed by integer arithmetic only; the boards are drawn with
// portable draws (no standard distribution, whose results each library
// chooses) and judged by the generator's own rules, and the first board
// they keep is proved by the real rules (the solver), whose fewest swipes
// become the level's goal. The prover may refuse a board too (the game's
// holds the real board's figures to the depth rules).
#include "levelgen/GenParams.h"
#include "levelgen/LevelDraft.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class DailyLevel {
  public:
    struct Date {
        int year = 0, month = 0, day = 0;
        auto operator<=>(const Date&) const = default;
    };

    // A date written YYYY-MM-DD, a real day of the years 2000 to 9999; nothing for anything else.
    static std::optional<Date> ParseDate(const std::string& text);
    static std::string DateText(Date date);
    // Days since 1970-01-01, and back: a streak counts days in a row.
    static long long DayNumber(Date date);
    static Date FromDayNumber(long long days);
    // Today in the player's own calendar.
    static Date Today();

    static std::uint64_t Seed(Date date);
    // What that day's board is drawn from and must meet.
    static GenParams Recipe(Date date);

    struct Proof {
        int moves = 0;
        std::string swipes;
    };
    // The real rules' fewest counted swipes for a board within maxMoves, and
    // one way to do them; nothing when it cannot be won within them.
    using Prover = std::function<std::optional<Proof>(const LevelDraft& board, int maxMoves)>;

    struct Made {
        std::optional<LevelDraft> level; // scene "Daily YYYY-MM-DD", its proved optimum and solution
        int drawn = 0;                   // boards drawn before it
        std::string failure;             // why there is none
    };
    static Made Make(Date date, const Prover& prove);
    // The scene a daily level is loaded under.
    static std::string SceneName(Date date);
};
