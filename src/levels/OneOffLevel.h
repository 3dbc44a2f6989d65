#pragma once
// A level played once, outside the packs: the day's daily level, made on
// the device, or a level pasted as a code. Either is loaded under a scene of
// its own and played in its own mode (LevelManager's Daily or Code); its
// swipes are kept so that the finish can be shared as text.
//
// The daily keeps, in the save: the streak of days in a row it was solved
// ("dailystreak", with the day last solved in "dailylastday") and the fewest
// moves of each day ("dailybest", a JSON object of date to moves, the
// latest year of them). Its first finish each day pays what a challenge
// pays; a code level pays nothing, since anyone can make one.
#include "board/LevelCode.h"
#include "board/LevelFile.h"
#include "platform/core/World.h"

#include <functional>
#include <optional>
#include <string>

class Prefs;

class OneOffLevel {
  public:
    enum class Kind { Daily, Code };

    static constexpr const char* kStreakKey = "dailystreak";
    static constexpr const char* kLastDayKey = "dailylastday";
    static constexpr const char* kBestKey = "dailybest";
    static constexpr std::size_t kBestDaysKept = 366;

    struct State : WorldSystem {
        // The level being played, or last played.
        Kind kind = Kind::Daily;
        std::string scene;
        std::string label; // the daily's date, or the code
        int optimum = -1;
        std::string swipes; // the counted swipes so far, as U R D L
        // Today's daily level, once made.
        std::optional<LevelFile> daily;
        std::string dailyDate;
        long long dailyDay = 0;
        // What makes the daily level elsewhere (another process): asked each
        // frame until it answers with the level file's text, or with nothing
        // for good. Not set where the daily cannot be made (the page).
        std::function<std::optional<std::optional<std::string>>()> pollDaily;
    };
    static State& Of(World& world);

    // The daily of `date` is being made elsewhere: `poll` answers once it is.
    static void ExpectDaily(World& world, const std::string& date,
                            std::function<std::optional<std::optional<std::string>>()> poll);
    // Hands the expected daily over once it is made: a level file, checked as
    // any level is. False, with the reason, when it is refused.
    static bool OfferDaily(World& world, const std::string& levelText, std::string& reason);
    // Asks the maker for the daily level; true once it is there.
    static bool PollDaily(World& world);
    static bool DailyReady(World& world);
    static void PlayDaily(World& world);
    // Plays the level of a pasted code; false, with what is wrong, for a code
    // that is refused (the level being played stays).
    static bool PlayCode(World& world, const std::string& pasted, LevelCode::Refusal& refusal);

    // The finish of a one-off level: the daily's streak, best and pay. What it paid.
    static int RecordFinish(World& world, int moves);
    // Days in a row solved, up to today (0 once a day was missed).
    static int Streak(Prefs& prefs, long long today);
    static std::optional<int> BestMoves(Prefs& prefs, const std::string& date);
    static bool SolvedOn(Prefs& prefs, long long day);

    // What "Share" copies: the date or the code, the moves against the best,
    // the swipes as arrows, and nothing else of the board.
    static std::string ShareText(World& world, int moves);

  private:
    static void Play(World& world, Kind kind, const LevelFile& level, const std::string& label);
};
