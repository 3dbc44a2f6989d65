#pragma once
// The shipped packs seen through their depth: `measure` has LevelJudge
// measure every level with the real board and records the figures in the
// level files; `report` reads them back, prints each pack's figures and what
// breaks the rules, and draws the curve of real difficulty.
#include "levelgen/DepthRules.h"
#include "tools/levelgen/PackCatalogue.h"

#include <iosfwd>
#include <string>
#include <vector>

class PackSurvey {
  public:
    struct Options {
        std::string content;
        std::string recipes;              // tools/levelgen/recipes
        std::vector<std::string> folders; // only these packs; all when empty
        int jobs = 3;                     // levels measured at once
        int workers = 2;                  // solver worker processes per level
        std::string picture;              // report: where the curve goes
    };

    // Where each level of a pack stands: its chapter's first, a lesson, what it teaches.
    struct Standing {
        DepthRules::Place place;
        std::string teaches;
    };
    static std::vector<Standing> Standings(const std::string& recipePath, const std::string& mode,
                                           const std::vector<PackCatalogue::Level>& levels);
    static bool TurnLimited(const PackCatalogue::Mode& mode);

    static bool Measure(const Options& options, std::ostream& log);
    static bool Report(const Options& options, std::ostream& out);

  private:
    static bool ReadPacks(const Options& options, std::vector<PackCatalogue::Pack>& packs, std::ostream& log);
};
