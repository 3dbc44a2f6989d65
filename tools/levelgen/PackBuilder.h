#pragma once
// Builds one shipped pack from its recipe (tools/levelgen/recipes/*.json):
// chapters in order, each with hand-made levels followed by generated ones
// easiest first. Every level is proved by the game's solver and written
// with its proved optimum and solution; the pack's folder is replaced as a
// whole, numbered 001.json on, so the file order is the play order.
#include "levelgen/LevelDraft.h"
#include "tools/levelgen/LevelJudge.h"
#include "tools/levelgen/LevelSight.h"
#include "tools/levelgen/RealSolver.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

class PackBuilder {
  public:
    PackBuilder(std::string contentDir, RealSolver solver);

    // `later`: recipes of packs to be rebuilt after this one, whose
    // solutions on disk are about to go and so do not count as used.
    bool Build(const std::string& recipePath, std::ostream& log, const std::vector<std::string>& later = {});

    // How far one level's optimum may rise above the hardest of the five
    // before it; the shipped-level check holds the packs to the same rule.
    static constexpr int kMaxRise = 3;
    static constexpr int kRiseWindow = 5;

  private:
    struct Chapter {
        std::string name;
        std::string teaches; // what its first level brings in (saws, doors, spikes, buttons, groups)
        std::vector<LevelDraft> levels;
    };

    bool ReadChapter(const nlohmann::json& chapter, Chapter& out, std::ostream& log);
    bool AddHandMade(const nlohmann::json& level, Chapter& out, std::ostream& log);
    bool AddGenerated(const nlohmann::json& params, Chapter& out, std::ostream& log);
    void ReportLoad(const std::vector<LevelDraft>& pack, std::ostream& log) const;
    bool CheckCurve(const std::vector<LevelDraft>& pack, std::ostream& log) const;
    bool WritePack(const std::string& folderName, std::vector<LevelDraft>& pack, std::ostream& log) const;
    // Measures a level with the real board and holds it to the depth rules;
    // false with the reasons when it falls short.
    bool Judge(LevelDraft& draft, const Chapter& chapter, std::string& why);
    // Every element shows from the level camera; the least share it shows is recorded.
    bool InSight(LevelDraft& draft, std::string& why);
    bool SolutionTooFamiliar(const std::string& solution) const;
    // The solutions of the other packs on disk, so none is repeated anywhere.
    void ReadOtherPacks(std::set<std::string> skipped, std::ostream& log);
    static nlohmann::json ReadRecipe(const std::string& path, std::ostream& log);
    // A wrong swipe must hurt past Classic's first two chapters, except on a
    // chapter's first level, which shows its idea alone.
    // A challenge is no easier than the median of the ten Classic levels it
    // follows (one after every ten, from the twentieth); 0 elsewhere.
    double ChallengeFloor(std::size_t index) const;
    bool Tense(bool chapterFirst) const { return !chapterFirst && (!lessons_ || chapters_ > 2); }

    std::string content_;
    LevelSight sight_; // before judge_, which takes the solver over
    LevelJudge judge_;
    bool turnLimit_ = false;
    bool lessons_ = false;               // Classic opens with one-swipe lessons
    std::vector<std::string> solutions_; // accepted so far, in the order added
    int lessonsSeen_ = 0;
    int chapters_ = 0;                // chapters read so far, this one included
    std::set<std::string> elsewhere_; // canonical solutions of the other packs
    std::vector<double> classic_;     // the Classic pack's difficulty, when a challenge pack is built
    bool challenge_ = false;
    std::size_t built_ = 0;        // levels of the chapters before this one
    std::set<std::string> boards_; // every board already in the pack, to keep them distinct
};
