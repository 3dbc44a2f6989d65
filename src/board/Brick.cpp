/*
 * Carries a brick through its life on the board: Initialize claims a grid cell and joins or trims
 * the four sides, CheckIfCanMove and SetCanMove settle a swipe on the grid, and OnPhysicsStep then
 * glides the object to the cell already claimed. Grid position and world position are therefore
 * separate, and the grid runs ahead while a brick travels. Arrival goes through SetMoving(false),
 * which ends a normal move in StopTravel and a drop in OnArrivedAtBottom. Occupancy, the brick
 * lists and the move direction are shared through Board, so a change made by one brick is seen at
 * once by the next.
 */
#include "board/Brick.h"

#include "board/BlocksGroup.h"
#include "board/Board.h"
#include "board/Connection.h"
#include "board/CustomCell.h"
#include "board/FinishHole.h"
#include "board/SpikeCell.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Vibration.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr LayerMask kBricks = Physics::Mask({"Bricks"});

// A brick's faces in the order registration looks at them: north, south, east, west.
const std::array<Vec3, 4> kSides = {Vec3(0, 0, 1), Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(-1, 0, 0)};

// Positions reached by shortened steps are rounded a little on the way
// through parent transforms; this counts as "on the spot".
constexpr float kOnTheSpot = 1e-4f;

// Keeps None (-1) and values cast from outside the enum from being used as an index into
// directions.
bool IsDirection(Brick::Direction d) {
    return d >= Brick::Direction::Up && d <= Brick::Direction::Left;
}

float FrameTime(const Time& t) {
    return t.inPhysicsStep ? t.fixedDeltaTime : t.deltaTime;
}

bool Contains(const Brick::BrickList& list, const Brick* brick) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<Brick>& r) { return r.get() == brick; });
}

// Dead references go out along with the brick, so a later empty() on the list is not held up by
// bricks that no longer exist.
void Remove(Brick::BrickList& list, const Brick* brick) {
    std::erase_if(list, [&](const Ref<Brick>& r) { return r.get() == brick || !r; });
}

Brick* BrickOf(Collider* collider) {
    return collider ? collider->gameObject().GetInParent<Brick>() : nullptr;
}

} // namespace

Board& Brick::board() const {
    return world().System<Board>();
}

GameObject* Brick::MeshObject() const {
    MeshFilter* filter = meshFilter.get();
    return filter ? &filter->gameObject() : nullptr;
}

// The flag is looked up on the cell being entered: a brick moving Up is barred by EdgeN there.
// None maps to Empty, which bars nothing.
Brick::FieldCellState Brick::DirectionToCellState(Direction direction) {
    switch (direction) {
    case Direction::Up:
        return FieldCellState::EdgeN;
    case Direction::Right:
        return FieldCellState::EdgeE;
    case Direction::Down:
        return FieldCellState::EdgeS;
    case Direction::Left:
        return FieldCellState::EdgeW;
    default:
        return FieldCellState::Empty;
    }
}

// Row 0 and column 0 are not playable: with a fieldSize of 10 by 10, cells 1 to 9 are accepted.
// After a false return the object has been destroyed, so the caller must not touch the brick
// again.
bool Brick::Initialize() {
    targetPosition = gameObject().Position();
    position = board().GetPosRounded(targetPosition);
    const Vec2i size = board().fieldSize;
    if (position.y < 1 || position.y >= size.y || position.x < 1 || position.x >= size.x) {
        Remove(board().allBricks, this);
        world().DestroyImmediate(gameObject());
        return false;
    }
    // The grid is indexed row first. A brick weighs 2 in its cell, and later steps shift that same
    // 2 about.
    board().field[static_cast<std::size_t>(position.y)][static_cast<std::size_t>(position.x)] = 2;
    for (const Vec3& side : kSides)
        JoinOrCut(side);
    return true;
}

// The ray starts on the face, half a unit from the centre, and reaches half a unit further. No
// brick there, or one of another group, gets a visible gap through CutAt. A neighbour already in
// connectedBricks is passed over, so a pair is not joined again when its second brick looks back.
void Brick::JoinOrCut(const Vec3& side) {
    RaycastHit hit;
    const Vec3 face = gameObject().Position() + side * 0.5f;
    if (!world().physics().RayCast(face, side, 0.5f, kBricks, &hit)) {
        CutAt(side);
        return;
    }
    Brick* other = BrickOf(hit.collider);
    if (!other || other == this || Contains(connectedBricks, other)) return;
    if (other->blockGroupID != blockGroupID) {
        CutAt(side);
        return;
    }
    ConnectTo(*other);
}

Connection& Brick::ConnectTo(Brick& other) {
    GameObject* made = connectionPrefab.empty() ? nullptr : world().Instantiate(connectionPrefab.name);
    Connection* connection = made ? made->Get<Connection>() : nullptr;
    if (!connection) {
        // Without a usable template the two still move as one figure; only
        // a saw has nothing to cut.
        if (made) world().DestroyImmediate(*made);
        connection = &world().CreateObject("Connection").Add<Connection>();
    }
    connection->Initialize(*this, other);
    return *connection;
}

// Run by one brick on behalf of the whole board. Heights go 100, 75, 56.25 and so on, a quarter
// off per frame, so the length depends on the frame rate: 25 frames until h is below 0.1.
// isInitialized is set last, and until then SetMoving ignores requests.
Sequence Brick::InitializeAnimation() {
    float h = 100;
    const auto placeAll = [this](float height) {
        for (Brick* b : LiveMembers(board().allBricks)) {
            const Vec3 p = b->gameObject().Position();
            b->gameObject().SetPosition(Vec3(p.x, height, p.z));
        }
    };
    placeAll(h);
    co_await Seconds(1);
    while (h > 0.1f) {
        placeAll(h);
        co_await NextFrame();
        h = kmath::Lerp(h, 0.0f, 0.25f);
    }
    placeAll(0);
    board().isInitialized = true;
}

// ---- Moves ------------------------------------------------------------------------

int Brick::CompareTo(const Brick& other) const {
    // The offset to the other brick measured along the move: positive when the other lies ahead.
    // Moving right from x 2 with the other at x 5 gives 3; moving left gives -3.
    return board().rawDirection.x * (other.position.x - position.x) +
           board().rawDirection.y * (other.position.y - position.y);
}

// Not a plain query: a yes moves the brick one cell on in the grid. A brick ahead that has not
// stepped yet still fills its cell and blocks this one, so the order in which bricks are asked
// matters.
bool Brick::CheckIfCanMove(Direction direction) {
    if (!IsDirection(direction)) {
        SetCanMove(false);
        return canMove;
    }
    const Vec2i target = position + directions[static_cast<std::size_t>(direction)];
    SetCanMove(board().OccupancyAt(target) == 0 &&
               !board().HasCellState(target, DirectionToCellState(direction)));
    return canMove;
}

// isProcessed must be false when a pass begins, or the brick will not step. Take joined A and B: A
// is free and steps from x 3 to 4, then B is blocked. B has not stepped, so it just stops, and
// StopFigure reaches A, which steps back to 3.
void Brick::SetCanMove(bool value) {
    if (board().rawDirection == Vec2i(0, 0)) {
        // The spike test only marks bricks; nothing moves or is re-targeted.
        isProcessed = true;
        canMove = value;
        if (!value) StopFigure();
        return;
    }
    if (value) {
        if (!isProcessed) StepIntoCell();
        isProcessed = true;
        canMove = true;
        SetMoving(true);
        return;
    }
    if (canMove && isProcessed) StepBack();
    // Both flags are set before StopFigure, because joined bricks call back into each other and
    // skip those already processed and stopped. Otherwise the recursion would not end.
    isProcessed = true;
    canMove = false;
    StopFigure();
    // A blocked brick is sent moving too, towards its own cell. If it is already there, Travel
    // stops it on the next physics step, with the usual stop handling.
    SetMoving(true);
}

// Adds and subtracts instead of writing 0 and 2, because two bricks can share a cell in mid-pass.
// If one steps back into a cell its follower has just entered, the cell reads 4, and returns to 2
// once the follower steps back as well.
void Brick::StepIntoCell() {
    board().AddOccupancy(position, -2);
    position += board().rawDirection;
    board().AddOccupancy(position, 2);
}

void Brick::StepBack() {
    board().AddOccupancy(position, -2);
    position -= board().rawDirection;
    board().AddOccupancy(position, 2);
}

void Brick::StopFigure() {
    for (Brick* other : LiveMembers(connectedBricks))
        if (!other->isProcessed || other->canMove) other->SetCanMove(false);
}

// For a finished brick a request to move is ignored, so the target of its drop is not overwritten
// by a cell position.
void Brick::SetMoving(bool state) {
    if (!board().isInitialized) return;
    if (isFinished) {
        if (!state) OnArrivedAtBottom();
        return;
    }
    if (state) {
        targetPosition = board().CellToWorld(position);
        isMoving = true;
        if (!Contains(board().movingBricks, this)) board().movingBricks.emplace_back(this);
        return;
    }
    StopTravel(true);
}

// The order matters. The brick is marked still and taken off the list first, so the last one to
// stop finds the list empty and sets off the buttons. A push from a button may set this brick
// moving again, which clearing isMoving afterwards would undo.
void Brick::StopTravel(bool processButtons) {
    isMoving = false;
    Remove(board().movingBricks, this);
    if (processButtons && board().movingBricks.empty()) CustomCellInfo::ProcessCells(board());
    if (board().isSkippingLevel) {
        // Lowered before the call, so that a stop reached from inside ProcessFinished does not
        // start it a second time.
        board().isSkippingLevel = false;
        board().ProcessFinished();
    }
    if (board().isMoveRepeating) {
        // Squash may have left the brick narrowed, and no stretch follows here to bring it back to
        // full size.
        gameObject().localScale = Vec3(1.0f);
        return;
    }
    PlayStopEffects();
}

void Brick::PlayStopEffects() {
    SoundManager::PlaySound(world(), SoundManager::Sound::Hit);
    if (!stretchOnStop) return;
    if (stretchSequence_) StopSequence(stretchSequence_);
    stretchSequence_ = StartSequence(StretchOnCollide(false));
}

// distance is measured before Travel uses it, so the step that lands a brick does not stop it; the
// next one does, on finding it in place. slicingTime keeps falling below zero, and readers test
// for greater than zero.
void Brick::OnPhysicsStep() {
    const float dt = world().time().fixedDeltaTime;
    distance = glm::length(gameObject().Position() - targetPosition);
    if (isMoving) Travel(dt);
    slicingTime -= dt;
    if (isMoving && stretchOnMove) Squash();
}

void Brick::Travel(float dt) {
    if (distance < 0.01f) {
        gameObject().SetPosition(targetPosition);
        SetMoving(false);
        return;
    }
    const float m = slicingTime > 0 ? board().sliceSpeedMultiplier : 1.0f;
    const float step = std::min(distance, dt * board().speed * m);
    if (!isFinished) {
        SlideTowards(targetPosition, step);
        return;
    }
    // A dropping brick first slides over the middle of its cell at floor
    // height, then sinks straight down.
    const Vec3 p = gameObject().Position();
    // Height is left out of the test that follows, otherwise a brick that has begun to sink would
    // be pulled back up to floor level.
    const Vec3 overCell(targetPosition.x, 0, targetPosition.z);
    if (glm::length(Vec3(overCell.x - p.x, 0, overCell.z - p.z)) > kOnTheSpot)
        SlideTowards(overCell, step);
    else
        SlideTowards(targetPosition, std::min(distance, dt * board().speed * 0.6f));
}

void Brick::SlideTowards(const Vec3& target, float maxStep) {
    const Vec3 p = gameObject().Position();
    const Vec3 offset = target - p;
    if (glm::length(offset) <= maxStep)
        gameObject().SetPosition(target);
    else
        gameObject().SetPosition(p + kmath::ClampLength(offset, maxStep));
}

// Narrows the brick across its travel by a quarter of the distance covered: 0.2 along x gives a z
// scale of 0.95. It has to run after Travel, so that the difference is this step's own movement.
void Brick::Squash() {
    const Vec3 p = gameObject().Position();
    const Vec3 delta = p - lastPosition;
    gameObject().localScale = Vec3(1.0f - std::abs(delta.z) * 0.25f, 1.0f, 1.0f - std::abs(delta.x) * 0.25f);
    lastPosition = p;
}

// Widens the brick across the move: after a move along x the z scale starts at 1.5 and eases to
// 1.375, 1.28 and so on. A resumed run skips this set-up and continues from stretchScale_ and
// stretchElapsed_.
Sequence Brick::StretchOnCollide(bool resumed) {
    if (!resumed) {
        stretchScale_ = Vec3(static_cast<float>(std::abs(board().rawDirection.y)) * 0.5f + 1.0f, 1.0f,
                             static_cast<float>(std::abs(board().rawDirection.x)) * 0.5f + 1.0f);
        gameObject().localScale = stretchScale_;
        stretchElapsed_ = 0;
        if (!ShrinkStretch()) {
            gameObject().localScale = Vec3(1.0f);
            co_return;
        }
    }
    // Ends after half a second or as soon as the brick moves, since Squash then writes the same
    // scale. The exact 1 is set afterwards because the easing only approaches it.
    for (;;) {
        co_await NextFrame();
        stretchElapsed_ += FrameTime(world().time());
        if (stretchElapsed_ >= 0.5f || !ShrinkStretch()) break;
    }
    gameObject().localScale = Vec3(1.0f);
}

// One frame of the stretch easing back; false once the brick moves again.
bool Brick::ShrinkStretch() {
    if (isMoving) return false;
    stretchScale_ = kmath::Lerp(stretchScale_, Vec3(1.0f), 0.25f);
    gameObject().localScale = stretchScale_;
    return true;
}

// ---- Cutting ------------------------------------------------------------------------

void Brick::OnCut() {
    // Emptied first because SetSlicingTime uses this list to tell which joined bricks the current
    // cut has already reached.
    board().slicingBricks.clear();
    SetSlicingTime(0.25f);
}

Vec3 Brick::ProbeDirection() const {
    // A cut that speeds bricks up looks ahead for bricks to take along; one
    // that slows them down looks behind for bricks that would run into it.
    const Vec3 along(static_cast<float>(board().rawDirection.x), 0,
                     static_cast<float>(board().rawDirection.y));
    return board().sliceSpeedMultiplier > 1 ? along * 0.5f : -along * 0.5f;
}

// The probe is both the offset to the ray's start, on the brick's face, and its direction. It is
// zero when the board has no move direction, and then there is nothing to look for. The reach
// grows with speed: 15 gives 0.1.
Brick* Brick::ProbeBrickBehind(const Vec3& probe) const {
    if (glm::length(probe) == 0.0f) return nullptr;
    RaycastHit hit;
    if (!world().physics().RayCast(gameObject().Position() + probe, probe, board().speed / 150.0f, kBricks,
                                   &hit))
        return nullptr;
    Brick* other = BrickOf(hit.collider);
    return other == this ? nullptr : other;
}

// Spreads the time to the joined bricks and to one met by the probe. A brick with as much time
// left or more refuses it, and slicingTime is set before spreading, so calls coming back round a
// figure end here.
bool Brick::SetSlicingTime(float t) {
    if (t <= slicingTime) return false;
    if (!Contains(board().slicingBricks, this)) board().slicingBricks.emplace_back(this);
    slicingTime = t;
    for (Brick* other : LiveMembers(connectedBricks))
        if (!Contains(board().slicingBricks, other)) other->SetSlicingTime(t);
    if (Brick* reached = ProbeBrickBehind(ProbeDirection())) {
        if (!Contains(connectedBricks, reached)) reached->SetSlicingTime(t);
        return true;
    }
    // No brick is in reach yet, so a watcher keeps looking while the time lasts. An earlier
    // watcher is replaced, and the probe is stored so that a later change of direction does not
    // turn it.
    if (followSequence_) StopSequence(followSequence_);
    followProbe_ = ProbeDirection();
    followSequence_ = StartSequence(StackFollowingCoroutine(false));
    return true;
}

// Hands on the time remaining, not the full amount, so a brick reached late speeds up or slows
// down just until this one is done. A resumed run waits first, because that is where it was
// interrupted.
Sequence Brick::StackFollowingCoroutine(bool resumed) {
    if (resumed) co_await NextPhysicsStep();
    while (slicingTime > 0) {
        if (Brick* reached = ProbeBrickBehind(followProbe_)) reached->SetSlicingTime(slicingTime);
        co_await NextPhysicsStep();
    }
}

void Brick::CutAt(Vec3 side) {
    if (glm::length(side) == 0.0f) return;
    side = glm::normalize(side);
    if (!board().tempParent) {
        GameObject& made = world().CreateObject("Brick Mesh Temp Parent");
        world().KeepAcrossLoads(made);
        board().tempParent = Ref<GameObject>(&made);
    }
    GameObject& temp = *board().tempParent;
    // The parent is shared by all cuts and outlives level loads, so its transform is put back to
    // neutral before the mesh is attached.
    temp.localRotation = Quat(1, 0, 0, 0);
    temp.localScale = Vec3(1.0f);
    temp.SetPosition(gameObject().Position() - side * 0.5f);
    GameObject* mesh = gameObject().Child(0);
    if (!mesh) return;
    mesh->SetParent(&temp, true);
    temp.localScale = Vec3(1.0f - std::abs(side.x) * 0.05f, 1.0f, 1.0f - std::abs(side.z) * 0.05f);
    mesh->SetParent(&gameObject(), true);
    temp.localScale = Vec3(1.0f);
    // Coming back puts the mesh last among the brick's children; the others
    // take the same round trip so that the mesh is the first child again.
    std::vector<GameObject*> others;
    // Collected first, because re-parenting changes the list of children being walked.
    for (GameObject* c : gameObject().Children())
        if (c != mesh) others.push_back(c);
    for (GameObject* c : others) {
        c->SetParent(&temp, true);
        c->SetParent(&gameObject(), true);
    }
}

// A brick leaving the board stops like any other, but the buttons are looked
// at only once it has gone: a push set off by its stop would otherwise carry
// it off the hole or spikes it is about to sink into.
bool Brick::StopBeforeLeaving() {
    if (!board().isInitialized || isFinished) return false;
    StopTravel(false);
    return true;
}

// Group 0 is the one the player must not lose: a failed brick of that group fails the level and
// freezes the board, while one of another group just lowers nonPlayableBricks. The cell is given
// up at once, before the brick has sunk. The target height is -2 for success and -1 for a loss.
void Brick::Finish(bool success) {
    if (!board().isInitialized && success) return;
    isFinished = true;
    Remove(board().allBricks, this);
    ++board().droppingBricks;
    board().AddOccupancy(position, -2);
    targetPosition = Vec3(targetPosition.x, 0, targetPosition.z) + Vec3(0, -1, 0) * (success ? 2.0f : 1.0f);
    isMoving = true;
    if (success) return;
    if (blockGroupID != 0) {
        --board().nonPlayableBricks;
    } else {
        board().onLevelFailed.Raise(Board::FailReason::BrickLost);
        board().isInitialized = false;
    }
    for (SpikeCell* cell : LiveMembers(board().activeSpikeCells))
        if (board().GetPosRounded(cell->gameObject().Position()) == position) {
            cell->DisableSpikeCell();
            break;
        }
}

// Reached from Travel through SetMoving(false) once the drop is complete. A brick lost away from a
// hole matches no finish position and presses nothing, but still counts towards the check for an
// empty board.
void Brick::OnArrivedAtBottom() {
    --board().droppingBricks;
    isMoving = false;
    Remove(board().movingBricks, this);
    for (std::size_t i = 0; i < board().finishPositions.size() && i < board().finishHoles.size(); ++i) {
        if (board().finishPositions[i] != position) continue;
        if (FinishHole* hole = board().finishHoles[i].get()) {
            hole->LaunchPress();
            hole->FlipFloorUnder();
        }
        break;
    }
    if (board().ActiveBricksCount() != 0) return;
    board().onLevelFinished.Raise();
    if (Vibration::IsEnabled()) Vibration::Vibrate(100);
    FinishHole::FlipAllFloor(world());
}

// ---- Skins ---------------------------------------------------------------------------------

void Brick::ApplyMeshSkin(const std::string& mesh) {
    MeshFilter* filter = meshFilter.get();
    if (!filter) return;
    // A skin without a mesh of its own keeps the brick's mesh rather than
    // leaving it invisible.
    if (!mesh.empty()) filter->mesh = mesh;
    // The rotation is reset even when the skin brings no mesh, though not when the brick has no
    // mesh filter.
    gameObject().SetRotation(Quat(1, 0, 0, 0));
}

// ---- Life steps ----------------------------------------------------------------------------

void Brick::Fields(FieldVisitor& v) {
    v.Field("connectionPrefab", connectionPrefab);
    v.Field("stretchOnMove", stretchOnMove);
    v.Field("stretchOnStop", stretchOnStop);
    v.Field("meshFilter", meshFilter);
    v.Field("blockGroupID", blockGroupID);
}

void Brick::OnStart() {
    // Without this the first Squash would measure from the origin and distort the brick by its
    // whole distance from there.
    lastPosition = gameObject().Position();
}

void Brick::OnDestroy() {
    Remove(board().allBricks, this);
    Remove(board().movingBricks, this);
    Remove(board().slicingBricks, this);
}

// ---- Button cells ----------------------------------------------------------------------------

Brick::CustomCellInfo::CustomCellInfo(CustomCell& customCell, Vec2i cellPosition)
    : cell(&customCell), position(cellPosition) {}

// A brick adds 2 to its cell, so a reading of 2 counts as pressed while 1 does not.
void Brick::CustomCellInfo::PreProcessCell(const Board& board) {
    stateToProcess = board.OccupancyAt(position) > 1;
}

void Brick::CustomCellInfo::ProcessCell() {
    if (CustomCell* c = cell.get()) c->SetPressState(stateToProcess);
}

void Brick::CustomCellInfo::ProcessCells(Board& board) {
    // Index loops: a button's move may come back here before this one ends.
    for (std::size_t i = 0; i < board.customCells.size(); ++i)
        board.customCells[i].PreProcessCell(board);
    // Acts on the states stored by the first loop. If a button pushes a brick off another button,
    // that second one still gets the state seen before the push.
    for (std::size_t i = 0; i < board.customCells.size(); ++i)
        board.customCells[i].ProcessCell();
}
