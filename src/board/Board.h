#pragma once
// The board of the level a world plays: the grid, the registries, the
// counters and the move resolution. Each world owns one, so two worlds play
// two boards that never see each other; the board's behaviours reach theirs
// through `world().System<Board>()`.
#include "board/Brick.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

#include <functional>
#include <set>
#include <vector>

class BlocksGroup;
class BrickCutGame;
class Connection;
class FinishHole;
class SpikeCell;
class World;

class Board : public WorldSystem {
  public:
    using Direction = Brick::Direction;
    using FieldCellState = Brick::FieldCellState;
    using BrickList = Brick::BrickList;

    explicit Board(World& world) : world_(world) {}
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    World& world() const { return world_; }

    // ---- Board state --------------------------------------------------------
    Direction moveDirection = Direction::Up;
    Direction tempDirection = Direction::Up;
    BrickList movingBricks;
    BrickList allBricks;
    BrickList slicingBricks;
    std::vector<std::vector<int>> field;
    std::vector<std::vector<FieldCellState>> fieldStates;
    Vec2i rawDirection{0, 0};
    Vec2i fieldSize{0, 0};
    std::vector<Vec2i> finishPositions;
    std::vector<Ref<FinishHole>> finishHoles;
    float speed = 35;
    float firstMoveTime = 0;
    float sliceSpeedMultiplier = 0.15f;
    int bricksCount = 0;
    int movesCount = 0;
    int nonPlayableBricks = 0;
    int droppingBricks = 0;
    Ref<GameObject> tempParent;
    bool isInitialized = false;
    bool isMoveRepeating = false;
    bool isSkippingLevel = false;
    bool wasSkipped = false; // finished by a skip rather than solved: until the next level is built
    // The board plays a recorded solution for the player to watch: the
    // layers above count, reward, save and report nothing it does.
    bool watching = false;
    bool doorsState = false;
    std::vector<Ref<BlocksGroup>> blocksGroups;
    std::vector<Brick::CustomCellInfo> customCells;
    Event<> onFirstMove;
    Event<> onNewTurn;

    // How a level was lost, for the line under the failure overlay's title.
    enum class FailReason { OutOfTurns, OutOfTime, BrickLost };
    // What happened to the level, for the layers above to act on: the board
    // raises a failure when a playable brick is lost and the finish when the
    // last one reaches the bottom of its hole; the level manager raises the
    // failures of its turn and time limits here too, so that one event
    // carries every way a level is lost.
    Event<FailReason> onLevelFailed;
    Event<> onLevelFinished;
    // The level's start, for the layers above: its bricks are built (the
    // skins go on), then it takes swipes (a coupon may be placed).
    Event<> onBoardBuilt;
    Event<> onLevelStarted;
    // The number of the level being played, as the level manager (which
    // sets this) counts it; backgrounds and palettes follow it.
    std::function<int()> levelNumber;
    int LevelNumber() const { return levelNumber ? levelNumber() : 0; }
    // Whether the level's outcome may still change with nothing moving (a
    // failure check or a countdown of the level manager, which sets this);
    // headless runs wait for it before they call a level settled.
    std::function<bool()> outcomePending;

    // The joins of the level (Connection's registry); a cut one counts
    // until its object is really gone.
    std::vector<Ref<Connection>> allConnections;
    // The spike cells still in the game (SpikeCell's registry).
    std::vector<Ref<SpikeCell>> activeSpikeCells;
    // The level scene's own root objects as the level started, in the world's
    // order: what a board snapshot names. Joints come and go with cuts, and
    // objects made later (cut sparks) or kept across loads (screens,
    // managers) are not the board's.
    std::vector<Ref<GameObject>> levelRoots;
    // The play controller of the level being played (BrickCutGame's instance).
    Ref<BrickCutGame> game;
    // Pixels a finger must travel to swipe, worked out once per world, and
    // the screens that hold the swipes while they are up (SwipeDirection's).
    float swipeTargetDistance = -1;
    std::set<const void*> swipeHolders;

    // ---- Rule state (see RuleState.h) ------------------------------------------
    template <class V> void RuleState(V& v) {
        v.Kept(moveDirection), v.Kept(tempDirection), v.Kept(rawDirection);
        v.KeptBySnapshot(movingBricks), v.KeptBySnapshot(allBricks), v.KeptBySnapshot(slicingBricks);
        v.KeptBySnapshot(field), v.KeptBySnapshot(fieldStates), v.KeptBySnapshot(doorsState);
        v.KeptBySnapshot(customCells), v.KeptBySnapshot(activeSpikeCells), v.KeptBySnapshot(allConnections);
        v.Kept(speed), v.Kept(firstMoveTime), v.Kept(sliceSpeedMultiplier);
        v.Kept(bricksCount), v.Kept(movesCount), v.Kept(nonPlayableBricks), v.Kept(droppingBricks);
        v.Kept(isInitialized), v.Kept(isMoveRepeating), v.Kept(isSkippingLevel);
        // A skip ends the level: no board is taken after it. A watch is set
        // for the whole of one by the layers above, and no board of it is kept.
        v.Unkept(wasSkipped), v.Unkept(watching);
        v.Content(fieldSize), v.Content(finishPositions), v.Content(finishHoles), v.Content(blocksGroups);
        v.Content(levelRoots), v.Content(game);
        // The looks' helper of a cut, and what the layers above hang on the board.
        v.Unkept(tempParent), v.Unkept(onFirstMove), v.Unkept(onNewTurn), v.Unkept(onLevelFailed);
        v.Unkept(onLevelFinished), v.Unkept(onBoardBuilt), v.Unkept(onLevelStarted);
        v.Unkept(levelNumber), v.Unkept(outcomePending);
        v.Unkept(swipeTargetDistance), v.Unkept(swipeHolders);
    }

    // ---- Properties ---------------------------------------------------------
    int MovesCount() const { return movesCount; }
    int MovingBricksCount() const { return static_cast<int>(movingBricks.size()) + droppingBricks; }
    float TimeSinceFirstMove() const;
    Vec2i MoveDirection() const { return rawDirection; }
    int TotalBricksCount() const { return bricksCount - nonPlayableBricks; }
    int ActiveBricksCount() const {
        return static_cast<int>(allBricks.size()) + droppingBricks - nonPlayableBricks;
    }
    float SliceSpeedMultiplier() const { return sliceSpeedMultiplier; }
    void SetSliceSpeedMultiplier(float value) { sliceSpeedMultiplier = value; }
    bool IsInitialized() const { return isInitialized; }

    // ---- Grid and world mapping --------------------------------------------
    Vec2i GetPosRounded(const Vec3& worldPosition) const;
    Vec3 CellToWorld(const Vec2i& cell) const;
    bool IsInsideGrid(const Vec2i& cell) const;
    int OccupancyAt(const Vec2i& cell) const;
    bool HasCellState(const Vec2i& cell, FieldCellState flag) const;

    // ---- Building the board ---------------------------------------------------
    void ResetInitialization() { isInitialized = false; }
    void InitializeBricks(int width, int height, bool animated);
    void RememberLevelRoots();

    // ---- Moves ----------------------------------------------------------------
    void MoveBricks(Direction direction, bool generateEvents);
    void VerifyBricks();
    void ResetProcessed(bool fullReset);
    void ForceStop();
    void Resume();

    // ---- Completion, spikes, doors, groups --------------------------------------
    void ProcessFinished();
    void SkipLevel();
    void SetSpikeState(const Vec3& worldPosition, bool state);
    void ProcessSpikeCells();
    void SetDoorsState(bool state);
    void UnlockDoors();
    void MoveGroup(int id);

    // ---- Skins -----------------------------------------------------------------
    void ApplyMeshSkinAll(const std::string& mesh, bool connectionsVisible);
    void ApplyTrailSkinAll(const TemplateRef& newParticles);
    void UpdateParticlesColor(const Rgba& color);
    void UpdateCustomSkinActions(const TemplateRef& actions);

  private:
    friend class Brick;
    // Game time as the rules read it: the physics step's own time inside one.
    float GameTime() const;
    int MaxPasses() const;
    void SortBricks();
    bool RunMovePass(Direction direction);
    void CountMove();
    void AddOccupancy(const Vec2i& cell, int amount);
    void AddCellState(const Vec2i& cell, FieldCellState flag);
    void RemoveCellState(const Vec2i& cell, FieldCellState flag);
    void BuildGrid(int width, int height);
    void RegisterBricks();
    void RegisterCustomCells();
    void MarkSawEdges();
    void MarkSideEdges(GameObject& onSide, bool add);
    void RegisterGroups();
    void RegisterFinishHoles();
    void ReapplySpikeStates();
    void UnmarkPartlyFinishedFigures();
    void ProcessGroupOfID(int id, bool& anyMoved);
    void ProcessCellsAfterLeaving(bool anyStopped);

    World& world_;
};
