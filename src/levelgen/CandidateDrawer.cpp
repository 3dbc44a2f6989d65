/*
 * Draws a random level draft from a set of ranges: a composed wall layout, further walls and
 * holes, floor tiles, bricks, then saws and doors on cell edges. Each placing step tests the draft
 * as it stands, so earlier pieces are not overwritten and the order in Draw decides which get the
 * room. Counts are goals, since a piece that finds no place in its tries is dropped. All
 * randomness comes from one engine through Uniform, so adding, removing or reordering a draw
 * changes the board a seed gives.
 */
#include "levelgen/CandidateDrawer.h"

#include "board/BoardElement.h"
#include "board/Brick.h"
#include "platform/core/EnumNames.h"

#include <algorithm>
#include <limits>

namespace {

// The four neighbours in the order north, east, south, west; y grows to the north, as the 'N' side
// in EdgeAllowed shows.
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {1, 0, -1, 0};
constexpr int kTries = 200;

using Kind = LevelFile::TileKind;

char Glyph(Kind kind) {
    return BoardElement::GlyphOf(kind);
}
char Glyph(LevelFile::Tile tile) {
    return BoardElement::ForTile(tile).glyph;
}

} // namespace

CandidateDrawer::CandidateDrawer(const GenParams& params, std::uint64_t seed, Draws draws)
    : params_(params), rng_(seed), draws_(draws) {}

// The engine's numbers are fixed by its definition on every machine; what a
// standard distribution makes of them is each library's own choice. Portable
// draws take them by rejection instead, so that the same seed draws the same
// boards under any library.
template <class T> T CandidateDrawer::Uniform(T lo, T hi) {
    if (draws_ == Draws::Library) return std::uniform_int_distribution<T>(lo, hi)(rng_);
    // The span is counted in unsigned 64 bits, where a negative lo still works: -1 to 2 gives 4.
    // With lo no greater than hi it comes to 0 only when the span is all 2^64 values, and then a
    // raw draw is the answer.
    const std::uint64_t range = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    if (range == 0) return static_cast<T>(rng_());
    // The limit is a multiple of range, so below it every remainder is equally likely. For range 6
    // the last four 64-bit values are thrown away and drawn again; keeping them would favour the
    // low results.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % range;
    std::uint64_t x = rng_();
    while (x >= limit)
        x = rng_();
    return static_cast<T>(static_cast<std::uint64_t>(lo) + x % range);
}

int CandidateDrawer::Pick(GenParams::Range range) {
    return Uniform<int>(range.lo, range.hi);
}

// False means that kTries random cells were all refused, which can happen on a crowded board with
// a fitting cell left. x and y then hold the last cell tried, so callers must check the result.
bool CandidateDrawer::PickCell(int& x, int& y, const std::function<bool(int, int)>& allowed) {
    for (int i = 0; i < kTries; ++i) {
        x = Uniform<int>(1, draft_.Width());
        y = Uniform<int>(1, draft_.Height());
        if (allowed(x, y)) return true;
    }
    return false;
}

bool CandidateDrawer::PlainFloor(int x, int y) const {
    return draft_.Inner(x, y) && draft_.FloorAt(x, y) == Glyph(Kind::Floor) && draft_.BrickAt(x, y) == '.';
}

LevelDraft CandidateDrawer::Draw() {
    draft_ = LevelDraft(Pick(params_.width), Pick(params_.height));
    if (params_.base.is_object()) {
        std::string error;
        if (auto base = LevelDraft::FromJson(params_.base, error)) draft_ = *base;
    }
    draft_.animateAppearance = params_.animate;
    const int composed = PlaceLayout(params_.layout);
    // The layout's cells count against the wall pieces, two cells to a piece: with 5 cells
    // composed and 4 pieces drawn, 4 - 5 / 2 leaves 2.
    PlacePieces(Glyph(Kind::Wall), std::max(0, Pick(params_.walls) - composed / 2), params_.wallSize);
    PlacePieces(Glyph(Kind::Hole), Pick(params_.holes), params_.holeSize);
    const int doors = Pick(params_.doors);
    if (doors > 0) PlaceTiles(Glyph(Kind::Key), 1);
    PlaceSpikes(Pick(params_.spikes));
    PlaceDirectionButtons(Pick(params_.buttons));
    PlaceGroups(Pick(params_.groups));
    const char ordinary = BoardElement::ForBrickGroup(0).glyph;
    const int figures = Pick(params_.figures);
    for (int i = 0; i < figures; ++i)
        PlaceFigure(ordinary, std::max(2, Pick(params_.figureSize)));
    const int loose = Pick(params_.bricks);
    for (int i = 0; i < loose; ++i)
        PlaceFigure(ordinary, 1);
    // Edges wait until the bricks lie, because EdgeAllowed reads them and PlaceFigure does not
    // look at edges; laid earlier, a saw could end up under a join.
    PlaceEdges(false, Pick(params_.saws));
    PlaceEdges(true, doors);
    return draft_;
}

int CandidateDrawer::PlaceLayout(const std::string& layout) {
    static const std::vector<std::string> kinds = {"corridor", "pockets", "room", "frame", "best"};
    const std::string kind = layout == "mixed" ? kinds[Uniform<std::size_t>(0, kinds.size() - 1)] : layout;
    if (kind == "corridor") return PlaceCorridor();
    if (kind == "pockets") return PlacePockets();
    if (kind == "room") return PlaceRoom();
    if (kind == "frame") return PlaceFrame();
    if (kind == "best") return PlaceBestLayout();
    return 0;
}

// Refusing a taken cell also keeps the callers' counts right: a cell laid twice counts once.
bool CandidateDrawer::SetWall(int x, int y) {
    if (!PlainFloor(x, y)) return false;
    draft_.SetFloor(x, y, Glyph(Kind::Wall));
    return true;
}

// A wall across the board from one border with a gap or two: the bricks
// must queue through the gaps, and a brick parked in one closes it.
int CandidateDrawer::PlaceCorridor() {
    const bool across = Uniform<int>(0, 1) == 1;
    const int length = across ? draft_.Width() : draft_.Height();
    const int line = Uniform<int>(2, (across ? draft_.Height() : draft_.Width()) - 1);
    const int gaps = Uniform<int>(1, 2);
    std::vector<bool> open(static_cast<std::size_t>(length + 1), false);
    for (int g = 0; g < gaps; ++g)
        open[static_cast<std::size_t>(Uniform<int>(1, length))] = true;
    // Either end may also stay open by one cell. With length 6, from 2, to 6 and a gap at 4, the
    // wall covers 2, 3, 5 and 6.
    const int from = Uniform<int>(0, 1) ? 1 : 2;
    const int to = length - Uniform<int>(0, 1);
    int laid = 0;
    for (int i = from; i <= to; ++i)
        if (!open[static_cast<std::size_t>(i)])
            laid += (across ? SetWall(i, line) : SetWall(line, i)) ? 1 : 0;
    return laid;
}

// Cups of three walls open to one side: a brick swiped into one stays
// put while the others move on.
int CandidateDrawer::PlacePockets() {
    int laid = 0;
    const int pockets = Uniform<int>(1, 3);
    for (int p = 0; p < pockets; ++p) {
        int x = 0, y = 0;
        if (!PickCell(x, y, [&](int cx, int cy) { return PlainFloor(cx, cy); })) continue;
        const int open = Uniform<int>(0, 3);
        for (int d = 0; d < 4; ++d)
            if (d != open) laid += SetWall(x + kDx[d], y + kDy[d]) ? 1 : 0;
    }
    return laid;
}

// A small room of walls with a door or two in its sides.
int CandidateDrawer::PlaceRoom() {
    const int w = Uniform<int>(3, std::max(3, draft_.Width() - 2));
    const int h = Uniform<int>(3, std::max(3, draft_.Height() - 3));
    // The upper bound keeps the room on the board: width 8 and w 5 let x0 run from 1 to 4, and 4 +
    // 5 - 1 is 8.
    const int x0 = Uniform<int>(1, std::max(1, draft_.Width() - w + 1));
    const int y0 = Uniform<int>(1, std::max(1, draft_.Height() - h + 1));
    std::vector<std::pair<int, int>> outline;
    for (int x = x0; x < x0 + w; ++x)
        outline.push_back({x, y0}), outline.push_back({x, y0 + h - 1});
    for (int y = y0 + 1; y < y0 + h - 1; ++y)
        outline.push_back({x0, y}), outline.push_back({x0 + w - 1, y});
    // A Fisher-Yates shuffle built on Uniform; std::shuffle leaves its draws to the library, which
    // would undo portable draws.
    for (std::size_t i = outline.size(); i > 1; --i)
        std::swap(outline[i - 1], outline[Uniform<std::size_t>(0, i - 1)]);
    // Doors, and the rest broken up so the room is not a sealed box.
    const std::size_t keep = outline.size() / 2 + 1;
    int laid = 0;
    // For a 3 by 3 room, keep is 5 of the 8 outline cells, so at least 3 stay open, wherever the
    // shuffle put them.
    for (std::size_t i = 0; i < std::min(keep, outline.size()); ++i)
        laid += SetWall(outline[i].first, outline[i].second) ? 1 : 0;
    return laid;
}

// Walls mirrored east to west: the board reads as one shape.
int CandidateDrawer::PlaceFrame() {
    int laid = 0;
    const int pairs = Uniform<int>(2, 4);
    for (int p = 0; p < pairs; ++p) {
        int x = 0, y = 0;
        // Both cells must be plain before either is laid, so no half pair appears. On width 7, x 4
        // mirrors to 8 - 4, the same cell, and the second SetWall adds nothing.
        if (!PickCell(x, y, [&](int cx, int cy) {
                return PlainFloor(cx, cy) && PlainFloor(draft_.Width() + 1 - cx, cy);
            }))
            continue;
        laid += SetWall(x, y) ? 1 : 0;
        laid += SetWall(draft_.Width() + 1 - x, y) ? 1 : 0;
    }
    return laid;
}

// The walls of boards that made memorable levels, turned or mirrored at
// random, with one wall moved a step.
int CandidateDrawer::PlaceBestLayout() {
    static const std::vector<std::vector<std::string>> layouts = {
        {"......", "......", "..#.#.", "......", "......", "......"},
        {".......", "....#.#", ".......", ".......", "#......", ".......", "......."},
        {".......", ".......", ".......", ".......", ".......", "#......", "..#...."},
        {"........#", "........#", "#....#...", ".....#...", ".....#...", ".........", "......##.",
         ".......#.", "......##."},
        {"#..#.#...", ".........", ".........", ".....#..#", ".......##", ".........", ".........",
         ".........", ".........", "...##...."},
    };
    const auto& rows = layouts[Uniform<std::size_t>(0, layouts.size() - 1)];
    const bool flipX = Uniform<int>(0, 1), flipY = Uniform<int>(0, 1);
    std::vector<std::pair<int, int>> cells;
    const int h = static_cast<int>(rows.size());
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c)
            if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#') {
                // Rows are written top first while y grows upwards, so an unflipped row 0 of 6
                // becomes y 6. The whole-number scaling maps 1 to w into 1 to the board's width:
                // on width 9, x 3 of 6 lands on 1 + 2 * 9 / 6 = 4. On a smaller board two cells
                // may fall together.
                const int w = static_cast<int>(rows[static_cast<std::size_t>(r)].size());
                const int x = flipX ? w - c : c + 1, y = flipY ? r + 1 : h - r;
                // Scaled onto this board's size.
                cells.push_back({1 + (x - 1) * draft_.Width() / w, 1 + (y - 1) * draft_.Height() / h});
            }
    if (!cells.empty()) {
        auto& moved = cells[Uniform<std::size_t>(0, cells.size() - 1)];
        const int d = Uniform<int>(0, 3);
        moved = {moved.first + kDx[d], moved.second + kDy[d]};
    }
    int laid = 0;
    for (auto [x, y] : cells)
        laid += SetWall(x, y) ? 1 : 0;
    return laid;
}

void CandidateDrawer::PlaceTiles(char tile, int count) {
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        if (PickCell(x, y, [&](int cx, int cy) { return PlainFloor(cx, cy); })) draft_.SetFloor(x, y, tile);
    }
}

void CandidateDrawer::PlacePieces(char tile, int count, GenParams::Range size) {
    // The shape is complete before its first cell is written, so PlainFloor inside GrowShape never
    // meets the piece's own cells. Nothing keeps pieces apart, so two may merge into a larger one.
    for (int i = 0; i < count; ++i)
        for (auto [x, y] :
             GrowShape(std::max(1, Pick(size)), [&](int cx, int cy) { return PlainFloor(cx, cy); }))
            draft_.SetFloor(x, y, tile);
}

// Any polyomino of `size` cells the allowed cells leave room for, grown
// cell by cell from a random start; empty when none fits.
std::vector<std::pair<int, int>> CandidateDrawer::GrowShape(int size,
                                                            const std::function<bool(int, int)>& allowed) {
    // size must be at least 1, which the callers see to: 0 would match no shape. A shape boxed in
    // before it reaches size is dropped and a new start tried.
    for (int attempt = 0; attempt < kTries; ++attempt) {
        int x = 0, y = 0;
        if (!PickCell(x, y, allowed)) return {};
        std::vector<std::pair<int, int>> cells{{x, y}};
        for (int grow = 1; grow < size; ++grow) {
            // The options are gathered afresh for each cell, without repeats, so a neighbour that
            // touches two cells of the shape is no likelier than one that touches one.
            std::vector<std::pair<int, int>> options;
            for (auto [cx, cy] : cells)
                for (int d = 0; d < 4; ++d) {
                    const auto cell = std::make_pair(cx + kDx[d], cy + kDy[d]);
                    if (allowed(cell.first, cell.second) &&
                        std::find(cells.begin(), cells.end(), cell) == cells.end() &&
                        std::find(options.begin(), options.end(), cell) == options.end())
                        options.push_back(cell);
                }
            if (options.empty()) break;
            cells.push_back(options[Uniform<std::size_t>(0, options.size() - 1)]);
        }
        if (static_cast<int>(cells.size()) == size) return cells;
    }
    return {};
}

void CandidateDrawer::PlaceSpikes(int count) {
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        if (PickCell(x, y, [&](int cx, int cy) { return PlainFloor(cx, cy); }))
            draft_.SetFloor(x, y, Glyph({Kind::Spike, Uniform<int>(0, 1) == 1}));
    }
}

void CandidateDrawer::PlaceDirectionButtons(int count) {
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        if (PickCell(x, y, [&](int cx, int cy) { return PlainFloor(cx, cy); }))
            draft_.SetFloor(
                x, y,
                Glyph({Kind::DirectionButton, false, static_cast<Brick::Direction>(Uniform<int>(0, 3))}));
    }
}

void CandidateDrawer::PlaceGroups(int count) {
    // Element 0 is the ordinary brick, hence the one less; with 4 elements a count of 5 still
    // gives groups 1 to 3.
    const int groups = static_cast<int>(BoardElement::BrickElements().size()) - 1;
    for (int g = 1; g <= std::min(count, groups); ++g) {
        const char digit = BoardElement::ForBrickGroup(g).glyph;
        int x = 0, y = 0;
        if (!PickCell(x, y, [&](int cx, int cy) { return PlainFloor(cx, cy); })) continue;
        draft_.SetFloor(x, y, Glyph({Kind::GroupButton, false, Brick::Direction::None, g}));
        if (!PlaceFigure(digit, std::max(1, Pick(params_.groupSize)))) continue;
        std::vector<std::string> sequence;
        const int steps = std::max(1, Pick(params_.groupSequence));
        for (int s = 0; s < steps; ++s)
            sequence.push_back(EnumName(static_cast<Brick::Direction>(Uniform<int>(0, 3))));
        draft_.Groups()[g] = sequence;
    }
}

bool CandidateDrawer::TouchesOtherBrick(int x, int y, char brick,
                                        const std::vector<std::pair<int, int>>& own) const {
    for (int d = 0; d < 4; ++d) {
        const int nx = x + kDx[d], ny = y + kDy[d];
        if (!draft_.Inner(nx, ny) || draft_.BrickAt(nx, ny) != brick) continue;
        if (std::find(own.begin(), own.end(), std::make_pair(nx, ny)) == own.end()) return true;
    }
    return false;
}

// Separate figures of one group never touch, or they would start joined.
bool CandidateDrawer::PlaceFigure(char brick, int size) {
    // The figure's own cells reach the draft only once it is whole, so the own list is empty here
    // and a failed try leaves no bricks behind.
    const auto cells = GrowShape(
        size, [&](int x, int y) { return PlainFloor(x, y) && !TouchesOtherBrick(x, y, brick, {}); });
    if (cells.empty()) return false;
    for (auto [x, y] : cells)
        draft_.SetBrick(x, y, brick);
    return true;
}

bool CandidateDrawer::EdgeAllowed(int x, int y, char side) const {
    // An edge is named by the cell to its west or south, so each has one name: 'E' of (2, 3) lies
    // between (2, 3) and (3, 3). Both cells must be on the board, which rules out its border.
    const int ox = side == 'E' ? x + 1 : x, oy = side == 'E' ? y : y + 1;
    if (!draft_.Inner(x, y) || !draft_.Inner(ox, oy)) return false;
    if (draft_.HasEdge(x, y, side)) return false;
    if (draft_.FloorAt(x, y) == Glyph(Kind::Wall) || draft_.FloorAt(ox, oy) == Glyph(Kind::Wall))
        return false;
    // A join lying on a saw at the start would be cut before the first swipe.
    const char a = draft_.BrickAt(x, y), b = draft_.BrickAt(ox, oy);
    // Refused only when the same brick glyph lies on both sides; two empty cells, a brick beside
    // an empty cell or bricks of two groups pass.
    return a == '.' || a != b;
}

void CandidateDrawer::PlaceEdges(bool door, int count) {
    for (int i = 0; i < count; ++i)
        for (int t = 0; t < kTries; ++t) {
            const int x = Uniform<int>(1, draft_.Width());
            const int y = Uniform<int>(1, draft_.Height());
            const char side = Uniform<int>(0, 1) ? 'E' : 'N';
            if (!EdgeAllowed(x, y, side)) continue;
            draft_.Edges().push_back({door, x, y, side, false});
            break;
        }
}
