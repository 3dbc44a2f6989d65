#pragma once
// One brick of the board. The board itself (the grid, the registries and the
// move resolution) is the world's Board; a brick reaches it through its world.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class BlocksGroup;
class Board;
class Connection;
class CustomCell;
class FinishHole;
class MeshFilter;

class Brick : public Behaviour {
  public:
    enum class Direction { None = -1, Up = 0, Right = 1, Down = 2, Left = 3 };

    // Flags of one grid cell. An edge flag bars entry by a brick moving that
    // compass way; `Spike` marks raised spikes.
    enum class FieldCellState : std::uint8_t {
        Empty = 0,
        EdgeN = 1,
        EdgeE = 2,
        EdgeS = 4,
        EdgeW = 8,
        Spike = 16
    };

    // One button cell of the level, with the state worked out before any
    // button acts, so that every button sees the same board.
    struct CustomCellInfo {
        Ref<CustomCell> cell;
        Vec2i position{0};
        bool stateToProcess = false;

        CustomCellInfo(CustomCell& customCell, Vec2i cellPosition);
        void PreProcessCell(const Board& board);
        void ProcessCell();
        // Every button looks at the board before any of them acts.
        static void ProcessCells(Board& board);
    };

    using BrickList = std::vector<Ref<Brick>>;

    // Names content uses for directions (None is -1).

    static inline const std::array<Vec2i, 4> directions = {Vec2i(0, 1), Vec2i(1, 0), Vec2i(0, -1),
                                                           Vec2i(-1, 0)};

    // ---- Per-brick fields ----------------------------------------------------
    BrickList connectedBricks;
    TemplateRef connectionPrefab;
    bool stretchOnMove = true;
    bool stretchOnStop = true;
    Ref<MeshFilter> meshFilter;
    bool isProcessed = false;
    bool canMove = true;
    bool isMoving = false;
    bool isFinished = false;
    Vec3 targetPosition{0.0f};
    Vec3 lastPosition{0.0f};
    float distance = 0;
    float slicingTime = 0;
    Vec2i position{0};
    int blockGroupID = 0;
    Event<> onCustomActionsUpdated;

    // ---- Properties ---------------------------------------------------------
    const BrickList& ConnectedBricks() const { return connectedBricks; }
    bool CanMove() const { return canMove; }
    // The move step of one brick: commits it one cell on, or stops it and
    // its whole figure, stepping back whatever already stepped this pass.
    void SetCanMove(bool value);
    int GroupID() const { return blockGroupID; }
    void SetGroupID(int id) { blockGroupID = id; }
    GameObject* MeshObject() const;
    // The board of the brick's world.
    Board& board() const;

    static FieldCellState DirectionToCellState(Direction direction);

    // ---- Building the board ---------------------------------------------------
    // False when the brick lies outside the grid and was sent away.
    bool Initialize();
    // Joins this brick and `other` with a new connection made from the
    // brick's connection template.
    Connection& ConnectTo(Brick& other);
    Sequence InitializeAnimation();

    // ---- Moves ----------------------------------------------------------------
    bool CheckIfCanMove(Direction direction);
    void SetMoving(bool state);
    int CompareTo(const Brick& other) const;
    // `resumed`: taken up again at its wait from the fields it keeps, as a
    // board snapshot restarts it.
    Sequence StretchOnCollide(bool resumed);

    // ---- Cutting --------------------------------------------------------------
    void OnCut();
    bool SetSlicingTime(float t);
    void CutAt(Vec3 side);
    Sequence StackFollowingCoroutine(bool resumed);

    // ---- Completion ---------------------------------------------------------------
    void Finish(bool success);

    // ---- Skins -----------------------------------------------------------------
    void ApplyMeshSkin(const std::string& mesh);

    // ---- Rule state (see RuleState.h) ------------------------------------------
    template <class V> void RuleState(V& v) {
        v.KeptBySnapshot(connectedBricks);
        v.Content(connectionPrefab), v.Content(stretchOnMove), v.Content(stretchOnStop);
        v.Unkept(meshFilter), v.Unkept(onCustomActionsUpdated);
        v.Kept(isProcessed), v.Kept(canMove), v.Kept(isMoving), v.Kept(isFinished);
        v.Kept(targetPosition), v.Kept(lastPosition), v.Kept(distance), v.Kept(slicingTime);
        v.Kept(position), v.Kept(blockGroupID);
        v.KeptBySnapshot(stretchSequence_), v.KeptBySnapshot(followSequence_);
        v.Kept(stretchScale_), v.Kept(stretchElapsed_), v.Kept(followProbe_);
    }

    // ---- Life steps -----------------------------------------------------------
    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

  private:
    friend class Board;
    void StopTravel(bool processButtons);
    bool StopBeforeLeaving();

    void StepIntoCell();
    void StepBack();
    void StopFigure();
    void JoinOrCut(const Vec3& side);
    void Travel(float dt);
    void SlideTowards(const Vec3& target, float maxStep);
    void Squash();
    void OnArrivedAtBottom();
    void PlayStopEffects();
    Vec3 ProbeDirection() const;
    bool ShrinkStretch();
    Brick* ProbeBrickBehind(const Vec3& probe) const;

    // The two sequences a brick may still run when the board comes to rest
    // keep their state here rather than in their frames, so that a board
    // snapshot can start them again where they stood.
    friend class BoardSnapshot;
    SequenceHandle stretchSequence_ = 0;
    Vec3 stretchScale_{1.0f};
    float stretchElapsed_ = 0;
    SequenceHandle followSequence_ = 0;
    Vec3 followProbe_{0.0f};
};

constexpr Brick::FieldCellState operator|(Brick::FieldCellState a, Brick::FieldCellState b) {
    return static_cast<Brick::FieldCellState>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Brick::FieldCellState operator&(Brick::FieldCellState a, Brick::FieldCellState b) {
    return static_cast<Brick::FieldCellState>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr Brick::FieldCellState operator~(Brick::FieldCellState a) {
    return static_cast<Brick::FieldCellState>(~static_cast<std::uint8_t>(a));
}
