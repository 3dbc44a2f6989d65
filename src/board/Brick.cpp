#include "board/Brick.h"

#include "board/BlocksGroup.h"
#include "board/Connection.h"
#include "board/CustomCell.h"
#include "board/FinishHole.h"
#include "board/SpikeCell.h"
#include "levels/LevelManager.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/input/Vibration.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/SoundManager.h"
#include "screens/UICanvas.h"

#include <algorithm>
#include <cmath>

namespace {

World& CurrentWorld() {
    return Engine::Current().world();
}

constexpr LayerMask kBricks = Physics::Mask({"Bricks"});
constexpr LayerMask kWalls = Physics::Mask({"Walls"});

// A brick's faces in the order registration looks at them: north, south, east, west.
const std::array<Vec3, 4> kSides = {Vec3(0, 0, 1), Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(-1, 0, 0)};

// Two unrelated slides can never need more passes than this; it only keeps
// a content fault from hanging the game.
int MaxPasses() {
    return 4 * (Brick::fieldSize.x + Brick::fieldSize.y) + 8;
}

// Positions reached by shortened steps are rounded a little on the way
// through parent transforms; this counts as "on the spot".
constexpr float kOnTheSpot = 1e-4f;

bool IsDirection(Brick::Direction d) {
    return d >= Brick::Direction::Up && d <= Brick::Direction::Left;
}

bool Contains(const Brick::BrickList& list, const Brick* brick) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<Brick>& r) { return r.get() == brick; });
}

void Remove(Brick::BrickList& list, const Brick* brick) {
    std::erase_if(list, [&](const Ref<Brick>& r) { return r.get() == brick || !r; });
}

// The members of a list that still exist, for walks that may change the list.
template <class T> std::vector<T*> Snapshot(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& r : list)
        if (T* t = r.get()) out.push_back(t);
    return out;
}

Brick* BrickOf(Collider* collider) {
    return collider ? collider->gameObject().GetInParent<Brick>() : nullptr;
}

} // namespace

// ---- Properties and grid ------------------------------------------------------

float Brick::TimeSinceFirstMove() {
    return Time::GameTime() - firstMoveTime;
}

GameObject* Brick::MeshObject() const {
    MeshFilter* filter = meshFilter.get();
    return filter ? &filter->gameObject() : nullptr;
}

Vec2i Brick::GetPosRounded(const Vec3& p) {
    const int hx = fieldSize.x / 2;
    const int hy = fieldSize.y / 2;
    return Vec2i(kmath::RoundHalfEven(p.x + static_cast<float>(hx)),
                 kmath::RoundHalfEven(p.z + static_cast<float>(hy)));
}

Vec3 Brick::CellToWorld(const Vec2i& cell) {
    const int hx = fieldSize.x / 2;
    const int hy = fieldSize.y / 2;
    return Vec3(static_cast<float>(cell.x - hx), 0, static_cast<float>(cell.y - hy));
}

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

bool Brick::IsInsideGrid(const Vec2i& c) {
    return c.y >= 0 && c.y < static_cast<int>(field.size()) && c.x >= 0 &&
           c.x < static_cast<int>(field[static_cast<std::size_t>(c.y)].size());
}

int Brick::OccupancyAt(const Vec2i& c) {
    // Outside the grid is as blocked as the border.
    return IsInsideGrid(c) ? field[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)] : 2;
}

void Brick::AddOccupancy(const Vec2i& c, int amount) {
    if (IsInsideGrid(c)) field[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)] += amount;
}

bool Brick::HasCellState(const Vec2i& c, FieldCellState flag) {
    if (!IsInsideGrid(c) || c.y >= static_cast<int>(fieldStates.size())) return false;
    const auto& row = fieldStates[static_cast<std::size_t>(c.y)];
    if (c.x >= static_cast<int>(row.size())) return false;
    return (row[static_cast<std::size_t>(c.x)] & flag) != FieldCellState::Empty;
}

void Brick::AddCellState(const Vec2i& c, FieldCellState flag) {
    if (!IsInsideGrid(c) || c.y >= static_cast<int>(fieldStates.size())) return;
    auto& row = fieldStates[static_cast<std::size_t>(c.y)];
    if (c.x < static_cast<int>(row.size()))
        row[static_cast<std::size_t>(c.x)] = row[static_cast<std::size_t>(c.x)] | flag;
}

void Brick::RemoveCellState(const Vec2i& c, FieldCellState flag) {
    if (!IsInsideGrid(c) || c.y >= static_cast<int>(fieldStates.size())) return;
    auto& row = fieldStates[static_cast<std::size_t>(c.y)];
    if (c.x < static_cast<int>(row.size()))
        row[static_cast<std::size_t>(c.x)] = row[static_cast<std::size_t>(c.x)] & ~flag;
}

// ---- Building the board --------------------------------------------------------

void Brick::InitializeBricks(int width, int height, bool animated) {
    isSkippingLevel = false;
    fieldSize = Vec2i(width + 2, height + 2);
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
    doorsState = false;
    SetDoorsState(true);
    RegisterGroups();
    RegisterFinishHoles();
    FinishHole::ShareFinishParticles();
    // Spike cells may have announced themselves before this grid existed.
    ReapplySpikeStates();
    movesCount = 0;
    Brick* first = allBricks.empty() ? nullptr : allBricks.front().get();
    if (animated && first)
        first->StartSequence(first->InitializeAnimation());
    else
        isInitialized = true;
}

void Brick::BuildGrid(int width, int height) {
    field.assign(static_cast<std::size_t>(height + 2),
                 std::vector<int>(static_cast<std::size_t>(width + 2), 2));
    fieldStates.assign(
        static_cast<std::size_t>(height + 2),
        std::vector<FieldCellState>(static_cast<std::size_t>(width + 2), FieldCellState::Empty));
    const Physics& physics = CurrentWorld().physics();
    for (int y = 1; y <= height; ++y)
        for (int x = 1; x <= width; ++x) {
            const bool wall = physics.CheckSphere(CellToWorld(Vec2i(x, y)), 0.1f, kWalls);
            field[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = wall ? 2 : 0;
        }
}

void Brick::RegisterBricks() {
    for (Brick* b : CurrentWorld().FindAll<Brick>()) {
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

bool Brick::Initialize() {
    targetPosition = gameObject().Position();
    position = GetPosRounded(targetPosition);
    if (position.y < 1 || position.y >= fieldSize.y || position.x < 1 || position.x >= fieldSize.x) {
        Remove(allBricks, this);
        world().DestroyImmediate(gameObject());
        return false;
    }
    field[static_cast<std::size_t>(position.y)][static_cast<std::size_t>(position.x)] = 2;
    for (const Vec3& side : kSides)
        JoinOrCut(side);
    return true;
}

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

void Brick::RegisterCustomCells() {
    customCells.clear();
    for (CustomCell* cell : CurrentWorld().FindAll<CustomCell>())
        customCells.emplace_back(*cell);
}

void Brick::MarkSawEdges() {
    for (GameObject* saw : CurrentWorld().FindWithTag("Saw"))
        MarkSideEdges(*saw, true);
}

void Brick::MarkSideEdges(GameObject& onSide, bool add) {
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
    if (k % 2 == 0) {
        mark(p + Vec3(0.5f, 0, 0), FieldCellState::EdgeE);
        mark(p - Vec3(0.5f, 0, 0), FieldCellState::EdgeW);
    } else {
        mark(p + Vec3(0, 0, 0.5f), FieldCellState::EdgeN);
        mark(p - Vec3(0, 0, 0.5f), FieldCellState::EdgeS);
    }
}

void Brick::RegisterGroups() {
    blocksGroups.clear();
    std::vector<BlocksGroup*> groups = CurrentWorld().FindAll<BlocksGroup>();
    std::stable_sort(groups.begin(), groups.end(),
                     [](const BlocksGroup* a, const BlocksGroup* b) { return a->groupID < b->groupID; });
    for (BlocksGroup* g : groups)
        blocksGroups.emplace_back(g);
}

void Brick::RegisterFinishHoles() {
    finishHoles.clear();
    finishPositions.clear();
    for (FinishHole* hole : CurrentWorld().FindAll<FinishHole>()) {
        finishHoles.emplace_back(hole);
        finishPositions.push_back(GetPosRounded(hole->gameObject().Position()));
    }
}

void Brick::ReapplySpikeStates() {
    for (const auto& ref : SpikeCell::ActiveCells())
        if (SpikeCell* cell = ref.get()) SetSpikeState(cell->gameObject().Position(), cell->isOpen);
}

Sequence Brick::InitializeAnimation() {
    float h = 100;
    const auto placeAll = [](float height) {
        for (Brick* b : Snapshot(allBricks)) {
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
    isInitialized = true;
}

// ---- Moves ------------------------------------------------------------------------

int Brick::CompareTo(const Brick& other) const {
    return rawDirection.x * (other.position.x - position.x) +
           rawDirection.y * (other.position.y - position.y);
}

void Brick::SortBricks() {
    std::erase_if(allBricks, [](const Ref<Brick>& r) { return !r; });
    std::stable_sort(allBricks.begin(), allBricks.end(),
                     [](const Ref<Brick>& a, const Ref<Brick>& b) { return a->CompareTo(*b) < 0; });
}

void Brick::MoveBricks(Direction direction, bool generateEvents) {
    if (!isInitialized) return;
    isMoveRepeating = direction == Direction::None;
    bool counting = false;
    if (direction != Direction::None) {
        // A skip in progress has parked every brick on the first hole; a
        // real move now would carry some of them off it again.
        if (!IsDirection(direction) || !movingBricks.empty() || isSkippingLevel) return;
        rawDirection = directions[static_cast<std::size_t>(direction)];
        moveDirection = direction;
        counting = true;
    }
    bool firstPassMoved = false;
    for (int pass = 0; pass < MaxPasses(); ++pass) {
        const bool moved = RunMovePass(moveDirection);
        if (pass == 0) firstPassMoved = moved;
        if (!moved) break;
    }
    ResetProcessed(true);
    if (counting && generateEvents && firstPassMoved) CountMove();
    ProcessFinished();
    ProcessSpikeCells();
}

bool Brick::RunMovePass(Direction direction) {
    rawDirection = directions[static_cast<std::size_t>(direction)];
    SortBricks();
    const std::vector<Brick*> sorted = Snapshot(allBricks);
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

void Brick::CountMove() {
    const bool first = movesCount == 0;
    ++movesCount;
    if (first) {
        firstMoveTime = Time::GameTime();
        onFirstMove.Raise();
    }
    onNewTurn.Raise();
}

bool Brick::CheckIfCanMove(Direction direction) {
    if (!IsDirection(direction)) {
        SetCanMove(false);
        return canMove;
    }
    const Vec2i target = position + directions[static_cast<std::size_t>(direction)];
    SetCanMove(OccupancyAt(target) == 0 && !HasCellState(target, DirectionToCellState(direction)));
    return canMove;
}

void Brick::SetCanMove(bool value) {
    if (rawDirection == Vec2i(0, 0)) {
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
    isProcessed = true;
    canMove = false;
    StopFigure();
    SetMoving(true);
}

void Brick::StepIntoCell() {
    AddOccupancy(position, -2);
    position += rawDirection;
    AddOccupancy(position, 2);
}

void Brick::StepBack() {
    AddOccupancy(position, -2);
    position -= rawDirection;
    AddOccupancy(position, 2);
}

void Brick::StopFigure() {
    for (Brick* other : Snapshot(connectedBricks))
        if (!other->isProcessed || other->canMove) other->SetCanMove(false);
}

void Brick::VerifyBricks() {
    for (bool changed = true; changed;) {
        changed = false;
        for (Brick* b : Snapshot(allBricks))
            if (b->canMove && OccupancyAt(b->position) > 2) {
                b->SetCanMove(false);
                changed = true;
            }
    }
}

void Brick::ResetProcessed(bool fullReset) {
    for (Brick* b : Snapshot(allBricks))
        if (fullReset || b->canMove) b->isProcessed = false;
}

void Brick::SetMoving(bool state) {
    if (!isInitialized) return;
    if (isFinished) {
        if (!state) OnArrivedAtBottom();
        return;
    }
    if (state) {
        targetPosition = CellToWorld(position);
        isMoving = true;
        if (!Contains(movingBricks, this)) movingBricks.emplace_back(this);
        return;
    }
    StopTravel(true);
}

void Brick::StopTravel(bool processButtons) {
    isMoving = false;
    Remove(movingBricks, this);
    if (processButtons && movingBricks.empty()) CustomCellInfo::ProcessCells();
    if (isSkippingLevel) {
        isSkippingLevel = false;
        ProcessFinished();
    }
    if (isMoveRepeating) {
        gameObject().localScale = Vec3(1.0f);
        return;
    }
    PlayStopEffects();
}

void Brick::PlayStopEffects() {
    SoundManager::PlaySound(SoundManager::Sound::Hit);
    if (!stretchOnStop) return;
    if (stretchSequence_) StopSequence(stretchSequence_);
    stretchSequence_ = StartSequence(StretchOnCollide(false));
}

void Brick::OnPhysicsStep() {
    const float dt = Time::PhysicsStep();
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
    const float m = slicingTime > 0 ? sliceSpeedMultiplier : 1.0f;
    const float step = std::min(distance, dt * speed * m);
    if (!isFinished) {
        SlideTowards(targetPosition, step);
        return;
    }
    // A dropping brick first slides over the middle of its cell at floor
    // height, then sinks straight down.
    const Vec3 p = gameObject().Position();
    const Vec3 overCell(targetPosition.x, 0, targetPosition.z);
    if (glm::length(Vec3(overCell.x - p.x, 0, overCell.z - p.z)) > kOnTheSpot)
        SlideTowards(overCell, step);
    else
        SlideTowards(targetPosition, std::min(distance, dt * speed * 0.6f));
}

void Brick::SlideTowards(const Vec3& target, float maxStep) {
    const Vec3 p = gameObject().Position();
    const Vec3 offset = target - p;
    if (glm::length(offset) <= maxStep)
        gameObject().SetPosition(target);
    else
        gameObject().SetPosition(p + kmath::ClampLength(offset, maxStep));
}

void Brick::Squash() {
    const Vec3 p = gameObject().Position();
    const Vec3 delta = p - lastPosition;
    gameObject().localScale = Vec3(1.0f - std::abs(delta.z) * 0.25f, 1.0f, 1.0f - std::abs(delta.x) * 0.25f);
    lastPosition = p;
}

Sequence Brick::StretchOnCollide(bool resumed) {
    if (!resumed) {
        stretchScale_ = Vec3(static_cast<float>(std::abs(rawDirection.y)) * 0.5f + 1.0f, 1.0f,
                             static_cast<float>(std::abs(rawDirection.x)) * 0.5f + 1.0f);
        gameObject().localScale = stretchScale_;
        stretchElapsed_ = 0;
        if (!ShrinkStretch()) {
            gameObject().localScale = Vec3(1.0f);
            co_return;
        }
    }
    for (;;) {
        co_await NextFrame();
        stretchElapsed_ += Time::FrameTime();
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

void Brick::ForceStop() {
    for (Brick* b : Snapshot(allBricks))
        b->SetEnabled(false);
}

void Brick::Resume() {
    isInitialized = true;
    for (Brick* b : Snapshot(allBricks))
        b->SetEnabled(true);
}

// ---- Cutting ------------------------------------------------------------------------

void Brick::OnCut() {
    slicingBricks.clear();
    SetSlicingTime(0.25f);
}

Vec3 Brick::ProbeDirection() const {
    // A cut that speeds bricks up looks ahead for bricks to take along; one
    // that slows them down looks behind for bricks that would run into it.
    const Vec3 along(static_cast<float>(rawDirection.x), 0, static_cast<float>(rawDirection.y));
    return sliceSpeedMultiplier > 1 ? along * 0.5f : -along * 0.5f;
}

Brick* Brick::ProbeBrickBehind(const Vec3& probe) const {
    if (glm::length(probe) == 0.0f) return nullptr;
    RaycastHit hit;
    if (!world().physics().RayCast(gameObject().Position() + probe, probe, speed / 150.0f, kBricks, &hit))
        return nullptr;
    Brick* other = BrickOf(hit.collider);
    return other == this ? nullptr : other;
}

bool Brick::SetSlicingTime(float t) {
    if (t <= slicingTime) return false;
    if (!Contains(slicingBricks, this)) slicingBricks.emplace_back(this);
    slicingTime = t;
    for (Brick* other : Snapshot(connectedBricks))
        if (!Contains(slicingBricks, other)) other->SetSlicingTime(t);
    if (Brick* reached = ProbeBrickBehind(ProbeDirection())) {
        if (!Contains(connectedBricks, reached)) reached->SetSlicingTime(t);
        return true;
    }
    if (followSequence_) StopSequence(followSequence_);
    followProbe_ = ProbeDirection();
    followSequence_ = StartSequence(StackFollowingCoroutine(false));
    return true;
}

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
    if (!tempParent) {
        GameObject& made = world().CreateObject("Brick Mesh Temp Parent");
        world().KeepAcrossLoads(made);
        tempParent = Ref<GameObject>(&made);
    }
    GameObject& temp = *tempParent;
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
    for (GameObject* c : gameObject().Children())
        if (c != mesh) others.push_back(c);
    for (GameObject* c : others) {
        c->SetParent(&temp, true);
        c->SetParent(&gameObject(), true);
    }
}

// ---- Completion ----------------------------------------------------------------------

void Brick::ProcessFinished() {
    bool any = false;
    for (Brick* b : Snapshot(allBricks))
        if (b->blockGroupID == 0 &&
            std::find(finishPositions.begin(), finishPositions.end(), b->position) != finishPositions.end()) {
            b->isFinished = true;
            any = true;
        }
    if (!any) return;
    UnmarkPartlyFinishedFigures();
    std::vector<Brick*> marked;
    for (Brick* b : Snapshot(allBricks))
        if (b->isFinished) marked.push_back(b);
    bool dropped = false;
    bool stopped = false;
    for (Brick* b : marked) {
        b->isFinished = false;
        stopped = b->StopBeforeLeaving() || stopped;
        b->Finish(true);
        dropped = dropped || b->isFinished;
    }
    ProcessCellsAfterLeaving(stopped);
    if (dropped) MoveBricks(Direction::None, true);
}

// A brick leaving the board stops like any other, but the buttons are looked
// at only once it has gone: a push set off by its stop would otherwise carry
// it off the hole or spikes it is about to sink into.
bool Brick::StopBeforeLeaving() {
    if (!isInitialized || isFinished) return false;
    StopTravel(false);
    return true;
}

void Brick::ProcessCellsAfterLeaving(bool anyStopped) {
    if (anyStopped && isInitialized && movingBricks.empty()) CustomCellInfo::ProcessCells();
}

void Brick::UnmarkPartlyFinishedFigures() {
    for (bool changed = true; changed;) {
        changed = false;
        for (Brick* b : Snapshot(allBricks)) {
            if (!b->isFinished) continue;
            const auto connected = Snapshot(b->connectedBricks);
            if (std::any_of(connected.begin(), connected.end(),
                            [](const Brick* c) { return !c->isFinished; })) {
                b->isFinished = false;
                changed = true;
            }
        }
    }
}

void Brick::Finish(bool success) {
    if (!isInitialized && success) return;
    isFinished = true;
    Remove(allBricks, this);
    ++droppingBricks;
    AddOccupancy(position, -2);
    targetPosition = Vec3(targetPosition.x, 0, targetPosition.z) + Vec3(0, -1, 0) * (success ? 2.0f : 1.0f);
    isMoving = true;
    if (success) return;
    if (blockGroupID != 0) {
        --nonPlayableBricks;
    } else {
        UICanvas::LevelFailed(UICanvas::FailReason::BrickLost);
        isInitialized = false;
    }
    for (SpikeCell* cell : Snapshot(SpikeCell::ActiveCells()))
        if (GetPosRounded(cell->gameObject().Position()) == position) {
            cell->DisableSpikeCell();
            break;
        }
}

void Brick::OnArrivedAtBottom() {
    --droppingBricks;
    isMoving = false;
    Remove(movingBricks, this);
    for (std::size_t i = 0; i < finishPositions.size() && i < finishHoles.size(); ++i) {
        if (finishPositions[i] != position) continue;
        if (FinishHole* hole = finishHoles[i].get()) {
            hole->LaunchPress();
            hole->FlipFloorUnder();
        }
        break;
    }
    if (ActiveBricksCount() != 0) return;
    LevelManager::FinishCurrent();
    if (Vibration::IsEnabled()) Vibration::Vibrate(100);
    FinishHole::FlipAllFloor();
}

void Brick::SkipLevel() {
    Connection::SliceAll();
    FinishHole* hole = finishHoles.empty() ? nullptr : finishHoles.front().get();
    if (!hole || finishPositions.empty()) return;
    isSkippingLevel = true;
    const Vec3 holePosition = hole->gameObject().Position();
    int i = 0;
    for (Brick* b : Snapshot(allBricks)) {
        if (b->blockGroupID != 0) continue;
        AddOccupancy(b->position, -2);
        b->position = finishPositions.front();
        AddOccupancy(b->position, 2);
        b->targetPosition = holePosition + Vec3(0, 1, 0) * static_cast<float>(i);
        b->isMoving = true;
        ++i;
    }
}

// ---- Spikes and doors ------------------------------------------------------------------

void Brick::SetSpikeState(const Vec3& worldPosition, bool state) {
    const Vec2i cell = GetPosRounded(worldPosition);
    if (state)
        AddCellState(cell, FieldCellState::Spike);
    else
        RemoveCellState(cell, FieldCellState::Spike);
}

void Brick::ProcessSpikeCells() {
    const Vec2i kept = rawDirection;
    rawDirection = Vec2i(0, 0);
    for (Brick* b : Snapshot(allBricks))
        if (!b->isProcessed) b->SetCanMove(HasCellState(b->position, FieldCellState::Spike));
    std::vector<Brick*> dying;
    for (Brick* b : Snapshot(allBricks))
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

void Brick::SetDoorsState(bool state) {
    if (doorsState == state) return;
    doorsState = state;
    for (GameObject* door : CurrentWorld().FindWithTag("Door")) {
        MarkSideEdges(*door, state);
        if (Animator* animator = door->GetInChildren<Animator>()) animator->SetBool("isOpen", !state);
    }
}

void Brick::UnlockDoors() {
    SetDoorsState(false);
    SoundManager::PlaySound(SoundManager::Sound::PickUp);
}

// ---- Group moves -----------------------------------------------------------------------

void Brick::MoveGroup(int id) {
    for (int pass = 0; pass < MaxPasses(); ++pass) {
        bool anyMoved = false;
        ProcessGroupOfID(id, anyMoved);
        VerifyBricks();
        ResetProcessed(false);
        if (!anyMoved) break;
    }
    ResetProcessed(true);
    for (const auto& ref : blocksGroups)
        if (BlocksGroup* g = ref.get(); g && g->groupID == id) g->SetMoves(g->Moves() + 1);
    ProcessSpikeCells();
}

void Brick::ProcessGroupOfID(int id, bool& anyMoved) {
    for (const auto& ref : blocksGroups) {
        BlocksGroup* group = ref.get();
        if (!group || group->groupID != id || group->sequence.empty()) continue;
        const auto count = static_cast<int>(group->sequence.size());
        tempDirection = group->sequence[static_cast<std::size_t>(group->Moves() % count)];
        if (!IsDirection(tempDirection)) continue;
        rawDirection = directions[static_cast<std::size_t>(tempDirection)];
        SortBricks();
        const std::vector<Brick*> sorted = Snapshot(allBricks);
        for (Brick* b : sorted)
            if (b->blockGroupID == group->groupID && !b->isProcessed) b->CheckIfCanMove(tempDirection);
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

void Brick::ApplyMeshSkin(const std::string& mesh) {
    MeshFilter* filter = meshFilter.get();
    if (!filter) return;
    // A skin without a mesh of its own keeps the brick's mesh rather than
    // leaving it invisible.
    if (!mesh.empty()) filter->mesh = mesh;
    gameObject().SetRotation(Quat(1, 0, 0, 0));
}

void Brick::ApplyMeshSkinAll(const std::string& mesh, bool connectionsVisible) {
    for (Brick* b : Snapshot(allBricks))
        if (b->blockGroupID <= 0) b->ApplyMeshSkin(mesh);
    Connection::SetMeshVisible(connectionsVisible);
}

void Brick::ApplyTrailSkinAll(const TemplateRef& newParticles) {
    if (newParticles.empty()) return;
    for (Brick* b : Snapshot(allBricks)) {
        if (b->blockGroupID > 0) continue;
        ParticleSystem* old = b->gameObject().GetInChildren<ParticleSystem>();
        // A trail on the brick's own object has no parent of its own to go under.
        if (!old || &old->gameObject() == &b->gameObject()) continue;
        GameObject* parent = old->gameObject().Parent();
        b->world().Instantiate(newParticles.name, parent);
        b->world().DestroyImmediate(old->gameObject());
    }
}

void Brick::UpdateParticlesColor(const Rgba& color) {
    for (Brick* b : CurrentWorld().FindAll<Brick>())
        if (ParticleSystem* ps = b->gameObject().GetInChildren<ParticleSystem>()) ps->startColor = color;
}

void Brick::UpdateCustomSkinActions(const TemplateRef& actions) {
    for (Brick* b : Snapshot(allBricks)) {
        if (b->blockGroupID > 0) continue;
        b->onCustomActionsUpdated.Raise();
        GameObject* mesh = b->gameObject().Child(0);
        if (!actions.empty() && mesh) b->world().Instantiate(actions.name, mesh);
    }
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
    lastPosition = gameObject().Position();
}

void Brick::OnDestroy() {
    Remove(allBricks, this);
    Remove(movingBricks, this);
    Remove(slicingBricks, this);
}

// ---- Button cells ----------------------------------------------------------------------------

Brick::CustomCellInfo::CustomCellInfo(CustomCell& customCell)
    : cell(&customCell), position(GetPosRounded(customCell.gameObject().Position())) {}

void Brick::CustomCellInfo::PreProcessCell() {
    stateToProcess = OccupancyAt(position) > 1;
}

void Brick::CustomCellInfo::ProcessCell() {
    if (CustomCell* c = cell.get()) c->SetPressState(stateToProcess);
}

void Brick::CustomCellInfo::ProcessCells() {
    // Index loops: a button's move may come back here before this one ends.
    for (std::size_t i = 0; i < customCells.size(); ++i)
        customCells[i].PreProcessCell();
    for (std::size_t i = 0; i < customCells.size(); ++i)
        customCells[i].ProcessCell();
}
