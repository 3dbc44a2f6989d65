/*
 * Keeps the player's best result per level in two JSON objects in Prefs, one for moves and optimum
 * and one for the swipes, both keyed by the level number as text. Record updates the numbers first
 * and then hands on whether the finish was better, which decides about the swipes. Reading checks
 * every stored value and gives nothing when it does not fit; only recording replaces a damaged
 * object.
 */
#include "levels/BestMoves.h"

#include "platform/storage/Prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

constexpr int kMaxMoves = 1'000'000;

bool WholeIn(const nlohmann::json& j, const char* field, int low, int high) {
    if (!j.contains(field) || !j[field].is_number_integer()) return false;
    // Read as long long so that the range is tested before the value is narrowed to int.
    const long long v = j[field].get<long long>();
    return v >= low && v <= high;
}

std::optional<BestMoves::Entry> EntryFrom(const nlohmann::json& j) {
    // An optimum of -1 means unknown and is accepted; a bad field discards the whole entry.
    if (!j.is_object() || !WholeIn(j, "moves", 0, kMaxMoves) || !WholeIn(j, "optimum", -1, kMaxMoves))
        return std::nullopt;
    return BestMoves::Entry{j["moves"].get<int>(), j["optimum"].get<int>()};
}

// A value that is not an object is damaged: it is set aside once and the
// kept bests start again, rather than every finish failing to read it.
nlohmann::json StoredObject(Prefs& prefs, const char* key, const char* what) {
    if (!prefs.HasKey(key)) return nlohmann::json::object();
    // With exceptions off, unreadable text gives a discarded value, which is no object and so
    // takes the damaged path.
    nlohmann::json j = nlohmann::json::parse(prefs.GetString(key), nullptr, false);
    if (j.is_object()) return j;
    prefs.ReplaceDamagedValue(key, what, "{}");
    return nlohmann::json::object();
}

bool SwipesFit(const std::string& swipes) {
    return !swipes.empty() && swipes.size() <= BestMoves::kMaxSwipes &&
           swipes.find_first_not_of("URDL") == std::string::npos;
}

std::optional<std::string> SwipesIn(const nlohmann::json& all, const std::string& key) {
    if (!all.is_object() || !all.contains(key) || !all[key].is_string()) return std::nullopt;
    std::string swipes = all[key].get<std::string>();
    if (!SwipesFit(swipes)) return std::nullopt;
    return swipes;
}

void RecordSwipes(Prefs& prefs, const std::string& key, const std::string& swipes, bool better) {
    if (!SwipesFit(swipes)) return;
    nlohmann::json all = StoredObject(prefs, BestMoves::kSwipesKey, "best swipes");
    // A finish that is no better still fills in swipes when none usable are kept, so they can be
    // longer than the best moves suggest.
    if (!better && SwipesIn(all, key)) return;
    all[key] = swipes;
    prefs.SetString(BestMoves::kSwipesKey, all.dump());
}

} // namespace

void BestMoves::Record(Prefs& prefs, int level, int moves, int optimum, const std::string& swipes) {
    if (level < 1 || moves < 0) return;
    nlohmann::json all = StoredObject(prefs, kKey, "best moves");
    const std::string key = std::to_string(level);
    // The optimum comes from the latest finish even if the moves do not: kept 7 of 5, then 9 with
    // optimum 6, gives 7 and 6.
    Entry entry{moves, optimum < 0 ? -1 : optimum};
    bool better = true;
    if (all.contains(key))
        if (const auto kept = EntryFrom(all[key])) {
            // An equal finish is not better, so the first swipes stay.
            better = moves < kept->moves;
            entry.moves = std::min(moves, kept->moves);
        }
    all[key] = {{"moves", entry.moves}, {"optimum", entry.optimum}};
    prefs.SetString(kKey, all.dump());
    RecordSwipes(prefs, key, swipes, better);
}

std::optional<BestMoves::Entry> BestMoves::Of(Prefs& prefs, int level) {
    if (!prefs.HasKey(kKey)) return std::nullopt;
    const nlohmann::json all = nlohmann::json::parse(prefs.GetString(kKey), nullptr, false);
    const std::string key = std::to_string(level);
    if (!all.is_object() || !all.contains(key)) return std::nullopt;
    return EntryFrom(all[key]);
}

std::optional<std::string> BestMoves::SwipesOf(Prefs& prefs, int level) {
    if (!prefs.HasKey(kSwipesKey)) return std::nullopt;
    return SwipesIn(nlohmann::json::parse(prefs.GetString(kSwipesKey), nullptr, false),
                    std::to_string(level));
}

bool BestMoves::SolvedAtOptimum(Prefs& prefs, int level) {
    const auto e = Of(prefs, level);
    // An unknown optimum never counts as reached: 5 moves with optimum 5 pass, 6 with 5 or 5 with
    // -1 do not.
    return e && e->optimum >= 0 && e->moves <= e->optimum;
}
