/*
 * Plays one swipe on a compact copy of the board and returns the state it leads to. GridModel
 * holds what play never changes (tiles, edges, group sequences), read once from a LevelFile, while
 * State holds what it does. Swipe runs a ModelMove, which slides bricks cell by cell, settles
 * holes and spikes, then cuts, the key and buttons until the board rests, and reads the new state
 * back. Key turns a state into a string for telling boards apart.
 */
#include "levelgen/GridModel.h"

#include <algorithm>

namespace {

// Directions run 0 for +y, 1 for +x, 2 for -y and 3 for -x, and bit d of a link or edge mask
// stands for direction d. Opposite and the masks depend on this order.
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {1, 0, -1, 0};
constexpr int kNone = -1;
// Button presses that set off further presses; a board still busy after
// this many rounds would never come to rest in the game either.
constexpr int kMaxRestRounds = 40;

int Opposite(int d) {
    return (d + 2) % 4;
}

} // namespace

// One swipe played on a working copy of the board: the game's static brick
// state, kept in plain vectors. Method names follow the game's steps.
class ModelMove {
  public:
    ModelMove(const GridModel& model, const GridModel::State& state) : m_(model), state_(state) { Load(); }

    // Starts are recorded before anything slides, because cuts and the key are judged by the path
    // from start to end. An object serves one call, as its flags are not reset.
    GridModel::Step Play(int direction) {
        RecordStarts();
        MoveBricks(direction, true);
        Travel();
        Rest();
        return Result();
    }

  private:
    struct B {
        int x = 0, y = 0, group = 0;
        std::vector<int> links;
        // During a pass, processed and canMove both true mean the brick has already been shifted
        // in it. canMove alone may be left over from an earlier pass.
        bool processed = false, canMove = true, onBoard = true, moving = false;
        int startX = 0, startY = 0;
    };

    // ---- Loading and saving -------------------------------------------------
    void Load() {
        // Occupancy by weight: 0 is free, a wall or the border ring is 2, and each brick adds 2.
        // Above 2, a brick shares its cell with a wall or another brick. The ring spares the
        // movement code a bounds test.
        field_.assign(static_cast<std::size_t>((m_.width_ + 2) * (m_.height_ + 2)), 0);
        for (int y = 0; y < m_.height_ + 2; ++y)
            for (int x = 0; x < m_.width_ + 2; ++x)
                if (x == 0 || y == 0 || x == m_.width_ + 1 || y == m_.height_ + 1 || m_.wall_[Cell(x, y)])
                    field_[Cell(x, y)] = 2;
        bricks_.resize(state_.bricks.size());
        for (std::size_t i = 0; i < bricks_.size(); ++i) {
            const auto& s = state_.bricks[i];
            bricks_[i].x = s.x, bricks_[i].y = s.y, bricks_[i].group = s.group;
            field_[Cell(s.x, s.y)] += 2;
            all_.push_back(static_cast<int>(i));
        }
        for (std::size_t i = 0; i < bricks_.size(); ++i)
            for (int d = 0; d < 4; ++d)
                if (state_.bricks[i].links & (1u << d)) {
                    const int other = BrickAt(bricks_[i].x + kDx[d], bricks_[i].y + kDy[d]);
                    if (other >= 0) bricks_[i].links.push_back(other);
                }
        moveDirection_ = 0;
    }

    // Also finds bricks that have left the board, as they keep their last position, so it suits
    // loading, before any can leave.
    int BrickAt(int x, int y) const {
        for (std::size_t i = 0; i < bricks_.size(); ++i)
            if (bricks_[i].x == x && bricks_[i].y == y) return static_cast<int>(i);
        return -1;
    }

    GridModel::Step Result() {
        GridModel::Step step;
        step.counted = counted_;
        step.state = state_;
        step.state.bricks.clear();
        bool ordinaryLeft = false;
        for (int i : all_) {
            const B& b = bricks_[i];
            GridModel::ModelBrick out;
            out.x = static_cast<std::int8_t>(b.x), out.y = static_cast<std::int8_t>(b.y);
            out.group = static_cast<std::int8_t>(b.group);
            for (int o : b.links)
                for (int d = 0; d < 4; ++d)
                    if (bricks_[o].x == b.x + kDx[d] && bricks_[o].y == b.y + kDy[d]) out.links |= 1u << d;
            step.state.bricks.push_back(out);
            ordinaryLeft = ordinaryLeft || b.group == 0;
        }
        // Failure comes first: the ordinary brick that died may have been the last one, and the
        // board would otherwise read as won.
        if (failed_)
            step.outcome = GridModel::Outcome::Failed;
        else if (stuck_)
            step.outcome = GridModel::Outcome::Stuck;
        else if (!ordinaryLeft)
            step.outcome = GridModel::Outcome::Won;
        return step;
    }

    // ---- Grid ---------------------------------------------------------------
    int Cell(int x, int y) const { return m_.Cell(x, y); }
    int MaxPasses() const { return 4 * (m_.width_ + 2 + m_.height_ + 2) + 8; }

    // Bit d bars entering the cell while moving in direction d.
    std::uint8_t EdgeFlags(int cell) const {
        return static_cast<std::uint8_t>(m_.sawFlags_[cell] | (state_.doorsClosed ? m_.doorFlags_[cell] : 0));
    }

    bool SpikeRaised(int x, int y) const {
        const int i = m_.spikeIndex_[Cell(x, y)];
        if (i < 0 || (state_.spikesDisabled >> i) & 1u) return false;
        // Parity inverts the starting state: a spike that starts raised is down while parity is
        // set.
        return m_.spikeRaised_[i] != state_.spikeParity;
    }

    bool IsHole(int x, int y) const { return m_.hole_[Cell(x, y)] != 0; }

    // ---- Move passes ----------------------------------------------------------
    void SortBricks() {
        std::stable_sort(all_.begin(), all_.end(), [&](int a, int b) { return CompareTo(a, b) < 0; });
    }

    // Puts the brick furthest along the direction first. Moving along +x, a at x 5 and b at x 2
    // give 1 * (2 - 5) = -3, so a goes first and has left its cell when a follower tries to enter
    // it.
    int CompareTo(int a, int b) const {
        return rawX_ * (bricks_[b].x - bricks_[a].x) + rawY_ * (bricks_[b].y - bricks_[a].y);
    }

    // Slides ordinary bricks until they stop, then settles holes and spikes. A real direction
    // starts a new move and is refused while bricks are marked moving; kNone repeats the last
    // direction and does not count as a swipe. Once an ordinary brick has died the call does
    // nothing.
    void MoveBricks(int direction, bool generateEvents) {
        if (!initialized_) return;
        bool counting = false;
        if (direction != kNone) {
            if (AnyMoving()) return;
            SetRaw(direction);
            moveDirection_ = direction;
            counting = true;
        }
        bool firstPassMoved = false;
        for (int pass = 0; pass < MaxPasses(); ++pass) {
            const bool moved = RunMovePass(moveDirection_);
            if (pass == 0) firstPassMoved = moved;
            if (!moved) break;
        }
        ResetProcessed(true);
        // Counting flips the spikes, so it must come before ProcessSpikeCells, which judges by the
        // flipped state.
        if (counting && generateEvents && firstPassMoved) CountMove();
        // Holes are looked at after the passes, so a brick can slide across one and falls where it
        // stops.
        ProcessFinished();
        ProcessSpikeCells();
    }

    void SetRaw(int direction) { rawX_ = kDx[direction], rawY_ = kDy[direction]; }

    bool RunMovePass(int direction) {
        SetRaw(direction);
        SortBricks();
        const std::vector<int> sorted = all_;
        for (int i : sorted)
            if (bricks_[i].group == 0 && !bricks_[i].processed) CheckIfCanMove(i, direction);
        bool any = false;
        for (int i : sorted)
            if (bricks_[i].group == 0 && bricks_[i].canMove) {
                bricks_[i].moving = true;
                any = true;
            }
        VerifyBricks();
        ResetProcessed(false);
        return any;
    }

    void CountMove() {
        counted_ = true;
        state_.spikeParity = !state_.spikeParity;
    }

    void CheckIfCanMove(int i, int direction) {
        const int tx = bricks_[i].x + kDx[direction], ty = bricks_[i].y + kDy[direction];
        const int target = Cell(tx, ty);
        SetCanMove(i, field_[target] == 0 && !(EdgeFlags(target) & (1u << direction)));
    }

    // Moves as it decides: true shifts the brick at once, false takes back a shift made in this
    // pass and stops the whole figure. With both raw values at zero nothing shifts and canMove is
    // a mere mark, which ProcessSpikeCells uses.
    void SetCanMove(int i, bool value) {
        B& b = bricks_[i];
        if (rawX_ == 0 && rawY_ == 0) {
            b.processed = true;
            b.canMove = value;
            if (!value) StopFigure(i);
            return;
        }
        if (value) {
            if (!b.processed) Shift(i, +1);
            b.processed = true;
            b.canMove = true;
            b.moving = true;
            return;
        }
        // Without the test on processed, a stale canMove would step the brick back a cell it had
        // not advanced in this pass.
        if (b.canMove && b.processed) Shift(i, -1);
        b.processed = true;
        b.canMove = false;
        StopFigure(i);
        b.moving = true;
    }

    void Shift(int i, int sign) {
        B& b = bricks_[i];
        field_[Cell(b.x, b.y)] -= 2;
        b.x += sign * rawX_, b.y += sign * rawY_;
        field_[Cell(b.x, b.y)] += 2;
    }

    void StopFigure(int i) {
        const std::vector<int> links = bricks_[i].links;
        // Neighbours already processed and stopped are passed over, which ends the recursion even
        // in a figure that forms a ring.
        for (int o : links)
            if (!bricks_[o].processed || bricks_[o].canMove) SetCanMove(o, false);
    }

    // A brick may enter a cell whose owner moved off and was then put back because another part of
    // its figure was blocked. The cell then holds 4, and the brick still marked able to move steps
    // back as well. That can land it on a further brick, hence the repeat; each round stops at
    // least one brick, so it ends.
    void VerifyBricks() {
        for (bool changed = true; changed;) {
            changed = false;
            for (int i : all_)
                if (bricks_[i].canMove && field_[Cell(bricks_[i].x, bricks_[i].y)] > 2) {
                    SetCanMove(i, false);
                    changed = true;
                }
        }
    }

    // Between passes, blocked bricks stay processed and so sit out the rest of the slide. The full
    // reset makes them eligible again.
    void ResetProcessed(bool fullReset) {
        for (int i : all_)
            if (fullReset || bricks_[i].canMove) bricks_[i].processed = false;
    }

    bool AnyMoving() const {
        return std::any_of(all_.begin(), all_.end(), [&](int i) { return bricks_[i].moving; });
    }

    // ---- Holes and spikes --------------------------------------------------------
    void ProcessFinished() {
        std::vector<bool> marked(bricks_.size(), false);
        bool any = false;
        for (int i : all_)
            if (bricks_[i].group == 0 && IsHole(bricks_[i].x, bricks_[i].y)) marked[i] = any = true;
        if (!any) return;
        // A figure falls whole or not at all. In a row of three with the first two over holes, the
        // third unmarks the middle one, which then unmarks the first.
        for (bool changed = true; changed;) {
            changed = false;
            for (int i : all_)
                if (marked[i] && std::any_of(bricks_[i].links.begin(), bricks_[i].links.end(),
                                             [&](int o) { return !marked[o]; })) {
                    marked[i] = false;
                    changed = true;
                }
        }
        bool dropped = false;
        for (int i : std::vector<int>(all_))
            if (marked[i] && initialized_) {
                Leave(i);
                dropped = true;
            }
        // The freed cells may let others slide on, so the last direction is repeated. That can
        // drop more bricks in turn; the recursion ends because each level has removed at least
        // one.
        if (dropped) MoveBricks(kNone, true);
    }

    // The entry stays in bricks_, so indexes held elsewhere stay valid and TouchKey can still
    // follow a brick that fell.
    void Leave(int i) {
        B& b = bricks_[i];
        b.onBoard = false;
        b.moving = false;
        field_[Cell(b.x, b.y)] -= 2;
        all_.erase(std::find(all_.begin(), all_.end(), i));
    }

    void ProcessSpikeCells() {
        const int keptX = rawX_, keptY = rawY_;
        // Zero raw values switch SetCanMove to marking. canMove then means standing on a raised
        // spike, and one brick off them clears the mark for its whole figure, so a figure dies
        // when all its bricks stand on raised spikes.
        rawX_ = rawY_ = 0;
        for (int i : std::vector<int>(all_))
            if (!bricks_[i].processed) SetCanMove(i, SpikeRaised(bricks_[i].x, bricks_[i].y));
        std::vector<int> dying;
        for (int i : all_)
            if (bricks_[i].canMove) dying.push_back(i);
        for (int i : dying)
            Die(i);
        ResetProcessed(true);
        rawX_ = keptX, rawY_ = keptY;
    }

    void Die(int i) {
        const int x = bricks_[i].x, y = bricks_[i].y;
        Leave(i);
        if (bricks_[i].group == 0) {
            failed_ = true;
            initialized_ = false;
        }
        const int spike = m_.spikeIndex_[Cell(x, y)];
        // A spike that has killed is spent. One bit each means the index must stay below 64.
        if (spike >= 0) state_.spikesDisabled |= std::uint64_t{1} << spike;
    }

    // ---- Travel: cuts and the key ---------------------------------------------------
    void RecordStarts() {
        for (B& b : bricks_)
            b.startX = b.x, b.startY = b.y;
    }

    // Cuts come in the order the joins reach their saws; each frees a piece
    // that the repeat move may carry further, so look again after each.
    void Travel() {
        while (CutNearestJoin())
            MoveBricks(kNone, true);
        // Doors open after the slide, so a closed door still bars the move that touched the key;
        // later button rounds find it open.
        TouchKey();
        for (B& b : bricks_)
            b.moving = false;
    }

    bool CutNearestJoin() {
        int bestA = -1, bestB = -1, bestDistance = 1 << 30;
        for (int a : all_)
            for (int b : bricks_[a].links) {
                if (b < a || !bricks_[b].onBoard) continue;
                const int d = JoinReachesSaw(a, b);
                if (d >= 0 && d < bestDistance) bestA = a, bestB = b, bestDistance = d;
            }
        if (bestA < 0) return false;
        auto& la = bricks_[bestA].links;
        auto& lb = bricks_[bestB].links;
        // Both ends must forget the join, or StopFigure would still carry a stop across it.
        la.erase(std::find(la.begin(), la.end(), bestB));
        lb.erase(std::find(lb.begin(), lb.end(), bestA));
        return true;
    }

    // How far (in half cells) the join travels before its trigger meets a
    // saw standing on its path, or -1. The triggers touch exactly when the
    // join's centre comes within half a cell of the saw along its line.
    int JoinReachesSaw(int a, int b) const {
        const B& p = bricks_[a];
        const B& q = bricks_[b];
        // Summing two cells gives the join's centre in doubled coordinates, free of fractions.
        // Bricks at (1, 1) and (1, 2) have it at (2, 3); sliding to x 5 takes it to (10, 3). A saw
        // between (4, 1) and (4, 2) sits at (8, 3), on the way, so the result is 8 - 2 = 6.
        const int sx = p.startX + q.startX, sy = p.startY + q.startY;
        const int ex = p.x + q.x, ey = p.y + q.y;
        if (sx == ex && sy == ey) return -1;
        int best = -1;
        for (const auto& saw : m_.saws_) {
            int along = -1;
            if (sy == ey && saw.y2 == sy && Between(sx, saw.x2, ex)) along = std::abs(saw.x2 - sx);
            if (sx == ex && saw.x2 == sx && Between(sy, saw.y2, ey)) along = std::abs(saw.y2 - sy);
            if (along >= 0 && (best < 0 || along < best)) best = along;
        }
        return best;
    }

    // v lies on the way from s (left behind) to e (reached).
    static bool Between(int s, int v, int e) { return s < e ? (v > s && v <= e) : (v < s && v >= e); }

    void TouchKey() {
        if (m_.keyCell_ < 0 || !state_.doorsClosed) return;
        // Walks bricks_, not all_, so a brick that crossed the key and then fell still opens the
        // doors.
        for (const B& b : bricks_) {
            if (b.startX == b.x && b.startY == b.y) continue;
            const int lox = std::min(b.startX, b.x), hix = std::max(b.startX, b.x);
            const int loy = std::min(b.startY, b.y), hiy = std::max(b.startY, b.y);
            for (int y = loy; y <= hiy; ++y)
                for (int x = lox; x <= hix; ++x)
                    if ((x != b.startX || y != b.startY) && Cell(x, y) == m_.keyCell_)
                        state_.doorsClosed = false;
        }
    }

    // ---- Rest: buttons ------------------------------------------------------------------
    void Rest() {
        for (int round = 0; round < kMaxRestRounds; ++round) {
            if (!ProcessCells()) return;
            Travel();
        }
        stuck_ = true;
    }

    bool ProcessCells() {
        RecordStarts();
        // Taken before any button acts, so a press caused by one button in this round is found in
        // the next.
        std::vector<bool> occupied;
        for (const auto& button : m_.buttons_)
            occupied.push_back(field_[button.cell] > 1);
        bool acted = false;
        for (std::size_t i = 0; i < m_.buttons_.size(); ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            const bool was = (state_.pressed & bit) != 0;
            // Just a change matters: leaving a button clears its bit without acting, and a brick
            // resting on one does not press it again.
            if (was == occupied[i]) continue;
            state_.pressed ^= bit;
            if (!occupied[i]) continue;
            const auto& button = m_.buttons_[i];
            if (button.push >= 0) {
                // Bricks stay marked moving until Travel clears them, so after one button has set
                // bricks moving, a push button later in the round is recorded as pressed but
                // pushes nothing.
                if (!AnyMoving() && initialized_) {
                    MoveBricks(button.push, false);
                    acted = true;
                }
            } else {
                MoveGroup(button.group);
                acted = true;
            }
        }
        return acted;
    }

    // Slides one group in the direction its sequence has reached, while other bricks stand as
    // obstacles. Holes are not checked, since ProcessFinished takes ordinary bricks alone.
    void MoveGroup(int id) {
        const auto& sequence = m_.sequences_[static_cast<std::size_t>(id)];
        const bool hasGroup = std::find(m_.groupIds_.begin(), m_.groupIds_.end(), id) != m_.groupIds_.end();
        for (int pass = 0; pass < MaxPasses() && hasGroup && !sequence.empty(); ++pass) {
            const int direction = sequence[state_.groupSteps[static_cast<std::size_t>(id)] % sequence.size()];
            SetRaw(direction);
            SortBricks();
            const std::vector<int> sorted = all_;
            for (int i : sorted)
                if (bricks_[i].group == id && !bricks_[i].processed) CheckIfCanMove(i, direction);
            bool anyMoved = false;
            for (int i : sorted)
                if (bricks_[i].group == id) {
                    anyMoved = anyMoved || bricks_[i].canMove;
                    bricks_[i].moving = true;
                }
            VerifyBricks();
            ResetProcessed(false);
            if (!anyMoved) break;
        }
        ResetProcessed(true);
        // The step advances even if the group was blocked. With two directions, step 1 goes to (1
        // + 1) % 2 = 0.
        if (hasGroup && !sequence.empty())
            state_.groupSteps[static_cast<std::size_t>(id)] = static_cast<std::uint8_t>(
                (state_.groupSteps[static_cast<std::size_t>(id)] + 1) % sequence.size());
        ProcessSpikeCells();
    }

    const GridModel& m_;
    GridModel::State state_;
    std::vector<B> bricks_;
    std::vector<int> all_;
    std::vector<int> field_;
    // The raw pair is the step of the pass under way. moveDirection_ is the last swipe or push;
    // MoveGroup leaves it alone, so a repeat after a group move goes that older way.
    int rawX_ = 0, rawY_ = 0, moveDirection_ = 0;
    bool initialized_ = true, counted_ = false, failed_ = false, stuck_ = false;
};

GridModel::GridModel(const LevelFile& level) : width_(level.Width()), height_(level.Height()) {
    // The order is fixed: ReadTiles sizes the arrays ReadEdges writes into, and LinkNeighbours
    // works on the bricks ReadBricks collected.
    ReadTiles(level);
    ReadEdges(level);
    ReadBricks(level);
    LinkNeighbours();
}

void GridModel::ReadTiles(const LevelFile& level) {
    const auto cells = static_cast<std::size_t>((width_ + 2) * (height_ + 2));
    wall_.assign(cells, 0), hole_.assign(cells, 0), spikeIndex_.assign(cells, -1);
    sawFlags_.assign(cells, 0), doorFlags_.assign(cells, 0);
    using K = LevelFile::TileKind;
    // Buttons are met south row first, as the scene lists them.
    for (int y = 1; y <= height_; ++y)
        for (int x = 1; x <= width_; ++x) {
            const LevelFile::Tile& t = level.TileAt({x, y});
            const int c = Cell(x, y);
            switch (t.kind) {
            case K::Wall:
                wall_[c] = 1;
                break;
            case K::Hole:
                hole_[c] = 1;
                break;
            case K::Spike:
                spikeIndex_[c] = static_cast<int>(spikeRaised_.size());
                spikeRaised_.push_back(t.spikeRaised);
                spikeCells_.push_back(c);
                break;
            case K::Key:
                keyCell_ = c;
                break;
            case K::DirectionButton:
                buttons_.push_back({c, static_cast<int>(t.push), 0});
                break;
            case K::GroupButton:
                // A push of -1 marks a group button, which ProcessCells tests for.
                buttons_.push_back({c, -1, t.group});
                break;
            case K::Floor:
                break;
            }
        }
}

void GridModel::ReadEdges(const LevelFile& level) {
    for (const LevelFile::Edge& e : level.Edges()) {
        const bool east = e.side == LevelFile::Side::East;
        const Vec2i other = e.OtherCell();
        auto& flags = e.kind == LevelFile::EdgeKind::Saw ? sawFlags_ : doorFlags_;
        // The far cell bars entry moving away from the near one, and back.
        const int away = east ? 1 : 0;
        // An east edge between (2, 1) and (3, 1) sets bit 1 on (3, 1) and bit 3 on (2, 1).
        flags[Cell(other.x, other.y)] |= static_cast<std::uint8_t>(1u << away);
        flags[Cell(e.cell.x, e.cell.y)] |= static_cast<std::uint8_t>(1u << Opposite(away));
        if (e.kind == LevelFile::EdgeKind::Saw) saws_.push_back({e.cell.x + other.x, e.cell.y + other.y});
    }
}

void GridModel::ReadBricks(const LevelFile& level) {
    // The scene lists ordinary bricks first, then each group; north row first.
    groupIds_ = level.BrickGroups();
    std::vector<int> order{0};
    order.insert(order.end(), groupIds_.begin(), groupIds_.end());
    for (int group : order)
        for (int y = height_; y >= 1; --y)
            for (int x = 1; x <= width_; ++x)
                if (level.BrickAt({x, y}) == group)
                    start_.bricks.push_back({static_cast<std::int8_t>(x), static_cast<std::int8_t>(y),
                                             static_cast<std::int8_t>(group), 0});
    for (int id = 1; id <= 9; ++id)
        for (Brick::Direction d : level.Sequence(id))
            sequences_[static_cast<std::size_t>(id)].push_back(static_cast<int>(d));
}

// Touching bricks of one group begin as one figure. ModelMove cuts joins but adds none, so bricks
// that meet later stay separate.
void GridModel::LinkNeighbours() {
    for (auto& a : start_.bricks)
        for (const auto& b : start_.bricks)
            for (int d = 0; d < 4; ++d)
                if (a.group == b.group && b.x == a.x + kDx[d] && b.y == a.y + kDy[d])
                    a.links |= static_cast<std::uint8_t>(1u << d);
}

GridModel::Step GridModel::Swipe(const State& state, int direction) const {
    return ModelMove(*this, state).Play(direction);
}

std::string GridModel::Key(const State& state) const {
    std::vector<ModelBrick> bricks = state.bricks;
    // The order of bricks depends on the last direction sorted by, so equal boards would otherwise
    // get different keys.
    std::sort(bricks.begin(), bricks.end(),
              [](const ModelBrick& a, const ModelBrick& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::string key;
    key.reserve(bricks.size() * 4 + 32);
    for (const auto& b : bricks) {
        key.push_back(static_cast<char>(b.x));
        key.push_back(static_cast<char>(b.y));
        key.push_back(static_cast<char>(b.group));
        key.push_back(static_cast<char>(b.links));
    }
    key.push_back('|');
    // Spikes that still toggle and which of them stand raised.
    for (std::size_t i = 0; i < spikeRaised_.size(); ++i) {
        // Parity is written through the spikes it affects, so boards that differ in parity alone
        // share a key once no working spike is left.
        const bool disabled = (state.spikesDisabled >> i) & 1u;
        key.push_back(disabled ? 'x' : (spikeRaised_[i] != state.spikeParity ? '^' : '_'));
    }
    key.push_back(state.doorsClosed ? 'D' : 'd');
    for (int id : groupIds_)
        key.push_back(static_cast<char>('0' + state.groupSteps[static_cast<std::size_t>(id)]));
    // A button already pressed does not fire again until released, so its bit can change what the
    // next swipe does.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        key.push_back((state.pressed >> i) & 1u ? 'P' : 'p');
    return key;
}
