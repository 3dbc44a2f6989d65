#pragma once
// A board at rest as bytes, and the same board put back into the running
// level, so that playing a swipe from the restored board gives exactly the
// board and outcome that playing the whole path there would have given. The
// solver keeps its states this way: a few worlds, each holding the same
// level, take up any state from its bytes. Undo keeps the live game's
// boards the same way, put back into the world they were taken in.
//
// The bytes hold whole values, never changes from some board: they go to
// worlds that stand elsewhere (a worker's level at its start, while the
// search may begin past it). Objects are named by their place under the
// level roots the board remembered as the level started.
//
// What is captured, and why (everything the rules read or that feeds back
// into them while bricks travel):
// - for a search, the clocks and the physics accumulator: they say where the
//   next physics step falls among the frames, which frame-paced easing sees
//   (the live game's clocks run on: its screens and limits read them);
// - the world's Board: grid occupancy and cell flags (edges, saws, doors,
//   raised spikes), the registries in their order (the move passes sort them
//   stably, so order is history), move counter, direction, flags;
// - every brick: transform and its children's (cuts reshape the mesh),
//   enabled flag, move fields, joins, and the two sequences a brick may still
//   run at rest — the stretch easing after a stop (it scales the collider)
//   and the probe that hands a cut's slowdown on — kept in fields so they
//   can be started again where they stood;
// - connections: which bricks each joins and its transform; cut ones are
//   destroyed, missing ones made again from the brick's template;
// - spike cells (raised, still toggling, listening to turns), buttons
//   (pressed), groups (steps taken), keys and every other object's active flag;
// - the physics contact memory: colliders in enabled order, where each stood
//   at the last step, the pairs touching then.
// Left out, because no rule reads them: animators, particles, sounds, and
// the looks-only sequences (the floor's flip waves, tiles turning, the
// tutorial's hand); in a search's worlds, objects made for looks since the
// level started (cut sparks) are removed on restore.
//
// Each board class names every member in its RuleState (RuleState.h): the
// plain ones it marks kept are copied from there, so a new one is kept
// without a line here; what it marks as kept by the snapshot is the code
// below. RuleStateTest fails on a member no list names, and
// BoardSnapshotTest plays restored boards against unbroken ones.
//
// A snapshot is taken only of a board at rest in a level still being played
// and only when every running sequence of the level's objects is one it can
// restart or one that only changes looks; a search's level must also be
// played alone (no level manager or screens listening to its turns).
// Otherwise Take says why. Restore checks the bytes against this level
// before touching anything.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class BlocksGroup;
class Board;
class Brick;
class BrickCutGame;
class Collider;
class GameObject;
class LevelRunner;
class SpikeCell;
class World;

class BoardSnapshot {
  public:
    // Indexes the objects of the level `run` holds, once its board is built.
    // The bytes name objects by these indexes, so they move between any
    // worlds that loaded the same level and let it start.
    explicit BoardSnapshot(LevelRunner& run);
    // The live game's board, put back into the same world it was taken in
    // (undo): the clocks, the swipes' listeners, the screens and anything
    // else outside the level's board are neither kept nor touched, and
    // objects made since (a cut's sparks, a coupon) stay.
    explicit BoardSnapshot(World& world);
    ~BoardSnapshot();
    BoardSnapshot(const BoardSnapshot&) = delete;
    BoardSnapshot& operator=(const BoardSnapshot&) = delete;

    // Why no snapshot can be taken of this level at all; empty when one can.
    const std::string& SetUpError() const { return setUpError_; }

    // The board now as bytes, or nothing with the reason in `error`.
    std::optional<std::string> Take(std::string& error) const;
    // Puts the board of `bytes` back. Bytes that are not a snapshot of this
    // level are refused before anything changes. A failure after that (the
    // world's colliders do not add up) leaves the level unusable; the reason
    // is in `error` either way.
    bool Restore(std::string_view bytes, std::string& error);

    // An object's transform in its parent's space.
    struct Placement {
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
        bool operator==(const Placement&) const = default;
    };

  private:
    struct State;
    BoardSnapshot(World& world, LevelRunner* run);
    Board& board() const;
    bool PlayedAlone() const;
    bool StillPlayed() const;
    bool AtRest() const;
    bool InLevel(const GameObject& o) const;
    void TakeClocks(State& state) const;
    void KeepCollidersOutsideTheBoard(Physics::Memory& memory) const;
    bool CheckSequences(std::string& error) const;
    static void RankSequences(State& state);
    bool Decode(std::string_view bytes, State& state, std::string& error) const;
    bool CheckAgainstWorld(std::string& error) const;
    void RemoveLooksSince();
    void RestoreObjects(const State& state);
    void RestoreConnections(const State& state);
    void RestoreBricks(const State& state);
    void RestoreCells(const State& state);
    void RestoreClocks(const State& state);
    void RestartSequences(const State& state);
    bool RestoreContacts(const State& state, std::string& error);
    std::uint32_t ColliderId(const Collider* c, const std::vector<const GameObject*>& connections) const;

    World& world_;
    LevelRunner* run_; // a search's level; none for the live game
    BrickCutGame* game_ = nullptr;
    std::string setUpError_;
    std::uint64_t fingerprint_ = 0;
    std::vector<Brick*> bricks_;
    std::unordered_map<const Brick*, std::uint16_t> brickIndex_;
    std::vector<GameObject*> objects_;        // every object of the level but connections, depth first
    std::vector<Ref<GameObject>> objectRefs_; // the same, to see whether one has gone
    std::unordered_set<const GameObject*> roots_;
    std::vector<const Collider*> colliders_;
    std::unordered_map<const Collider*, std::uint32_t> colliderIndex_;
    std::vector<SpikeCell*> spikes_;
    std::unordered_map<const SpikeCell*, std::uint16_t> spikeIndex_;
    std::vector<BlocksGroup*> groups_;
    std::size_t customCells_ = 0;
    // Bytes of what each class's RuleState lists as kept.
    std::size_t boardKeptBytes_ = 0, brickKeptBytes_ = 0, spikeKeptBytes_ = 0, groupKeptBytes_ = 0;
    std::size_t fieldColumns_ = 0;
};
