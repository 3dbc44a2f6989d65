#include "levels/BestMoves.h"

#include "platform/storage/Prefs.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

constexpr int kMaxMoves = 1'000'000;

bool WholeIn(const nlohmann::json& j, const char* field, int low, int high) {
    if (!j.contains(field) || !j[field].is_number_integer()) return false;
    const long long v = j[field].get<long long>();
    return v >= low && v <= high;
}

std::optional<BestMoves::Entry> EntryFrom(const nlohmann::json& j) {
    if (!j.is_object() || !WholeIn(j, "moves", 0, kMaxMoves) || !WholeIn(j, "optimum", -1, kMaxMoves))
        return std::nullopt;
    return BestMoves::Entry{j["moves"].get<int>(), j["optimum"].get<int>()};
}

// A value that is not an object is damaged: it is set aside once and the
// kept bests start again, rather than every finish failing to read it.
nlohmann::json StoredObject(Prefs& prefs) {
    if (!prefs.HasKey(BestMoves::kKey)) return nlohmann::json::object();
    nlohmann::json j = nlohmann::json::parse(prefs.GetString(BestMoves::kKey), nullptr, false);
    if (j.is_object()) return j;
    prefs.ReplaceDamagedValue(BestMoves::kKey, "best moves", "{}");
    return nlohmann::json::object();
}

} // namespace

void BestMoves::Record(Prefs& prefs, int level, int moves, int optimum) {
    if (level < 1 || moves < 0) return;
    nlohmann::json all = StoredObject(prefs);
    const std::string key = std::to_string(level);
    Entry entry{moves, optimum < 0 ? -1 : optimum};
    if (all.contains(key))
        if (const auto kept = EntryFrom(all[key]); kept && kept->moves < moves) entry.moves = kept->moves;
    all[key] = {{"moves", entry.moves}, {"optimum", entry.optimum}};
    prefs.SetString(kKey, all.dump());
}

std::optional<BestMoves::Entry> BestMoves::Of(Prefs& prefs, int level) {
    if (!prefs.HasKey(kKey)) return std::nullopt;
    const nlohmann::json all = nlohmann::json::parse(prefs.GetString(kKey), nullptr, false);
    const std::string key = std::to_string(level);
    if (!all.is_object() || !all.contains(key)) return std::nullopt;
    return EntryFrom(all[key]);
}

bool BestMoves::SolvedAtOptimum(Prefs& prefs, int level) {
    const auto e = Of(prefs, level);
    return e && e->optimum >= 0 && e->moves <= e->optimum;
}
