#pragma once
// Draws random boards to the counts a GenParams asks for: walls, holes,
// the key, spikes, buttons, then the bricks (loose ones, joined figures and
// group figures), then saws and doors on cell sides. It keeps only the
// rules a level file must obey and the few that make a board fair to
// judge: bricks start on plain floor, separate figures never touch (they
// would join), and no join starts on a saw.
#include "levelgen/GenParams.h"
#include "levelgen/LevelDraft.h"

#include <functional>
#include <random>

class CandidateDrawer {
  public:
    // Library draws are what the packs' seeds were grown with; portable ones
    // draw the same boards from a seed whatever the standard library.
    enum class Draws { Library, Portable };
    CandidateDrawer(const GenParams& params, std::uint64_t seed, Draws draws = Draws::Library);

    LevelDraft Draw();

  private:
    template <class T> T Uniform(T lo, T hi);
    int Pick(GenParams::Range range);
    bool PickCell(int& x, int& y, const std::function<bool(int, int)>& allowed);
    bool PlainFloor(int x, int y) const;
    bool TouchesOtherBrick(int x, int y, char brick, const std::vector<std::pair<int, int>>& own) const;

    // The composed walls of the layout; how many wall cells it laid.
    int PlaceLayout(const std::string& layout);
    int PlaceCorridor();
    int PlacePockets();
    int PlaceRoom();
    int PlaceFrame();
    int PlaceBestLayout();
    bool SetWall(int x, int y);
    void PlaceTiles(char tile, int count);
    void PlacePieces(char tile, int count, GenParams::Range size);
    std::vector<std::pair<int, int>> GrowShape(int size, const std::function<bool(int, int)>& allowed);
    void PlaceSpikes(int count);
    void PlaceDirectionButtons(int count);
    void PlaceGroups(int count);
    bool PlaceFigure(char brick, int size);
    void PlaceEdges(bool door, int count);
    bool EdgeAllowed(int x, int y, char side) const;

    const GenParams& params_;
    std::mt19937_64 rng_;
    Draws draws_;
    LevelDraft draft_;
};
