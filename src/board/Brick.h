#pragma once
// One brick of the board, and the board itself: the grid, the registries and
// the move resolution live in static state here, because there is only ever
// one board being played.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class BlocksGroup;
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

        explicit CustomCellInfo(CustomCell& customCell);
        void PreProcessCell();
        void ProcessCell();
        static void ProcessCells();
    };

    using BrickList = std::vector<Ref<Brick>>;

    // Names content uses for directions (None is -1).

    // ---- Static board state -------------------------------------------------
    static inline const std::array<Vec2i, 4> directions = {Vec2i(0, 1), Vec2i(1, 0), Vec2i(0, -1),
                                                           Vec2i(-1, 0)};
    static inline Direction moveDirection = Direction::Up;
    static inline Direction tempDirection = Direction::Up;
    static inline BrickList movingBricks;
    static inline BrickList allBricks;
    static inline BrickList slicingBricks;
    static inline std::vector<std::vector<int>> field;
    static inline std::vector<std::vector<FieldCellState>> fieldStates;
    static inline Vec2i rawDirection{0, 0};
    static inline Vec2i fieldSize{0, 0};
    static inline std::vector<Vec2i> finishPositions;
    static inline std::vector<Ref<FinishHole>> finishHoles;
    static inline float speed = 35;
    static inline float firstMoveTime = 0;
    static inline float sliceSpeedMultiplier = 0.15f;
    static inline int bricksCount = 0;
    static inline int movesCount = 0;
    static inline int nonPlayableBricks = 0;
    static inline int droppingBricks = 0;
    static inline Ref<GameObject> tempParent;
    static inline bool isInitialized = false;
    static inline bool isMoveRepeating = false;
    static inline bool isSkippingLevel = false;
    static inline bool doorsState = false;
    static inline std::vector<Ref<BlocksGroup>> blocksGroups;
    static inline std::vector<CustomCellInfo> customCells;
    static inline Event<> onFirstMove;
    static inline Event<> onNewTurn;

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
    static int MovesCount() { return movesCount; }
    static int MovingBricksCount() { return static_cast<int>(movingBricks.size()) + droppingBricks; }
    static float TimeSinceFirstMove();
    static Vec2i MoveDirection() { return rawDirection; }
    static int TotalBricksCount() { return bricksCount - nonPlayableBricks; }
    static int ActiveBricksCount() {
        return static_cast<int>(allBricks.size()) + droppingBricks - nonPlayableBricks;
    }
    static float SliceSpeedMultiplier() { return sliceSpeedMultiplier; }
    static void SetSliceSpeedMultiplier(float value) { sliceSpeedMultiplier = value; }
    static bool IsInitialized() { return isInitialized; }
    const BrickList& ConnectedBricks() const { return connectedBricks; }
    bool CanMove() const { return canMove; }
    // The move step of one brick: commits it one cell on, or stops it and
    // its whole figure, stepping back whatever already stepped this pass.
    void SetCanMove(bool value);
    int GroupID() const { return blockGroupID; }
    void SetGroupID(int id) { blockGroupID = id; }
    GameObject* MeshObject() const;

    // ---- Grid and world mapping --------------------------------------------
    static Vec2i GetPosRounded(const Vec3& worldPosition);
    static Vec3 CellToWorld(const Vec2i& cell);
    static FieldCellState DirectionToCellState(Direction direction);
    static bool IsInsideGrid(const Vec2i& cell);
    static int OccupancyAt(const Vec2i& cell);
    static bool HasCellState(const Vec2i& cell, FieldCellState flag);

    // ---- Building the board ---------------------------------------------------
    static void ResetInitialization() { isInitialized = false; }
    static void InitializeBricks(int width, int height, bool animated);
    // False when the brick lies outside the grid and was sent away.
    bool Initialize();
    // Joins this brick and `other` with a new connection made from the
    // brick's connection template.
    Connection& ConnectTo(Brick& other);
    Sequence InitializeAnimation();

    // ---- Moves ----------------------------------------------------------------
    static void MoveBricks(Direction direction, bool generateEvents);
    bool CheckIfCanMove(Direction direction);
    static void VerifyBricks();
    static void ResetProcessed(bool fullReset);
    void SetMoving(bool state);
    int CompareTo(const Brick& other) const;
    // `resumed`: taken up again at its wait from the fields it keeps, as a
    // board snapshot restarts it.
    Sequence StretchOnCollide(bool resumed);
    static void ForceStop();
    static void Resume();

    // ---- Cutting --------------------------------------------------------------
    void OnCut();
    bool SetSlicingTime(float t);
    void CutAt(Vec3 side);
    Sequence StackFollowingCoroutine(bool resumed);

    // ---- Completion, spikes, doors, groups --------------------------------------
    static void ProcessFinished();
    void Finish(bool success);
    static void SkipLevel();
    static void SetSpikeState(const Vec3& worldPosition, bool state);
    static void ProcessSpikeCells();
    static void SetDoorsState(bool state);
    static void UnlockDoors();
    static void MoveGroup(int id);

    // ---- Skins -----------------------------------------------------------------
    void ApplyMeshSkin(const std::string& mesh);
    static void ApplyMeshSkinAll(const std::string& mesh, bool connectionsVisible);
    static void ApplyTrailSkinAll(const TemplateRef& newParticles);
    static void UpdateParticlesColor(const Rgba& color);
    static void UpdateCustomSkinActions(const TemplateRef& actions);

    // ---- Life steps -----------------------------------------------------------
    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

  private:
    static void SortBricks();
    static bool RunMovePass(Direction direction);
    static void CountMove();
    static void AddOccupancy(const Vec2i& cell, int amount);
    static void AddCellState(const Vec2i& cell, FieldCellState flag);
    static void RemoveCellState(const Vec2i& cell, FieldCellState flag);
    static void BuildGrid(int width, int height);
    static void RegisterBricks();
    static void RegisterCustomCells();
    static void MarkSawEdges();
    static void MarkSideEdges(GameObject& onSide, bool add);
    static void RegisterGroups();
    static void RegisterFinishHoles();
    static void ReapplySpikeStates();
    static void UnmarkPartlyFinishedFigures();
    static void ProcessGroupOfID(int id, bool& anyMoved);

    void StopTravel(bool processButtons);
    bool StopBeforeLeaving();
    static void ProcessCellsAfterLeaving(bool anyStopped);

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
