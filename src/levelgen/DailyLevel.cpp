#include "levelgen/DailyLevel.h"

#include "levelgen/CandidateDrawer.h"
#include "levelgen/LevelGenerator.h"

#include <charconv>
#include <ctime>
#include <utility>
#include <vector>

namespace {

// Boards drawn from a recipe before it is given up: well under a second's worth on one core.
constexpr int kMaxDrawn = 1500;
// Plain passes after the day's own. Most days need none; the slowest day of 2027 needs several (under
// 3 s on one core, made in the background all the same), and a day without a level is rarer still.
constexpr int kPlainPasses = 12;

bool Leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysIn(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

bool ReadNumber(const std::string& text, std::size_t at, std::size_t length, int& out) {
    const char* first = text.data() + at;
    for (std::size_t i = 0; i < length; ++i)
        if (first[i] < '0' || first[i] > '9') return false;
    return std::from_chars(first, first + length, out).ec == std::errc();
}

// A 64-bit mix (splitmix64's finaliser): neighbouring days get unrelated seeds.
std::uint64_t Mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

std::optional<DailyLevel::Date> DailyLevel::ParseDate(const std::string& text) {
    Date d;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!ReadNumber(text, 0, 4, d.year) || !ReadNumber(text, 5, 2, d.month) || !ReadNumber(text, 8, 2, d.day))
        return std::nullopt;
    if (d.year < 2000 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month))
        return std::nullopt;
    return d;
}

std::string DailyLevel::DateText(Date d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// The civil-calendar day count (proleptic Gregorian), in integers alone.
long long DailyLevel::DayNumber(Date d) {
    const long long y = d.year - (d.month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DailyLevel::Date DailyLevel::FromDayNumber(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return Date{static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

DailyLevel::Date DailyLevel::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::uint64_t DailyLevel::Seed(Date date) {
    return Mix(static_cast<std::uint64_t>(DayNumber(date)) ^ 0x4B45524644415931ull);
}

// A board of the middle of the Classic road, held to the depth rules every
// shipped level keeps. Each day brings saws and figures, and one day in
// three doors and another spikes as well: with both on one board, too few
// boards where every element matters are drawn for a day's time budget.
GenParams DailyLevel::Recipe(Date date) {
    GenParams p;
    p.width = {7, 7};
    p.height = {7, 7};
    p.walls = {2, 5};
    p.holes = {1, 2};
    p.bricks = {1, 3};
    p.figures = {0, 1};
    p.figureSize = {2, 2};
    p.saws = {0, 2};
    p.optimum = {5, 8};
    p.maxOptimalFirst = 2;
    p.maxStates = 220;
    p.count = 1;
    const long long kind = ((DayNumber(date) % 3) + 3) % 3;
    if (kind == 1) p.doors = {0, 1};
    if (kind == 2) p.spikes = {0, 1};
    return p;
}

std::string DailyLevel::SceneName(Date date) {
    return "Daily " + DateText(date);
}

DailyLevel::Made DailyLevel::Make(Date date, const Prover& prove) {
    Made made;
    // A day whose doors or spikes give no level in time falls back to the plain recipe, from seeds of their
    // own: the day still gets a level, the same one on every machine.
    GenParams plain = Recipe(date);
    plain.doors = plain.spikes = {0, 0};
    std::vector<std::pair<GenParams, std::uint64_t>> passes = {{Recipe(date), Seed(date)}};
    for (int i = 0; i < kPlainPasses; ++i)
        passes.emplace_back(plain, Mix(passes.back().second));
    for (const auto& [params, seed] : passes) {
        const LevelGenerator generator(params);
        CandidateDrawer drawer(params, seed, CandidateDrawer::Draws::Portable);
        for (int drawn = 0; drawn < kMaxDrawn; ++drawn) {
            ++made.drawn;
            std::optional<LevelGenerator::Candidate> candidate = generator.Judge(drawer.Draw());
            if (!candidate) continue;
            LevelDraft& level = candidate->draft;
            const std::optional<Proof> proof = prove(level, params.optimum.hi);
            // The quick model proposes; only the real rules' optimum, in range, is kept.
            if (!proof || !params.optimum.Contains(proof->moves)) continue;
            level.scene = SceneName(date);
            level.name = level.scene;
            level.optimum = proof->moves;
            level.solution = proof->swipes;
            made.level = std::move(level);
            return made;
        }
    }
    made.failure = "no board of " + std::to_string(made.drawn) + " drawn for " + DateText(date) + " was kept";
    return made;
}
