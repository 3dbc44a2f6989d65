/*
 * Reads the rule-relevant state of a running board into plain sorted lists, then turns those lists
 * into JSON or into a compact byte string. Read fills one BoardState through the Read helpers,
 * which look at the world without changing it. Bricks, connections and spikes end up ordered by
 * row, then column, so the order of the board's own registries does not show in them. Key and
 * FromKey share one byte layout and must be changed together.
 */
#include "board/BoardState.h"

#include "board/BlocksGroup.h"
#include "board/Board.h"
#include "board/Brick.h"
#include "board/CustomCell.h"
#include "board/SpikeCell.h"
#include "platform/core/World.h"

#include <algorithm>
#include <tuple>

using nlohmann::json;

namespace {

// Row decides first: (5,1) comes before (0,2).
bool ByRowThenColumn(Vec2i a, Vec2i b) {
    return std::tie(a.y, a.x) < std::tie(b.y, b.x);
}

// Compares addresses, so a brick counts as on the board exactly while allBricks still refers to
// it, whatever its cell says.
bool IsOnBoard(const Board& board, const Brick& b) {
    return std::any_of(board.allBricks.begin(), board.allBricks.end(),
                       [&](const Ref<Brick>& r) { return r.get() == &b; });
}

// A brick that fell into a hole sinks two units, one that died on spikes one.
BoardState::BrickState StateOf(const Board& board, const Brick& b) {
    // Membership is tested first, so the height matters just for bricks that have left the
    // registry. The limit lies between the two depths: -2 gives Dropped, -1 gives Dead.
    if (IsOnBoard(board, b)) return BoardState::BrickState::Board;
    return b.targetPosition.y < -1.5f ? BoardState::BrickState::Dropped : BoardState::BrickState::Dead;
}

nlohmann::ordered_json Cell(Vec2i c) {
    return nlohmann::ordered_json::array({c.x, c.y});
}

void AppendCell(std::string& key, Vec2i c) {
    key.push_back(static_cast<char>(c.x));
    key.push_back(static_cast<char>(c.y));
}

void ReadBricks(const World& world, BoardState& s) {
    const Board& board = world.System<Board>();
    for (const Brick* b : world.FindAll<Brick>(true))
        if (!b->IsDestroyed()) s.bricks.push_back({b->position, b->blockGroupID, StateOf(board, *b)});
    // The group settles the order of bricks that share a cell.
    std::sort(s.bricks.begin(), s.bricks.end(), [](const auto& a, const auto& b) {
        return std::tie(a.cell.y, a.cell.x, a.group) < std::tie(b.cell.y, b.cell.x, b.group);
    });
}

// Relies on both bricks of a pair listing each other: a link held just by the brick with the later
// cell is not recorded. For (2,1) and (1,2) the pair is added while visiting (2,1), as row 1 comes
// before row 2.
void ReadConnections(const Board& board, BoardState& s) {
    for (const Ref<Brick>& ref : board.allBricks) {
        const Brick* a = ref.get();
        if (!a) continue;
        for (const Ref<Brick>& otherRef : a->connectedBricks) {
            const Brick* b = otherRef.get();
            // Each pair once: from its smaller cell.
            if (b && IsOnBoard(board, *b) && ByRowThenColumn(a->position, b->position))
                s.connections.emplace_back(a->position, b->position);
        }
    }
    std::sort(s.connections.begin(), s.connections.end(), [](const auto& p, const auto& q) {
        return std::tie(p.first.y, p.first.x, p.second.y, p.second.x) <
               std::tie(q.first.y, q.first.x, q.second.y, q.second.x);
    });
}

void ReadSpikes(const Board& board, BoardState& s) {
    // Skips the outermost ring of the field: a width of 7 scans x from 1 to 5. Scanning row by row
    // already gives the sorted order, so no sort follows.
    for (int y = 1; y < board.fieldSize.y - 1; ++y)
        for (int x = 1; x < board.fieldSize.x - 1; ++x)
            if (board.HasCellState({x, y}, Brick::FieldCellState::Spike)) s.raisedSpikes.emplace_back(x, y);
    for (const Ref<SpikeCell>& ref : board.activeSpikeCells)
        if (const SpikeCell* cell = ref.get())
            s.activeSpikes.push_back(board.GetPosRounded(cell->gameObject().Position()));
    std::sort(s.activeSpikes.begin(), s.activeSpikes.end(), ByRowThenColumn);
}

void ReadGroupsAndButtons(const Board& board, BoardState& s) {
    for (const Ref<BlocksGroup>& ref : board.blocksGroups)
        if (const BlocksGroup* g = ref.get()) {
            // Steps are kept modulo the sequence length, so a group that has gone round compares
            // equal to one that has not: 9 moves in a sequence of 4 give 1. An empty sequence
            // gives 0 and avoids dividing by zero.
            const int length = static_cast<int>(g->Sequence().size());
            s.groupSteps.push_back(length > 0 ? g->Moves() % length : 0);
        }
    // Pressed buttons stay in the order of customCells, so equal keys depend on that order being
    // the same.
    for (const Brick::CustomCellInfo& info : board.customCells)
        if (const CustomCell* cell = info.cell.get(); cell && cell->isPressed)
            s.pressedButtons.push_back(info.position);
}

} // namespace

BoardState BoardState::Read(const World& world) {
    const Board& board = world.System<Board>();
    BoardState s;
    ReadBricks(world, s);
    ReadConnections(board, s);
    ReadSpikes(board, s);
    s.doorsClosed = board.doorsState;
    ReadGroupsAndButtons(board, s);
    return s;
}

const char* BoardState::StateName(BrickState state) {
    switch (state) {
    case BrickState::Board:
        return "board";
    case BrickState::Dropped:
        return "dropped";
    case BrickState::Dead:
        return "dead";
    }
    // Reached just by a value outside the enum.
    return "board";
}

// Active spikes, group steps and pressed buttons are not written, so this output does not tell
// apart boards that differ in those alone.
void BoardState::WriteJson(nlohmann::ordered_json& out) const {
    using ordered = nlohmann::ordered_json;
    ordered list = ordered::array();
    for (const BrickEntry& b : bricks)
        list.push_back(
            ordered{{"x", b.cell.x}, {"y", b.cell.y}, {"group", b.group}, {"state", StateName(b.state)}});
    out["bricks"] = std::move(list);
    ordered pairs = ordered::array();
    for (const auto& [a, b] : connections)
        pairs.push_back(ordered::array({Cell(a), Cell(b)}));
    out["connections"] = std::move(pairs);
    ordered spikes = ordered::array();
    for (Vec2i c : raisedSpikes)
        spikes.push_back(Cell(c));
    out["raisedSpikes"] = std::move(spikes);
    out["doorsClosed"] = doorsClosed;
}

// Reads back the lists up to the door flag. Group steps and pressed buttons stay empty, and each
// brick comes back as Board because Key writes no others.
BoardState BoardState::FromKey(const std::string& key) {
    constexpr char kEnd = static_cast<char>(0x7f);
    BoardState s;
    std::size_t i = 0;
    const auto cell = [&] {
        // Going through signed char restores negative values where plain char is unsigned: byte
        // 0xff reads as -1.
        const Vec2i c{static_cast<signed char>(key[i]), static_cast<signed char>(key[i + 1])};
        i += 2;
        return c;
    };
    // A brick takes three bytes, so the loop needs i + 2 inside the key; a cut-off entry ends the
    // list instead of reading past the end.
    while (i + 2 < key.size() && key[i] != kEnd) {
        const Vec2i c = cell();
        s.bricks.push_back({c, static_cast<signed char>(key[i++]), BrickState::Board});
    }
    ++i;
    while (i + 3 < key.size() && key[i] != kEnd) {
        // The first cell is read in its own statement because the order in which call arguments
        // are evaluated is not fixed, and each call to cell moves i.
        const Vec2i a = cell();
        s.connections.emplace_back(a, cell());
    }
    ++i;
    for (auto* list : {&s.raisedSpikes, &s.activeSpikes}) {
        while (i + 1 < key.size() && key[i] != kEnd)
            list->push_back(cell());
        ++i;
    }
    // A key that ends before the flag reads as doors open.
    s.doorsClosed = i < key.size() && key[i] != 0;
    return s;
}

// One brick at (2,3) in group 1, with doors open and nothing else, gives 2, 3, 1, four end bytes,
// then 0. Dropped and dead bricks are left out, so boards that differ just in those share a key.
std::string BoardState::Key() const {
    // Cells fit a byte each (boards are at most 15 x 15 plus the border);
    // a separator byte that no cell or group uses ends each list.
    constexpr char kEnd = static_cast<char>(0x7f);
    std::string key;
    for (const BrickEntry& b : bricks)
        if (b.state == BrickState::Board) {
            AppendCell(key, b.cell);
            key.push_back(static_cast<char>(b.group));
        }
    key.push_back(kEnd);
    for (const auto& [a, b] : connections)
        AppendCell(key, a), AppendCell(key, b);
    key.push_back(kEnd);
    for (Vec2i c : raisedSpikes)
        AppendCell(key, c);
    key.push_back(kEnd);
    for (Vec2i c : activeSpikes)
        AppendCell(key, c);
    key.push_back(kEnd);
    key.push_back(doorsClosed ? 1 : 0);
    // The number of groups is fixed for a level, so this list needs no end.
    for (int step : groupSteps)
        key.push_back(static_cast<char>(step & 0xff)), key.push_back(static_cast<char>(step >> 8));
    // Being last, this list needs no end byte either.
    for (Vec2i c : pressedButtons)
        AppendCell(key, c);
    return key;
}
