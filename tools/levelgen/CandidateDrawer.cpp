/*
 * Draws random level candidates within the ranges of the parameters. Draw fills one draft in a
 * fixed order, floor tiles first, then bricks, then edges, and each step looks at what the earlier
 * ones have placed. Places are found by drawing at random and testing, with a limited number of
 * tries, so a crowded draft can end up with fewer items than were asked for. All draws share one
 * generator, so adding, removing or moving a draw changes what the same seed gives.
 */
#include "tools/levelgen/CandidateDrawer.h"

#include <algorithm>

namespace {

// The same index means the same direction in all four tables: 1 is the step (1, 0), "Right" and
// 'R'. Up is +1 in y.
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {1, 0, -1, 0};
constexpr const char* kDirectionNames[4] = {"Up", "Right", "Down", "Left"};
constexpr char kButtonLetters[4] = {'U', 'R', 'D', 'L'};
// Limits the cells drawn per search, the attempts per figure and the tries per edge, so that a
// full level cannot hang the tool.
constexpr int kTries = 200;

} // namespace

CandidateDrawer::CandidateDrawer(const GenParams& params, std::uint64_t seed) : params_(params), rng_(seed) {}

// Both ends are included, and lo must not be greater than hi.
int CandidateDrawer::Pick(GenParams::Range range) {
    return std::uniform_int_distribution<int>(range.lo, range.hi)(rng_);
}

// Cells count from 1 up to and including the width and height. On false, x and y hold the last
// refused cell and must not be used.
bool CandidateDrawer::PickCell(int& x, int& y, const std::function<bool(int, int)>& allowed) {
    for (int i = 0; i < kTries; ++i) {
        x = std::uniform_int_distribution<int>(1, draft_.Width())(rng_);
        y = std::uniform_int_distribution<int>(1, draft_.Height())(rng_);
        if (allowed(x, y)) return true;
    }
    return false;
}

bool CandidateDrawer::PlainFloor(int x, int y) const {
    // Inner comes first, so the floor and brick lookups are made only for cells inside. Since a
    // cell with a tile or a brick fails, later steps never overwrite earlier ones.
    return draft_.Inner(x, y) && draft_.FloorAt(x, y) == '.' && draft_.BrickAt(x, y) == '.';
}

LevelDraft CandidateDrawer::Draw() {
    draft_ = LevelDraft(Pick(params_.width), Pick(params_.height));
    draft_.animateAppearance = params_.animate;
    PlaceTiles('#', Pick(params_.walls));
    PlaceTiles('O', Pick(params_.holes));
    // Drawn early because the 'k' tile that goes with doors needs free floor, while the doors
    // themselves are placed last.
    const int doors = Pick(params_.doors);
    if (doors > 0) PlaceTiles('k', 1);
    PlaceSpikes(Pick(params_.spikes));
    PlaceDirectionButtons(Pick(params_.buttons));
    PlaceGroups(Pick(params_.groups));
    const int figures = Pick(params_.figures);
    // At least 2 cells; single bricks have their own count below.
    for (int i = 0; i < figures; ++i) PlaceFigure('B', std::max(2, Pick(params_.figureSize)));
    const int loose = Pick(params_.bricks);
    for (int i = 0; i < loose; ++i) PlaceFigure('B', 1);
    // Edges come last because EdgeAllowed looks at the walls and bricks on both sides.
    PlaceEdges(false, Pick(params_.saws));
    PlaceEdges(true, doors);
    return draft_;
}

void CandidateDrawer::PlaceTiles(char tile, int count) {
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        // A tile that finds no free cell is left out.
        if (PickCell(x, y, [&](int cx, int cy) { return PlainFloor(cx, cy); })) draft_.SetFloor(x, y, tile);
    }
}

void CandidateDrawer::PlaceSpikes(int count) {
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        if (PickCell(x, y, [&](int cx, int cy) { return PlainFloor(cx, cy); }))
            draft_.SetFloor(x, y, std::uniform_int_distribution<int>(0, 1)(rng_) ? '^' : '_');
    }
}

void CandidateDrawer::PlaceDirectionButtons(int count) {
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        if (PickCell(x, y, [&](int cx, int cy) { return PlainFloor(cx, cy); }))
            draft_.SetFloor(x, y, kButtonLetters[std::uniform_int_distribution<int>(0, 3)(rng_)]);
    }
}

void CandidateDrawer::PlaceGroups(int count) {
    // A group is marked by one digit character, '1' to '9', so there can be no more than nine.
    for (int g = 1; g <= std::min(count, 9); ++g) {
        const char digit = static_cast<char>('0' + g);
        int x = 0, y = 0;
        if (!PickCell(x, y, [&](int cx, int cy) { return PlainFloor(cx, cy); })) continue;
        // Set before the figure is placed, so the figure cannot cover its own digit.
        draft_.SetFloor(x, y, digit);
        if (!PlaceFigure(digit, std::max(1, Pick(params_.groupSize)))) continue;
        std::vector<std::string> sequence;
        // A drawn 0 becomes 1, so the sequence is never empty.
        const int steps = std::max(1, Pick(params_.groupSequence));
        for (int s = 0; s < steps; ++s) sequence.push_back(kDirectionNames[std::uniform_int_distribution<int>(0, 3)(rng_)]);
        draft_.Groups()[g] = sequence;
    }
}

// Looks at the four sides, not the diagonals, for the same letter outside the figure's own cells.
// Without this, two figures of one letter could lie side by side and look like one. Figures of
// different letters may touch.
bool CandidateDrawer::TouchesOtherBrick(int x, int y, char brick, const std::vector<std::pair<int, int>>& own) const {
    for (int d = 0; d < 4; ++d) {
        const int nx = x + kDx[d], ny = y + kDy[d];
        if (!draft_.Inner(nx, ny) || draft_.BrickAt(nx, ny) != brick) continue;
        if (std::find(own.begin(), own.end(), std::make_pair(nx, ny)) == own.end()) return true;
    }
    return false;
}

// Grows a figure cell by cell from a random start, so its shape is any
// polyomino the free floor allows.
bool CandidateDrawer::PlaceFigure(char brick, int size) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::vector<std::pair<int, int>> cells;
        int x = 0, y = 0;
        // With no free start cell, further attempts are given up at once; the outer loop is for
        // figures that got stuck while growing.
        if (!PickCell(x, y, [&](int cx, int cy) { return PlainFloor(cx, cy) && !TouchesOtherBrick(cx, cy, brick, {}); }))
            return false;
        cells.push_back({x, y});
        for (int grow = 1; grow < size; ++grow) {
            // A cell next to two cells of the figure is listed twice and is twice as likely to be
            // drawn as one listed once.
            std::vector<std::pair<int, int>> options;
            for (auto [cx, cy] : cells)
                for (int d = 0; d < 4; ++d) {
                    const int nx = cx + kDx[d], ny = cy + kDy[d];
                    const auto cell = std::make_pair(nx, ny);
                    if (PlainFloor(nx, ny) && std::find(cells.begin(), cells.end(), cell) == cells.end() &&
                        !TouchesOtherBrick(nx, ny, brick, cells))
                        options.push_back(cell);
                }
            // Also keeps options.size() - 1 below from wrapping around at zero.
            if (options.empty()) break;
            cells.push_back(options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng_)]);
        }
        if (static_cast<int>(cells.size()) != size) continue;
        // Written only once the figure has its full size, so a failed attempt leaves nothing in
        // the draft.
        for (auto [cx, cy] : cells) draft_.SetBrick(cx, cy, brick);
        return true;
    }
    return false;
}

bool CandidateDrawer::EdgeAllowed(int x, int y, char side) const {
    // An edge belongs to the cell west or south of it: (2, 3, 'E') lies between (2, 3) and (3, 3),
    // and (2, 3, 'N') between (2, 3) and (2, 4). Both cells have to be inside, so the outer border
    // gets none.
    const int ox = side == 'E' ? x + 1 : x, oy = side == 'E' ? y : y + 1;
    if (!draft_.Inner(x, y) || !draft_.Inner(ox, oy)) return false;
    if (draft_.HasEdge(x, y, side)) return false;
    if (draft_.FloorAt(x, y) == '#' || draft_.FloorAt(ox, oy) == '#') return false;
    // A join lying on a saw at the start would be cut before the first swipe.
    const char a = draft_.BrickAt(x, y), b = draft_.BrickAt(ox, oy);
    // Two equal letters are refused, two empty cells are fine, and so is 'B' beside '1' or beside
    // an empty cell.
    return a == '.' || a != b;
}

void CandidateDrawer::PlaceEdges(bool door, int count) {
    for (int i = 0; i < count; ++i)
        for (int t = 0; t < kTries; ++t) {
            const int x = std::uniform_int_distribution<int>(1, draft_.Width())(rng_);
            const int y = std::uniform_int_distribution<int>(1, draft_.Height())(rng_);
            const char side = std::uniform_int_distribution<int>(0, 1)(rng_) ? 'E' : 'N';
            if (!EdgeAllowed(x, y, side)) continue;
            draft_.Edges().push_back({door, x, y, side, false});
            // Ends the tries for this edge only. An edge that finds no place in all its tries is
            // left out.
            break;
        }
}
