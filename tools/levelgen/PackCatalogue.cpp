/*
 * Holds the fixed table of game modes and loads their level packs from disk. Read goes through the
 * table in order and has ReadPack fill one pack per mode, each pointing back to its table entry.
 * FindMode gives out pointers into the same table, and NumberFor turns a proved optimum into the
 * number that a mode keeps for a level.
 */
#include "tools/levelgen/PackCatalogue.h"

#include "levelgen/LevelLimits.h"

#include <algorithm>
#include <filesystem>

const std::vector<PackCatalogue::Mode>& PackCatalogue::Modes() {
    // Built once and never changed, so pointers to its entries stay valid after the call.
    static const std::vector<Mode> modes = {
        {"Classic", "classicLevelScenes", Number::Goal, "classicLevelsGoals", "Classic"},
        {"SwipeLimit", "swipesCountPerLevel", Number::TurnLimit, nullptr, "SwipeLimit"},
        {"ButtonsAndBoosters", "buttonsAndBoostersScenes", Number::None, nullptr, "ButtonsAndBoosters"},
        {"BonusSwipesLimit", "bonusLevels", Number::TurnLimit, nullptr, "BonusSwipesLimit"},
        {"BonusTimeLimit", "bonusTimeLimitLevels", Number::Seconds, nullptr, "BonusTimeLimit"},
        {"SpecialLevel", "specialLevelScenes", Number::None, nullptr, "Picture"},
    };
    return modes;
}

const PackCatalogue::Mode* PackCatalogue::FindMode(const std::string& name) {
    // Must loop by reference: the address returned has to be that of the table entry, not of a
    // local copy.
    for (const Mode& m : Modes())
        if (name == m.name) return &m;
    return nullptr;
}

int PackCatalogue::NumberFor(Number number, int optimum) {
    switch (number) {
    case Number::Goal:
        return optimum;
    case Number::TurnLimit:
        return LevelLimits::TurnLimit(optimum);
    case Number::Seconds:
        return LevelLimits::Seconds(optimum);
    case Number::None:
        break;
    }
    return 0;
}

bool PackCatalogue::ReadPack(const std::string& contentDir, const Mode& mode, Pack& pack,
                             std::string& error) {
    namespace fs = std::filesystem;
    pack.mode = &mode;
    pack.levels.clear();
    const fs::path folder = fs::path(contentDir) / "levels" / mode.folder;
    std::error_code ec;
    // A mode without a folder yet is an empty pack, not an error.
    if (!fs::is_directory(folder, ec)) return true;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting the zero-padded names restores the play order.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto draft = LevelDraft::Load(file.string(), error);
        // The first level that fails to load ends the pack, with the reason in error.
        if (!draft) return false;
        pack.levels.push_back({file.string(), std::move(*draft)});
    }
    return true;
}

bool PackCatalogue::Read(const std::string& contentDir, std::vector<Pack>& packs, std::string& error) {
    packs.clear();
    for (const Mode& mode : Modes()) {
        Pack pack;
        // Packs completed before the failure stay in the list, and a caller may go on with them.
        if (!ReadPack(contentDir, mode, pack, error)) return false;
        packs.push_back(std::move(pack));
    }
    return true;
}
