/*
 * Plays a single level outside the lists, either the day's level or one decoded from pasted text,
 * and keeps the daily results in Prefs. ExpectDaily sets the date and a source to poll; PollDaily
 * asks that source and passes its text through OfferDaily, which stores the level only if it
 * passes the checks. Until then PlayDaily does nothing. Both kinds start through Play, which fills
 * the per-world state that RecordFinish and ShareText read afterwards, so it has to come before
 * them.
 */
#include "levels/OneOffLevel.h"

#include "board/LevelCode.h"
#include "board/LevelSceneBuilder.h"
#include "levelgen/DailyLevel.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/PrefsTransaction.h"
#include "presentation/LocalizationManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using GameMode = LevelManager::GameMode;

// The stored bests, read as far as they can be trusted: whole numbers under date keys.
nlohmann::json StoredBests(Prefs& prefs) {
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and so yields an empty set of bests.
    const nlohmann::json j =
        nlohmann::json::parse(prefs.GetString(OneOffLevel::kBestKey, "{}"), nullptr, false);
    nlohmann::json bests = nlohmann::json::object();
    if (!j.is_object()) return bests;
    // The integer test comes first because get would throw on a string. The range keeps 1 to
    // 99999, so the later conversion to int cannot overflow; one bad entry is skipped without
    // losing the others.
    for (const auto& [date, moves] : j.items())
        if (DailyLevel::ParseDate(date) && moves.is_number_integer() && moves.get<long long>() > 0 &&
            moves.get<long long>() < 100000)
            bests[date] = moves.get<int>();
    return bests;
}

const char* Arrow(char swipe) {
    switch (swipe) {
    case 'U':
        return "\u2191";
    case 'R':
        return "\u2192";
    case 'D':
        return "\u2193";
    // Left doubles as the fallback for any character other than U, R or D.
    default:
        return "\u2190";
    }
}

} // namespace

OneOffLevel::State& OneOffLevel::Of(World& world) {
    return world.System<State>();
}

void OneOffLevel::ExpectDaily(World& world, const std::string& date,
                              std::function<std::optional<std::optional<std::string>>()> poll) {
    State& s = Of(world);
    const std::optional<DailyLevel::Date> day = DailyLevel::ParseDate(date);
    // An unreadable date leaves the earlier expectation, its level and its poll as they were.
    if (!day) return;
    s.daily.reset();
    s.dailyDate = date;
    s.dailyDay = DailyLevel::DayNumber(*day);
    s.pollDaily = std::move(poll);
}

bool OneOffLevel::OfferDaily(World& world, const std::string& levelText, std::string& reason) {
    State& s = Of(world);
    const std::optional<DailyLevel::Date> date = DailyLevel::ParseDate(s.dailyDate);
    if (!date) {
        reason = "no daily level is expected";
        return false;
    }
    ContentErrors errors;
    std::optional<LevelFile> level = LevelFile::Parse(levelText, DailyLevel::SceneName(*date), errors);
    if (!level) {
        reason = ToString(errors);
        return false;
    }
    // Each later check runs only while the reason is empty, so the first failure is the one
    // reported. A refused level never replaces the one already held.
    reason = LevelCode::BrokenStartRule(*level);
    if (reason.empty() && level->SceneName() != DailyLevel::SceneName(*date))
        reason = "the level made is \"" + level->SceneName() + "\", not that day's";
    if (reason.empty() && level->Optimum() <= 0) reason = "the daily level carries no proved optimum";
    if (!reason.empty()) return false;
    s.daily = std::move(level);
    return true;
}

bool OneOffLevel::PollDaily(World& world) {
    State& s = Of(world);
    if (s.daily) return true;
    if (!s.pollDaily) return false;
    // The outer optional tells whether there is an answer yet, the inner one whether that answer
    // holds a level. No answer means ask again on a later call.
    const std::optional<std::optional<std::string>> answer = s.pollDaily();
    if (!answer) return false;
    // Dropped before the answer is judged, so a failed answer is final until ExpectDaily supplies
    // a new poll.
    s.pollDaily = nullptr;
    std::string reason;
    if (!*answer || !OfferDaily(world, **answer, reason))
        Log::Warning("the daily level could not be made" + (reason.empty() ? std::string() : ": " + reason));
    return s.daily.has_value();
}

bool OneOffLevel::DailyReady(World& world) {
    return Of(world).daily.has_value();
}

void OneOffLevel::Play(World& world, Kind kind, const LevelFile& level, const std::string& label) {
    State& s = Of(world);
    s.kind = kind;
    s.scene = level.SceneName();
    s.label = label;
    s.optimum = level.Optimum();
    // The world knows its scenes only as a source; the game's is the content library, which takes new ones.
    if (auto* content = dynamic_cast<ContentLibrary*>(&world.scenes()))
        content->AddScene(s.scene, LevelSceneBuilder::BuildScene(level));
    // LoadLevel receives only an index, so the mode and the scene must both be in place before it.
    LevelManager::SetCurrentGameMode(world, kind == Kind::Daily ? GameMode::Daily : GameMode::Code);
    LevelManager::LoadLevel(world, 1);
}

void OneOffLevel::PlayDaily(World& world) {
    State& s = Of(world);
    if (s.daily) Play(world, Kind::Daily, *s.daily, s.dailyDate);
}

bool OneOffLevel::PlayCode(World& world, const std::string& pasted, LevelCode::Refusal& refusal) {
    const LevelCode::Reading code = LevelCode::Decode(pasted);
    refusal = code.refusal;
    if (!code.level) return false;
    std::string canonical;
    const std::optional<std::string> text = LevelCode::Encode(*code.level, canonical);
    // The label is the level encoded afresh, not the pasted text. If encoding fails the level
    // still plays, with an empty label.
    Play(world, Kind::Code, *code.level, text.value_or(""));
    return true;
}

int OneOffLevel::Streak(Prefs& prefs, long long today) {
    const long long last = prefs.GetInt(kLastDayKey, -1);
    // A streak lives if its last day is today or yesterday. For today = 100, a last day of 99 or
    // 100 keeps the count, while 98 or 101 gives 0.
    if (last < today - 1 || last > today) return 0;
    return std::max(0, prefs.GetInt(kStreakKey, 0));
}

std::optional<int> OneOffLevel::BestMoves(Prefs& prefs, const std::string& date) {
    const nlohmann::json bests = StoredBests(prefs);
    // Indexing a const json object by a missing key is undefined, so presence is tested first.
    if (!bests.contains(date)) return std::nullopt;
    return bests[date].get<int>();
}

bool OneOffLevel::SolvedOn(Prefs& prefs, long long day) {
    return prefs.GetInt(kLastDayKey, -1) == day;
}

// The streak, the best and the pay land in one commit: a game closed in
// between neither pays twice nor loses the day.
int OneOffLevel::RecordFinish(World& world, int moves) {
    State& s = Of(world);
    if (s.kind != Kind::Daily || moves <= 0) return 0;
    int paid = 0;
    const long long day = s.dailyDay;
    Prefs& prefs = Prefs::Of(world);
    const PrefsTransaction commit(prefs);
    const bool firstToday = !SolvedOn(prefs, day);
    if (firstToday) {
        // Read before the last day is overwritten, since Streak depends on it. For day 100, a last
        // day of 99 with a streak of 4 stores 5; a last day of 97 stores 1.
        const int streak = Streak(prefs, day);
        prefs.SetInt(kStreakKey, streak + 1);
        prefs.SetInt(kLastDayKey, static_cast<int>(day));
        paid = LevelManager::BonusReward(world);
        MoneyManager::AddCrystals(world, paid);
    }
    nlohmann::json bests = StoredBests(prefs);
    // Fewer moves are better, and a replay on the same day can still improve the best though it
    // pays 0.
    if (!bests.contains(s.dailyDate) || bests[s.dailyDate].get<int>() > moves) bests[s.dailyDate] = moves;
    // The oldest days go first: dates sort as they fall.
    while (bests.size() > kBestDaysKept)
        bests.erase(bests.begin());
    prefs.SetString(kBestKey, bests.dump());
    return paid;
}

std::string OneOffLevel::ShareText(World& world, int moves) {
    const State& s = Of(world);
    const auto tr = [&world](const char* key, const std::vector<std::string>& args) {
        return LocalizationManager::Format(LocalizationManager::GetLocalizedString(world, key), args);
    };
    const std::string count = std::to_string(moves);
    std::string text = tr(s.kind == Kind::Daily ? "share_daily" : "share_code", {s.label}) + "\n";
    // An optimum of 0 or less is left out of the text. With an optimum of 4, 5 moves use
    // share_moves_best with "5" and "4".
    if (s.optimum > 0)
        text += tr(moves == 1 ? "share_move_best" : "share_moves_best", {count, std::to_string(s.optimum)});
    else
        text += tr(moves == 1 ? "share_move" : "share_moves", {count});
    text += "\n";
    for (char swipe : s.swipes)
        text += Arrow(swipe);
    return text;
}
