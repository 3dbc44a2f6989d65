/*
 * Runs a sliding-brick puzzle on a grid that keeps an occupancy number and a set of state flags
 * for each cell. InitializeBricks builds both tables, then enters bricks, saws, doors, groups,
 * holes and spikes, so it must run before a move. MoveBricks and MoveGroup repeat passes that
 * decide, start and verify moves until nothing moves, then handle spikes; MoveBricks also counts
 * the turn and drops bricks that reached a hole. The passes share rawDirection and the canMove and
 * isProcessed marks of the bricks, so the order of resets matters. In the occupancy table 0 is
 * free, and a wall or a brick counts 2.
 */
#include "board/Board.h"

#include "board/BlocksGroup.h"
#include "board/Connection.h"
#include "board/CustomCell.h"
#include "board/FinishHole.h"
#include "board/SpikeCell.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr LayerMask kWalls = Physics::Mask({"Walls"});

// StepOf uses the direction as an array index, so a direction that comes from a caller or from
// level data is tested here first.
bool IsDirection(Board::Direction d) {
    return d >= Board::Direction::Up && d <= Board::Direction::Left;
}

const Vec2i& StepOf(Board::Direction d) {
    return Brick::directions[static_cast<std::size_t>(d)];
}

} // namespace

// ---- Properties and grid ------------------------------------------------------

float Board::GameTime() const {
    // Inside a physics step the fixed clock is read, so a time taken there belongs to that step
    // and not to the frame.
    const Time& t = world_.time();
    return static_cast<float>(t.inPhysicsStep ? t.fixedTime : t.gameTime);
}

// Has a meaning only after CountMove has stored firstMoveTime.
float Board::TimeSinceFirstMove() const {
    return GameTime() - firstMoveTime;
}

// Two unrelated slides can never need more passes than this; it only keeps
// a content fault from hanging the game.
int Board::MaxPasses() const {
    // A 9 by 9 level has an 11 by 11 field, which gives 4 * 22 + 8 = 96 passes.
    return 4 * (fieldSize.x + fieldSize.y) + 8;
}

// World x and z become cell x and y, with the field centred on the origin. In a field 7 wide hx is
// 3, so world x -3 gives cell 0 and 3 gives cell 6. A point exactly halfway goes to the even cell:
// 0.5 + 3 = 3.5 gives 4. The result can lie outside the grid.
Vec2i Board::GetPosRounded(const Vec3& p) const {
    const int hx = fieldSize.x / 2;
    const int hy = fieldSize.y / 2;
    return Vec2i(kmath::RoundHalfEven(p.x + static_cast<float>(hx)),
                 kmath::RoundHalfEven(p.z + static_cast<float>(hy)));
}

// Inverse of GetPosRounded for whole cells. Both must halve the size in the same way, or walls
// would be probed in different places from where bricks are entered.
Vec3 Board::CellToWorld(const Vec2i& cell) const {
    const int hx = fieldSize.x / 2;
    const int hy = fieldSize.y / 2;
    return Vec3(static_cast<float>(cell.x - hx), 0, static_cast<float>(cell.y - hy));
}

bool Board::IsInsideGrid(const Vec2i& c) const {
    return c.y >= 0 && c.y < static_cast<int>(field.size()) && c.x >= 0 &&
           c.x < static_cast<int>(field[static_cast<std::size_t>(c.y)].size());
}

int Board::OccupancyAt(const Vec2i& c) const {
    // Outside the grid is as blocked as the border.
    return IsInsideGrid(c) ? field[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)] : 2;
}

void Board::AddOccupancy(const Vec2i& c, int amount) {
    if (IsInsideGrid(c)) field[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)] += amount;
}

// True if the cell has at least one of the bits in flag. IsInsideGrid measures only field, so the
// size of fieldStates is tested separately.
bool Board::HasCellState(const Vec2i& c, FieldCellState flag) const {
    if (!IsInsideGrid(c) || c.y >= static_cast<int>(fieldStates.size())) return false;
    const auto& row = fieldStates[static_cast<std::size_t>(c.y)];
    if (c.x >= static_cast<int>(row.size())) return false;
    return (row[static_cast<std::size_t>(c.x)] & flag) != FieldCellState::Empty;
}

void Board::AddCellState(const Vec2i& c, FieldCellState flag) {
    if (!IsInsideGrid(c) || c.y >= static_cast<int>(fieldStates.size())) return;
    auto& row = fieldStates[static_cast<std::size_t>(c.y)];
    if (c.x < static_cast<int>(row.size()))
        row[static_cast<std::size_t>(c.x)] = row[static_cast<std::size_t>(c.x)] | flag;
}

void Board::RemoveCellState(const Vec2i& c, FieldCellState flag) {
    if (!IsInsideGrid(c) || c.y >= static_cast<int>(fieldStates.size())) return;
    auto& row = fieldStates[static_cast<std::size_t>(c.y)];
    if (c.x < static_cast<int>(row.size()))
        row[static_cast<std::size_t>(c.x)] = row[static_cast<std::size_t>(c.x)] & ~flag;
}

// ---- Building the board --------------------------------------------------------

void Board::InitializeBricks(int width, int height, bool animated) {
    isSkippingLevel = false;
    wasSkipped = false;
    // One border cell is added on each side. The size must be set before BuildGrid and the
    // Register calls, because they convert positions with it.
    fieldSize = Vec2i(width + 2, height + 2);
    // Larger levels slide faster: 9 by 9 gives 32, and 9 by 13 gives 4 * 1.5 + 32 = 38.
    speed = static_cast<float>(std::max(width - 9, height - 9)) * 1.5f + 32.0f;
    droppingBricks = 0;
    BuildGrid(width, height);
    allBricks.clear();
    movingBricks.clear();
    nonPlayableBricks = 0;
    RegisterBricks();
    bricksCount = static_cast<int>(allBricks.size());
    RegisterCustomCells();
    MarkSawEdges();
    // SetDoorsState returns early when the state is unchanged, so the field is first set to false
    // to make sure the closed doors are marked in the new grid.
    doorsState = false;
    SetDoorsState(true);
    RegisterGroups();
    RegisterFinishHoles();
    FinishHole::ShareFinishParticles(world_);
    // Spike cells may have announced themselves before this grid existed.
    ReapplySpikeStates();
    movesCount = 0;
    Brick* first = allBricks.empty() ? nullptr : allBricks.front().get();
    // With an animated start isInitialized is not set here, and MoveBricks ignores input until it
    // is. Without bricks there is nothing to run the animation, so the board is ready at once.
    if (animated && first)
        first->StartSequence(first->InitializeAnimation());
    else
        isInitialized = true;
}

void Board::RememberLevelRoots() {
    levelRoots.clear();
    for (GameObject* root : world_.Roots())
        if (!root->IsKeptAcrossLoads() && !root->Get<Connection>()) levelRoots.emplace_back(root);
}

// Both tables are indexed [y][x]. Everything starts as blocked and only the inner cells are
// probed, so the outer ring stays 2. The small probe radius tests just the middle of a cell, which
// keeps a wall in the next cell from counting.
void Board::BuildGrid(int width, int height) {
    field.assign(static_cast<std::size_t>(height + 2),
                 std::vector<int>(static_cast<std::size_t>(width + 2), 2));
    fieldStates.assign(
        static_cast<std::size_t>(height + 2),
        std::vector<FieldCellState>(static_cast<std::size_t>(width + 2), FieldCellState::Empty));
    const Physics& physics = world_.physics();
    for (int y = 1; y <= height; ++y)
        for (int x = 1; x <= width; ++x) {
            const bool wall = physics.CheckSphere(CellToWorld(Vec2i(x, y)), 0.1f, kWalls);
            field[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = wall ? 2 : 0;
        }
}

void Board::RegisterBricks() {
    for (Brick* b : world_.FindAll<Brick>()) {
        // A brick outside the grid is sent away before it can count or be
        // joined, so no counter or neighbour ever sees it.
        const Vec2i cell = GetPosRounded(b->gameObject().Position());
        if (cell.y < 1 || cell.y >= fieldSize.y || cell.x < 1 || cell.x >= fieldSize.x) {
            b->world().DestroyImmediate(b->gameObject());
            continue;
        }
        if (b->blockGroupID != 0) ++nonPlayableBricks;
        allBricks.emplace_back(b);
        b->Initialize();
    }
}

// Each cell's grid position is worked out once here and stored beside it.
void Board::RegisterCustomCells() {
    customCells.clear();
    for (CustomCell* cell : world_.FindAll<CustomCell>())
        customCells.emplace_back(*cell, GetPosRounded(cell->gameObject().Position()));
}

void Board::MarkSawEdges() {
    for (GameObject* saw : world_.FindWithTag("Saw"))
        MarkSideEdges(*saw, true);
}

void Board::MarkSideEdges(GameObject& onSide, bool add) {
    // A saw or door stands on a cell side; its yaw says which pair of cells
    // it separates.
    const long k = std::lround(kmath::YawDegrees(onSide.Rotation()) / 90.0f);
    const Vec3 p = onSide.Position();
    const auto mark = [&](const Vec3& at, FieldCellState flag) {
        if (add)
            AddCellState(GetPosRounded(at), flag);
        else
            RemoveCellState(GetPosRounded(at), flag);
    };
    // Comparing with 0 also works for negative yaw: -90 degrees gives k = -1 and the remainder -1,
    // which goes to the north-south branch as 90 does.
    if (k % 2 == 0) {
        // The flag names the side of the saw or door on which the cell lies. In a field 7 wide,
        // one at x 0.5 puts EdgeE on cell 4 and EdgeW on cell 3.
        mark(p + Vec3(0.5f, 0, 0), FieldCellState::EdgeE);
        mark(p - Vec3(0.5f, 0, 0), FieldCellState::EdgeW);
    } else {
        mark(p + Vec3(0, 0, 0.5f), FieldCellState::EdgeN);
        mark(p - Vec3(0, 0, 0.5f), FieldCellState::EdgeS);
    }
}

void Board::RegisterGroups() {
    blocksGroups.clear();
    std::vector<BlocksGroup*> groups = world_.FindAll<BlocksGroup>();
    // Groups are handled in ID order whatever order the world returns them in; equal IDs keep the
    // order in which they were found.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const BlocksGroup* a, const BlocksGroup* b) { return a->groupID < b->groupID; });
    for (BlocksGroup* g : groups)
        blocksGroups.emplace_back(g);
}

void Board::RegisterFinishHoles() {
    finishHoles.clear();
    finishPositions.clear();
    // The two lists are filled together, so the same index means the same hole in both. SkipLevel
    // relies on this when it takes the front of each.
    for (FinishHole* hole : world_.FindAll<FinishHole>()) {
        finishHoles.emplace_back(hole);
        finishPositions.push_back(GetPosRounded(hole->gameObject().Position()));
    }
}

void Board::ReapplySpikeStates() {
    for (const auto& ref : activeSpikeCells)
        if (SpikeCell* cell = ref.get()) SetSpikeState(cell->gameObject().Position(), cell->isOpen);
}

void Board::SortBricks() {
    // Dead references must go first, because the comparison dereferences both sides.
    std::erase_if(allBricks, [](const Ref<Brick>& r) { return !r; });
    std::stable_sort(allBricks.begin(), allBricks.end(),
                     [](const Ref<Brick>& a, const Ref<Brick>& b) { return a->CompareTo(*b) < 0; });
}

// A real direction starts a new turn and is refused while bricks are still moving. None continues
// in the stored moveDirection, is accepted during movement and is never counted as a turn.
void Board::MoveBricks(Direction direction, bool generateEvents) {
    if (!isInitialized) return;
    isMoveRepeating = direction == Direction::None;
    bool counting = false;
    if (direction != Direction::None) {
        // A skip in progress has parked every brick on the first hole; a
        // real move now would carry some of them off it again.
        if (!IsDirection(direction) || !movingBricks.empty() || isSkippingLevel) return;
        rawDirection = StepOf(direction);
        moveDirection = direction;
        counting = true;
    }
    bool firstPassMoved = false;
    for (int pass = 0; pass < MaxPasses(); ++pass) {
        const bool moved = RunMovePass(moveDirection);
        // Only the first pass decides whether the turn counts, so a push that moves nothing costs
        // no move.
        if (pass == 0) firstPassMoved = moved;
        if (!moved) break;
    }
    // ProcessSpikeCells skips bricks marked as processed, so all marks are cleared before it runs.
    ResetProcessed(true);
    if (counting && generateEvents && firstPassMoved) CountMove();
    ProcessFinished();
    ProcessSpikeCells();
}

// Decides for all playable bricks before any of them is set moving, then cancels clashes. Bricks
// with a group ID are left to MoveGroup. The result is true if some brick was set moving, even if
// VerifyBricks cancels it afterwards.
bool Board::RunMovePass(Direction direction) {
    rawDirection = StepOf(direction);
    SortBricks();
    const std::vector<Brick*> sorted = LiveMembers(allBricks);
    for (Brick* b : sorted)
        if (b->blockGroupID == 0 && !b->isProcessed) b->CheckIfCanMove(direction);
    bool any = false;
    for (Brick* b : sorted)
        if (b->blockGroupID == 0 && b->canMove) {
            b->SetMoving(true);
            any = true;
        }
    VerifyBricks();
    ResetProcessed(false);
    return any;
}

void Board::CountMove() {
    const bool first = movesCount == 0;
    ++movesCount;
    if (first) {
        // The time is stored before the event is raised, so a listener that asks for
        // TimeSinceFirstMove gets the time from this move. On the first turn onFirstMove comes
        // before onNewTurn.
        firstMoveTime = GameTime();
        onFirstMove.Raise();
    }
    onNewTurn.Raise();
}

// A cell holding one brick reads 2, and two bricks, or a brick and a wall, read 4. Bricks with
// canMove set on such a cell lose their move. The scan repeats until it cancels nothing, so a
// clash caused by an earlier cancellation is found too.
void Board::VerifyBricks() {
    for (bool changed = true; changed;) {
        changed = false;
        for (Brick* b : LiveMembers(allBricks))
            if (b->canMove && OccupancyAt(b->position) > 2) {
                b->SetCanMove(false);
                changed = true;
            }
    }
}

// Between passes only bricks that can still move are cleared, so the next pass does not ask the
// others again. A full reset ends the turn.
void Board::ResetProcessed(bool fullReset) {
    for (Brick* b : LiveMembers(allBricks))
        if (fullReset || b->canMove) b->isProcessed = false;
}

void Board::ForceStop() {
    for (Brick* b : LiveMembers(allBricks))
        b->SetEnabled(false);
}

// Also opens the board to moves, since MoveBricks tests isInitialized.
void Board::Resume() {
    isInitialized = true;
    for (Brick* b : LiveMembers(allBricks))
        b->SetEnabled(true);
}

// ---- Completion ----------------------------------------------------------------------

void Board::ProcessFinished() {
    bool any = false;
    for (Brick* b : LiveMembers(allBricks))
        if (b->blockGroupID == 0 &&
            std::find(finishPositions.begin(), finishPositions.end(), b->position) != finishPositions.end()) {
            // The mark is provisional here: it says only that the brick stands on a hole cell.
            b->isFinished = true;
            any = true;
        }
    if (!any) return;
    UnmarkPartlyFinishedFigures();
    std::vector<Brick*> marked;
    for (Brick* b : LiveMembers(allBricks))
        if (b->isFinished) marked.push_back(b);
    bool dropped = false;
    bool stopped = false;
    for (Brick* b : marked) {
        b->isFinished = false;
        // The call stands left of || so that it runs for every brick; the other way round it would
        // be skipped once stopped is true.
        stopped = b->StopBeforeLeaving() || stopped;
        b->Finish(true);
        // The provisional mark was cleared above, so isFinished now tells whether Finish really
        // accepted the brick.
        dropped = dropped || b->isFinished;
    }
    ProcessCellsAfterLeaving(stopped);
    // Dropped bricks may have freed cells, so the rest slide on in the same direction. This call
    // comes back to ProcessFinished, and the chain ends when nothing drops.
    if (dropped) MoveBricks(Direction::None, true);
}

void Board::ProcessCellsAfterLeaving(bool anyStopped) {
    if (anyStopped && isInitialized && movingBricks.empty()) Brick::CustomCellInfo::ProcessCells(*this);
}

// A figure may drop only when all its joined bricks are on holes. Take A joined to B and B to C,
// with only C off a hole: the first scan clears B, the second clears A, and the third finds
// nothing to change.
void Board::UnmarkPartlyFinishedFigures() {
    for (bool changed = true; changed;) {
        changed = false;
        for (Brick* b : LiveMembers(allBricks)) {
            if (!b->isFinished) continue;
            const auto connected = LiveMembers(b->connectedBricks);
            if (std::any_of(connected.begin(), connected.end(),
                            [](const Brick* c) { return !c->isFinished; })) {
                b->isFinished = false;
                changed = true;
            }
        }
    }
}

void Board::SkipLevel() {
    Connection::SliceAll(world_);
    FinishHole* hole = finishHoles.empty() ? nullptr : finishHoles.front().get();
    if (!hole || finishPositions.empty()) return;
    // From here MoveBricks refuses real directions, and InitializeBricks clears the flag for the
    // next level.
    isSkippingLevel = true;
    wasSkipped = true;
    const Vec3 holePosition = hole->gameObject().Position();
    int i = 0;
    for (Brick* b : LiveMembers(allBricks)) {
        if (b->blockGroupID != 0) continue;
        // The 2 must be taken from the old cell before position changes and added to the new one
        // after, or the old cell would stay blocked.
        AddOccupancy(b->position, -2);
        b->position = finishPositions.front();
        AddOccupancy(b->position, 2);
        // Bricks are stacked one unit apart above the hole: the first goes to its height and the
        // third 2 units higher. Group bricks are skipped and leave no gap.
        b->targetPosition = holePosition + Vec3(0, 1, 0) * static_cast<float>(i);
        b->isMoving = true;
        ++i;
    }
}

// ---- Spikes and doors ------------------------------------------------------------------

void Board::SetSpikeState(const Vec3& worldPosition, bool state) {
    const Vec2i cell = GetPosRounded(worldPosition);
    if (state)
        AddCellState(cell, FieldCellState::Spike);
    else
        RemoveCellState(cell, FieldCellState::Spike);
}

// Borrows canMove as a mark for standing on a spike, with rawDirection at zero so that no step is
// in force meanwhile. Group bricks are tested as well. The victims are collected before the first
// Finish call, and the marks and direction are restored afterwards.
void Board::ProcessSpikeCells() {
    const Vec2i kept = rawDirection;
    rawDirection = Vec2i(0, 0);
    for (Brick* b : LiveMembers(allBricks))
        if (!b->isProcessed) b->SetCanMove(HasCellState(b->position, FieldCellState::Spike));
    std::vector<Brick*> dying;
    for (Brick* b : LiveMembers(allBricks))
        if (b->canMove) dying.push_back(b);
    bool stopped = false;
    for (Brick* b : dying) {
        stopped = b->StopBeforeLeaving() || stopped;
        b->Finish(false);
    }
    ResetProcessed(true);
    rawDirection = kept;
    ProcessCellsAfterLeaving(stopped);
}

// True means closed: the edges beside each door are marked and its animation gets isOpen false.
// Opening removes the same marks.
void Board::SetDoorsState(bool state) {
    if (doorsState == state) return;
    doorsState = state;
    for (GameObject* door : world_.FindWithTag("Door")) {
        MarkSideEdges(*door, state);
        if (Animator* animator = door->GetInChildren<Animator>()) animator->SetBool("isOpen", !state);
    }
}

void Board::UnlockDoors() {
    SetDoorsState(false);
    SoundManager::PlaySound(world(), SoundManager::Sound::PickUp);
}

// ---- Group moves -----------------------------------------------------------------------

void Board::MoveGroup(int id) {
    for (int pass = 0; pass < MaxPasses(); ++pass) {
        bool anyMoved = false;
        ProcessGroupOfID(id, anyMoved);
        VerifyBricks();
        ResetProcessed(false);
        if (!anyMoved) break;
    }
    ResetProcessed(true);
    // The count goes up only after the last pass, so every pass of one press uses the same
    // direction.
    for (const auto& ref : blocksGroups)
        if (BlocksGroup* g = ref.get(); g && g->groupID == id) g->SetMoves(g->Moves() + 1);
    ProcessSpikeCells();
}

void Board::ProcessGroupOfID(int id, bool& anyMoved) {
    for (const auto& ref : blocksGroups) {
        BlocksGroup* group = ref.get();
        if (!group || group->groupID != id || group->sequence.empty()) continue;
        const auto count = static_cast<int>(group->sequence.size());
        // The sequence wraps round: with 3 directions, move count 5 picks index 2 and 6 picks
        // index 0. The empty test above also prevents a division by zero.
        tempDirection = group->sequence[static_cast<std::size_t>(group->Moves() % count)];
        if (!IsDirection(tempDirection)) continue;
        rawDirection = StepOf(tempDirection);
        SortBricks();
        const std::vector<Brick*> sorted = LiveMembers(allBricks);
        for (Brick* b : sorted)
            if (b->blockGroupID == group->groupID && !b->isProcessed) b->CheckIfCanMove(tempDirection);
        // Blocked bricks are shifted 0.2 units towards the direction, as a visible sign of the
        // press, while their cell is not changed here. They are set moving too but leave anyMoved
        // alone, so a fully blocked group ends the loop.
        const Vec3 nudge =
            Vec3(static_cast<float>(rawDirection.x), 0, static_cast<float>(rawDirection.y)) * 0.2f;
        for (Brick* b : sorted) {
            if (b->blockGroupID != group->groupID) continue;
            if (b->canMove)
                anyMoved = true;
            else
                b->gameObject().SetPosition(b->gameObject().Position() + nudge);
            b->SetMoving(true);
        }
    }
}

// ---- Skins ---------------------------------------------------------------------------------

void Board::ApplyMeshSkinAll(const std::string& mesh, bool connectionsVisible) {
    for (Brick* b : LiveMembers(allBricks))
        if (b->blockGroupID <= 0) b->ApplyMeshSkin(mesh);
    Connection::SetMeshVisible(world_, connectionsVisible);
}

// An empty template leaves the present trails in place.
void Board::ApplyTrailSkinAll(const TemplateRef& newParticles) {
    if (newParticles.empty()) return;
    for (Brick* b : LiveMembers(allBricks)) {
        if (b->blockGroupID > 0) continue;
        ParticleSystem* old = b->gameObject().GetInChildren<ParticleSystem>();
        // A trail on the brick's own object has no parent of its own to go under.
        if (!old || &old->gameObject() == &b->gameObject()) continue;
        // The parent is read before the old trail is destroyed, so that the new one hangs in the
        // same place.
        GameObject* parent = old->gameObject().Parent();
        b->world().Instantiate(newParticles.name, parent);
        b->world().DestroyImmediate(old->gameObject());
    }
}

// Searches the whole world and not allBricks, so group bricks are coloured too.
void Board::UpdateParticlesColor(const Rgba& color) {
    for (Brick* b : world_.FindAll<Brick>())
        if (ParticleSystem* ps = b->gameObject().GetInChildren<ParticleSystem>()) ps->startColor = color;
}

void Board::UpdateCustomSkinActions(const TemplateRef& actions) {
    for (Brick* b : LiveMembers(allBricks)) {
        if (b->blockGroupID > 0) continue;
        // Raised even when the template is empty, and before the new object is created, so
        // listeners run while only the earlier actions are there.
        b->onCustomActionsUpdated.Raise();
        GameObject* mesh = b->gameObject().Child(0);
        if (!actions.empty() && mesh) b->world().Instantiate(actions.name, mesh);
    }
}
