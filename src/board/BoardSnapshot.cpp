/*
 * Saves a board at rest as a byte string and puts it back into a world that plays the same level.
 * The constructor numbers the level's objects, colliders, bricks and spike cells, and the bytes
 * name them by those numbers, so they do not depend on addresses. Take refuses a board that is not
 * at rest, fills a State and writes it behind a short header. Restore decodes and checks the bytes
 * before it touches the world, then rebuilds it in a fixed order that ends with the physics
 * contacts. With a LevelRunner the clocks are included; without one, what lies outside the board
 * is left alone.
 */
#include "board/BoardSnapshot.h"

#include "board/BlocksGroup.h"
#include "board/Board.h"
#include "board/Brick.h"
#include "board/BrickCutGame.h"
#include "board/Connection.h"
#include "board/CustomCell.h"
#include "board/FinishHole.h"
#include "board/LevelRunner.h"
#include "board/RuleState.h"
#include "board/SpikeCell.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "presentation/FloorCell.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

constexpr std::uint32_t kMagic = 0x5342424b; // "KBBS"
// The bytes carry no field names, so their meaning rests on the order of the Visit and RuleState
// lists. Raise this whenever such a list or a coded type changes, or older bytes would be read
// into the wrong members.
constexpr std::uint32_t kVersion = 3;
// Collider ids at and above this name the j-th collider of the k-th
// connection: kConnectionIds + k * kCollidersPerConnection + j.
constexpr std::uint32_t kConnectionIds = 0x80000000u;
// Collider 3 of connection 2 gets kConnectionIds + 2 * 16 + 3, that is base + 35. ColliderId gives
// no id to a connection's collider numbered 16 or more, as it would run into the next connection's
// range.
constexpr std::uint32_t kCollidersPerConnection = 16;

using Transform = BoardSnapshot::Placement;

Transform LocalOf(const GameObject& o) {
    return {o.localPosition, o.localRotation, o.localScale};
}

void SetLocal(GameObject& o, const Transform& t) {
    o.localPosition = t.position;
    o.localRotation = t.rotation;
    o.localScale = t.scale;
}

// Symmetric byte coding: a record lists its fields once, in Visit, for
// both directions. Plain values go as their bytes; lists as a count and items.
struct Writer;
// The records' Visit is a template over its visitor, so asking whether it accepts a Writer settles
// the question for the Reader as well.
template <class T>
concept Visitable = requires(T& t, Writer& w) {
    t.Visit(w);
};

struct Writer {
    std::string bytes;
    // Copies the value as it lies in memory, with no conversion of byte order or size, so writer
    // and reader must agree on both.
    template <class T> void Plain(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    template <class T> void operator()(T& v) {
        if constexpr (Visitable<T>)
            v.Visit(*this);
        else
            Plain(v);
    }
    // Overload resolution prefers this form for vectors. The general one would end in Plain, whose
    // assertion rejects a vector because its bytes hold a pointer and not the items.
    template <class T> void operator()(std::vector<T>& list) {
        Plain(static_cast<std::uint32_t>(list.size()));
        for (T& x : list)
            (*this)(x);
    }
};

// Walks over bytes it does not own. A failed read clears `ok` for good, so later reads do nothing
// and a caller may read a whole record before checking once.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
    bool ok = true;
    template <class T> void Plain(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        // `at` moves only after this test has passed, so it stays within the size and the
        // subtraction cannot wrap.
        if (!ok || bytes.size() - at < sizeof v) {
            ok = false;
            return;
        }
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
    }
    template <class T> void operator()(T& v) {
        if constexpr (Visitable<T>)
            v.Visit(*this);
        else
            Plain(v);
    }
    template <class T> void operator()(std::vector<T>& list) {
        std::uint32_t n = 0;
        Plain(n);
        // Every item takes at least a byte: a count past the end is a lie.
        if (!ok || n > bytes.size() - at) {
            ok = false;
            return;
        }
        list.resize(n);
        for (T& x : list)
            (*this)(x);
    }
};

// A brick's state beyond what its class lists as kept.
struct BrickRecord {
    // A byte and not a bool, so that whatever value the bytes hold can be copied in and is turned
    // into true or false on restore.
    std::uint8_t enabled = 1;
    std::vector<std::uint16_t> connected;
    // Start order of the sequence still running at rest, 0 for none.
    std::uint64_t stretchOrder = 0, followOrder = 0;
    template <class V> void Visit(V& v) { v(enabled), v(connected), v(stretchOrder), v(followOrder); }
};

// The members an object's RuleState lists as kept, as their bytes in its
// order, out of the object and back into it.
struct KeptOut {
    // Appends to a list shared by several objects, which is how the bricks' members end up back to
    // back in one vector.
    std::vector<std::uint8_t>& bytes;
    template <class T> void Kept(T& v) {
        static_assert(PlainRuleState<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
    // RuleState calls all four kinds of entry on whatever visitor it gets, so the kinds that are
    // not copied still need an empty function.
    template <class T> void KeptBySnapshot(T&) {}
    template <class T> void Content(T&) {}
    template <class T> void Unkept(T&) {}
};

// Reads without knowing where the bytes end. Decode must already have compared their length with
// the KeptBytesOf sizes.
struct KeptIn {
    const std::uint8_t* at;
    template <class T> void Kept(T& v) {
        std::memcpy(static_cast<void*>(&v), at, sizeof v);
        at += sizeof v;
    }
    template <class T> void KeptBySnapshot(T&) {}
    template <class T> void Content(T&) {}
    template <class T> void Unkept(T&) {}
};

// Measures by running the same member list that copies, so the size follows RuleState by itself.
// Members are packed without gaps: one of 4 bytes and one of 1 count as 5, not 8.
struct KeptSize {
    std::size_t bytes = 0;
    template <class T> void Kept(T& v) { bytes += sizeof v; }
    template <class T> void KeptBySnapshot(T&) {}
    template <class T> void Content(T&) {}
    template <class T> void Unkept(T&) {}
};

template <class T> std::size_t KeptBytesOf(T& object) {
    KeptSize size;
    object.RuleState(size);
    return size.bytes;
}

template <class T> void TakeKept(T& object, std::vector<std::uint8_t>& bytes) {
    KeptOut out{bytes};
    object.RuleState(out);
}

// `at` walks on through a list's bytes, one object after the other.
template <class T> void RestoreKept(T& object, const std::uint8_t*& at) {
    KeptIn in{at};
    object.RuleState(in);
    at = in.at;
}

// The order of the two bricks is part of the record: RestoreConnections compares brick1 with
// brick_1 and brick2 with brick_2.
struct ConnectionRecord {
    std::uint16_t brick1 = 0, brick2 = 0;
    Transform local;
    template <class V> void Visit(V& v) { v(brick1), v(brick2), v(local); }
};

struct ColliderPlace {
    std::uint32_t id = 0;
    // Bit 0: it was seen at a step; bit 1: it stood elsewhere then (box follows).
    std::uint8_t flags = 0;
    Vec3 lastMin{0.0f}, lastMax{0.0f};
    template <class V> void Visit(V& v) {
        v(id), v(flags);
        // The flags must be coded before this test, since the reader decides from the value it has
        // just read whether a box follows.
        if (flags & 2) v(lastMin), v(lastMax);
    }
};

struct TouchingPair {
    // Positions in State::colliders, not the ids stored there.
    std::uint32_t a = 0, b = 0;
    template <class V> void Visit(V& v) { v(a), v(b); }
};

// Dead refs are skipped, so a position in the result can be lower than in the list. Connection
// numbers count positions in this result.
template <class T> std::vector<T*> Live(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    for (const auto& r : list)
        if (T* t = r.get()) out.push_back(t);
    return out;
}

// Parents come before their children and siblings keep their order, so worlds built alike number
// their objects alike. Joints are left out with their children because they come and go during
// play.
void CollectDepthFirst(GameObject& o, std::vector<GameObject*>& out) {
    if (o.Get<Connection>()) return;
    out.push_back(&o);
    for (GameObject* c : o.Children())
        CollectDepthFirst(*c, out);
}

// Multiplying between inputs makes their order count, so the same numbers in another order
// normally end in a different value.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 0x100000001b3ull;
}

// Keeps the list's order, and drops dead refs and bricks that were not numbered at construction.
std::vector<std::uint16_t> Indices(const Brick::BrickList& list,
                                   const std::unordered_map<const Brick*, std::uint16_t>& index) {
    std::vector<std::uint16_t> out;
    for (const auto& r : list)
        if (const Brick* b = r.get())
            if (auto it = index.find(b); it != index.end()) out.push_back(it->second);
    return out;
}

} // namespace

struct BoardSnapshot::State {
    // Clocks.
    double gameTime = 0, realTime = 0, fixedTime = 0, accumulator = 0;
    std::uint64_t frameCount = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    // The board: what it lists as kept, then what the snapshot keeps itself.
    std::vector<std::uint8_t> boardKept;
    std::vector<std::uint16_t> allBricks, movingBricks, slicingBricks;
    // The grid laid out row by row: with 3 columns, the cell at y 1, x 2 is item 1 * 3 + 2 = 5.
    // fieldStates uses the same layout.
    std::vector<std::int32_t> field;
    std::vector<std::uint8_t> fieldStates;
    std::uint8_t doorsState = 0;
    // Both run parallel to the board's customCells, one byte per entry.
    std::vector<std::uint8_t> buttonToProcess, buttonPressed;
    // Objects.
    std::vector<std::uint8_t> active; // one bit per indexed object
    // Every object's transform, not the changes since some board: the bytes
    // go to worlds that stand at other boards (a worker's level is at its
    // start, a search may begin past it).
    std::vector<Transform> placements;
    std::vector<std::uint8_t> bricksKept; // each brick's kept members, one brick after the other
    std::vector<BrickRecord> bricks;
    std::vector<ConnectionRecord> connections;
    std::vector<std::uint8_t> spikesKept, spikeOpen;
    std::vector<std::uint16_t> activeSpikes;
    std::vector<std::uint8_t> groupsKept;
    std::vector<ColliderPlace> colliders;
    std::vector<TouchingPair> touching;

    // This order is the byte format itself. Writing and reading both pass through here, so the two
    // directions cannot drift apart.
    template <class V> void Visit(V& v) {
        v(gameTime), v(realTime), v(fixedTime), v(accumulator), v(frameCount), v(deltaTime),
            v(unscaledDeltaTime);
        v(boardKept), v(allBricks), v(movingBricks), v(slicingBricks), v(field), v(fieldStates);
        v(doorsState), v(buttonToProcess), v(buttonPressed);
        v(active), v(placements), v(bricksKept), v(bricks), v(connections), v(spikesKept), v(spikeOpen);
        v(activeSpikes), v(groupsKept), v(colliders), v(touching);
    }
};

// ---- Indexing the level ------------------------------------------------------------

BoardSnapshot::BoardSnapshot(LevelRunner& run) : BoardSnapshot(run.engine().world(), &run) {}

BoardSnapshot::BoardSnapshot(World& world) : BoardSnapshot(world, nullptr) {}

// Failure leaves a reason in setUpError_ instead of throwing, and Take and Restore then refuse
// with that text. The early returns leave the tables partly filled, which does no harm because
// both check the text first.
BoardSnapshot::BoardSnapshot(World& world, LevelRunner* run)
    : world_(world), run_(run), game_(world.System<Board>().game.get()) {
    if (!game_ || !board().IsInitialized()) {
        setUpError_ = "the level has no board built yet";
        return;
    }
    // Only the board's own cells listen to its turns when a level is played
    // alone; the level manager and the screens would be state outside it.
    if (run_ && !PlayedAlone()) {
        setUpError_ = "the level is played with listeners on its turns besides its spike cells";
        return;
    }
    for (const Ref<GameObject>& ref : board().levelRoots) {
        GameObject* root = ref.get();
        if (!root) {
            setUpError_ = "an object the level started with has been destroyed";
            return;
        }
        roots_.insert(root);
        CollectDepthFirst(*root, objects_);
    }
    objectRefs_.reserve(objects_.size());
    for (GameObject* o : objects_) {
        // objectRefs_ runs parallel to objects_. The raw pointers cannot tell that an object is
        // gone, so the refs are asked before the pointers are used.
        objectRefs_.emplace_back(o);
        for (const auto& b : o->Behaviours())
            if (const auto* c = dynamic_cast<const Collider*>(b.get())) {
                colliderIndex_.emplace(c, static_cast<std::uint32_t>(colliders_.size()));
                colliders_.push_back(c);
            }
    }
    // A brick's number is its place in the order FindAll returns. Bytes fit another world only if
    // that order is the same there.
    for (Brick* b : world.FindAll<Brick>(true)) {
        brickIndex_.emplace(b, static_cast<std::uint16_t>(bricks_.size()));
        bricks_.push_back(b);
    }
    for (SpikeCell* s : world.FindAll<SpikeCell>(true)) {
        spikeIndex_.emplace(s, static_cast<std::uint16_t>(spikes_.size()));
        spikes_.push_back(s);
    }
    groups_ = Live(board().blocksGroups);
    // The kept size depends on the type and not on the object, so the first of a kind speaks for
    // the rest. With no bricks, Decode multiplies by zero and the size does not matter.
    boardKeptBytes_ = KeptBytesOf(board());
    if (!bricks_.empty()) brickKeptBytes_ = KeptBytesOf(*bricks_.front());
    if (!spikes_.empty()) spikeKeptBytes_ = KeptBytesOf(*spikes_.front());
    if (!groups_.empty()) groupKeptBytes_ = KeptBytesOf(*groups_.front());
    customCells_ = board().customCells.size();
    fieldColumns_ = board().field.empty() ? 0 : board().field.front().size();
    // The grid is stored flat and read back with one column count, so a row of another length
    // would shift the cells after it.
    for (const auto& row : board().field)
        if (row.size() != fieldColumns_) setUpError_ = "the board's grid rows differ in length";
    // Brick numbers are stored in 16 bits, and ids from kConnectionIds upwards are reserved for
    // the colliders of connections.
    if (bricks_.size() > 0xffff || objects_.size() >= kConnectionIds) setUpError_ = "the level is too large";
    // Scene name and counts are folded into one number that Decode compares. If a single count
    // differs, say 8 bricks instead of 7, the result differs too.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : world.SceneName())
        h = Mix(h, static_cast<unsigned char>(c));
    for (std::size_t n : {objects_.size(), colliders_.size(), bricks_.size(), spikes_.size(), groups_.size(),
                          customCells_, board().field.size(), fieldColumns_})
        h = Mix(h, n);
    fingerprint_ = h;
}

BoardSnapshot::~BoardSnapshot() = default;

Board& BoardSnapshot::board() const {
    return world_.System<Board>();
}

// Only the board's own cells listen to its turns when a level is played
// alone; the level manager and the screens would be state outside it.
bool BoardSnapshot::PlayedAlone() const {
    // Compares numbers, not identities: with three active spike cells, three listeners pass and a
    // fourth fails. It relies on one listener per active cell, which RestoreCells sets up again.
    return board().onNewTurn.ListenerCount() == board().activeSpikeCells.size() &&
           board().onFirstMove.ListenerCount() == 0;
}

bool BoardSnapshot::StillPlayed() const {
    // Without a runner, ActiveBricksCount includes droppingBricks, so a board whose last brick is
    // still dropping counts as played. AtRest is what turns it away.
    if (run_) return run_->CurrentStatus(false) == LevelRunner::Status::Playing;
    // A lost brick freezes the board; the last one in its hole ends the level.
    return board().IsInitialized() && board().ActiveBricksCount() > 0;
}

bool BoardSnapshot::AtRest() const {
    if (run_) return run_->AtRest() && board().movingBricks.empty();
    // The live game's swipes still queued are dropped by a restore.
    return board().MovingBricksCount() == 0;
}

// Whether an object belongs to the level's board: under a root the board
// remembered, or a joint.
bool BoardSnapshot::InLevel(const GameObject& o) const {
    // The joint test is made on the topmost parent, so a collider deep inside a joint also counts
    // as part of the level.
    const GameObject* root = &o;
    while (root->Parent())
        root = root->Parent();
    return roots_.contains(root) || root->Get<Connection>();
}

// ---- Taking ------------------------------------------------------------------------------

bool BoardSnapshot::CheckSequences(std::string& error) const {
    // A running sequence cannot be turned into bytes. Each one found must therefore be startable
    // again, have no effect on the board's state or lie outside the board; otherwise the snapshot
    // is refused.
    for (const auto& [handle, owner] : world_.sequences().Running()) {
        // The controller's input sequence is an endless loop that keeps
        // nothing of its own: the one at hand serves any board.
        if (owner == game_) continue;
        // In the live game the screens, managers and coupons run their own;
        // a restore into the same world leaves them be.
        if (!run_ && owner && !InLevel(owner->gameObject())) continue;
        if (const auto* b = dynamic_cast<const Brick*>(owner)) {
            // These are the two sequences RestartSequences can start. A brick running some other
            // one would lose it on restore, so that is an error.
            if (brickIndex_.contains(b) && (handle == b->stretchSequence_ || handle == b->followSequence_))
                continue;
            error = "brick \"" + b->gameObject().name + "\" runs a sequence the snapshot cannot start again";
            return false;
        }
        // These only animate: the floor's flip waves, the tiles turning, the
        // tutorial's hand (it reads the board, never changes it; a screen's,
        // so known by the name its level template gives it).
        if (dynamic_cast<const FinishHole*>(owner) || dynamic_cast<const FloorCell*>(owner) ||
            (owner && BehaviourRegistry::TypeName(*owner) == "TutorialCanvas"))
            continue;
        error = "\"" + (owner ? owner->gameObject().name : std::string("?")) +
                "\" runs a sequence at rest that the snapshot does not know";
        return false;
    }
    return true;
}

std::uint32_t BoardSnapshot::ColliderId(const Collider* c,
                                        const std::vector<const GameObject*>& connections) const {
    // The level's own colliders have fixed numbers. Those of joints are found by their joint's
    // place in `connections`, which must be in the order of the saved records.
    if (auto it = colliderIndex_.find(c); it != colliderIndex_.end()) return it->second;
    const GameObject* owner = &c->gameObject();
    for (std::size_t k = 0; k < connections.size(); ++k) {
        if (owner != connections[k] && !owner->IsDescendantOf(connections[k])) continue;
        const std::vector<Collider*> own = connections[k]->GetAllInChildren<Collider>(true);
        const auto j = static_cast<std::uint32_t>(std::find(own.begin(), own.end(), c) - own.begin());
        if (j < kCollidersPerConnection)
            return kConnectionIds + static_cast<std::uint32_t>(k) * kCollidersPerConnection + j;
    }
    // Means no id was found; Take compares it with kLeftOut, which has the same value.
    return 0xffffffffu;
}

std::optional<std::string> BoardSnapshot::Take(std::string& error) const {
    // The comma first stores the reason in `error` and then returns the empty result, a form the
    // other refusals here and in Restore share.
    if (!setUpError_.empty()) return error = setUpError_, std::nullopt;
    if (!StillPlayed()) return error = "the level is no longer being played", std::nullopt;
    if (!AtRest()) return error = "bricks are still moving or swipes are waiting", std::nullopt;
    if (run_ && !PlayedAlone())
        return error = "something besides the spike cells listens to the turns", std::nullopt;
    if (!CheckSequences(error)) return std::nullopt;

    State s;
    // Without a runner the clock fields stay at zero, and a Restore without a runner does not read
    // them.
    if (run_) TakeClocks(s);

    TakeKept(board(), s.boardKept);
    s.allBricks = Indices(board().allBricks, brickIndex_);
    s.movingBricks = Indices(board().movingBricks, brickIndex_);
    s.slicingBricks = Indices(board().slicingBricks, brickIndex_);
    for (const auto& row : board().field)
        s.field.insert(s.field.end(), row.begin(), row.end());
    for (const auto& row : board().fieldStates)
        for (Brick::FieldCellState f : row)
            s.fieldStates.push_back(static_cast<std::uint8_t>(f));
    s.doorsState = board().doorsState;
    for (const Brick::CustomCellInfo& info : board().customCells) {
        s.buttonToProcess.push_back(info.stateToProcess);
        const CustomCell* cell = info.cell.get();
        // An entry whose cell object is gone is stored as not pressed.
        s.buttonPressed.push_back(cell && cell->isPressed);
    }

    // Rounds up to whole bytes: 10 objects need (10 + 7) / 8 = 2, and object 9 is bit 1 of the
    // second byte.
    s.active.assign((objects_.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const GameObject* o = objectRefs_[i].get();
        if (!o) return error = "an object of the level has been destroyed", std::nullopt;
        if (o->ActiveSelf()) s.active[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
        s.placements.push_back(LocalOf(*o));
    }

    s.bricksKept.reserve(bricks_.size() * brickKeptBytes_);
    for (Brick* b : bricks_) {
        TakeKept(*b, s.bricksKept);
        BrickRecord r;
        r.enabled = b->enabled();
        r.connected = Indices(b->connectedBricks, brickIndex_);
        // Holds the raw handle for the moment; RankSequences below replaces it with a rank.
        if (b->IsSequenceRunning(b->stretchSequence_)) r.stretchOrder = b->stretchSequence_;
        if (b->IsSequenceRunning(b->followSequence_)) r.followOrder = b->followSequence_;
        s.bricks.push_back(std::move(r));
    }
    RankSequences(s);

    std::vector<const GameObject*> connectionObjects;
    for (const Connection* c : Live(board().allConnections)) {
        const Brick* b1 = c->brick_1.get();
        const Brick* b2 = c->brick_2.get();
        // A joint whose brick is missing or that is marked as sliced is halfway through a cut, a
        // state the records have no way to express.
        if (!b1 || !b2 || !brickIndex_.contains(b1) || !brickIndex_.contains(b2) || c->sliced_)
            return error = "a connection is cut but not yet gone", std::nullopt;
        s.connections.push_back({brickIndex_.at(b1), brickIndex_.at(b2), LocalOf(c->gameObject())});
        // Grows in step with s.connections, so the index ColliderId finds here is also the
        // record's index.
        connectionObjects.push_back(&c->gameObject());
    }

    for (SpikeCell* cell : spikes_) {
        TakeKept(*cell, s.spikesKept);
        // Stored apart from the kept bytes because RestoreCells compares it with the present value
        // to decide whether the animator must be told.
        s.spikeOpen.push_back(cell->isOpen);
    }
    for (const SpikeCell* cell : Live(board().activeSpikeCells))
        if (auto it = spikeIndex_.find(cell); it != spikeIndex_.end()) s.activeSpikes.push_back(it->second);
    for (BlocksGroup* g : groups_)
        TakeKept(*g, s.groupsKept);

    const Physics::Memory memory = world_.physics().Remember();
    // The live game's colliders outside the board (a coupon) are left out:
    // a restore keeps theirs as they are then.
    constexpr std::uint32_t kLeftOut = 0xffffffffu;
    // Maps a place in the physics memory to its place in the snapshot. The two differ once a
    // collider is left out: if the second of three is dropped, the third moves from 2 to 1.
    std::vector<std::uint32_t> placeOf(memory.colliders.size(), kLeftOut);
    for (std::size_t i = 0; i < memory.colliders.size(); ++i) {
        const Physics::Memory::Place& p = memory.colliders[i];
        ColliderPlace place;
        place.id = ColliderId(p.collider, connectionObjects);
        // In the live game an unknown collider outside the level is passed over. One that belongs
        // to the level, or an unknown one under a runner, has no number to restore it by and makes
        // Take fail below.
        if (place.id == kLeftOut && !run_ && !InLevel(p.collider->gameObject())) continue;
        if (place.id == kLeftOut)
            return error = "a collider on \"" + p.collider->gameObject().name +
                           "\" came into the level after it started",
                   std::nullopt;
        placeOf[i] = static_cast<std::uint32_t>(s.colliders.size());
        Vec3 nowMin, nowMax;
        p.collider->WorldBounds(nowMin, nowMax);
        place.flags = p.hasLast ? 1 : 0;
        // A box equal to the present bounds is not stored, since RestoreContacts can work it out
        // again from the restored transforms.
        if (p.hasLast && (p.lastMin != nowMin || p.lastMax != nowMax)) {
            place.flags |= 2;
            place.lastMin = p.lastMin, place.lastMax = p.lastMax;
        }
        s.colliders.push_back(place);
    }
    // A contact is kept only if both colliders are in the snapshot.
    for (const auto& [a, b] : memory.touching)
        if (placeOf[a] != kLeftOut && placeOf[b] != kLeftOut) s.touching.push_back({placeOf[a], placeOf[b]});

    Writer w;
    std::uint32_t magic = kMagic, version = kVersion;
    std::uint64_t fingerprint = fingerprint_;
    // The header goes first so that Decode can turn away foreign bytes before it reads a State
    // whose layout it does not know.
    w(magic), w(version), w(fingerprint), w(s);
    return std::move(w.bytes);
}

// Handles differ from process to process and restart to restart; only
// their order counts, so the bytes keep ranks: 1 for the first started.
void BoardSnapshot::RankSequences(State& s) {
    // Gathers pointers so that the ranks can be written back in place. Handles 40 and 17 become 2
    // and 1, while 0 stays 0 and still means not running.
    std::vector<std::uint64_t*> orders;
    for (BrickRecord& b : s.bricks)
        for (std::uint64_t* o : {&b.stretchOrder, &b.followOrder})
            if (*o) orders.push_back(o);
    std::sort(orders.begin(), orders.end(),
              [](const std::uint64_t* a, const std::uint64_t* b) { return *a < *b; });
    for (std::size_t i = 0; i < orders.size(); ++i)
        *orders[i] = i + 1;
}

// ---- Restoring --------------------------------------------------------------------------

bool BoardSnapshot::Decode(std::string_view bytes, State& s, std::string& error) const {
    // The checks run from general to specific, so the message names the real reason: not a
    // snapshot, another version, another level, wrong length, then wrong contents.
    Reader r{bytes};
    std::uint32_t magic = 0, version = 0;
    std::uint64_t fingerprint = 0;
    r(magic), r(version), r(fingerprint);
    if (!r.ok || magic != kMagic) return error = "the bytes are not a board snapshot", false;
    if (version != kVersion) return error = "the snapshot is of another version", false;
    if (fingerprint != fingerprint_) return error = "the snapshot is of another level", false;
    r(s);
    if (!r.ok || r.at != bytes.size()) return error = "the snapshot is cut short or overlong", false;
    const std::size_t nb = bricks_.size();
    const auto bricksOk = [nb](const std::vector<std::uint16_t>& list) {
        return std::all_of(list.begin(), list.end(), [nb](std::uint16_t i) { return i < nb; });
    };
    // The restoring functions index and copy without looking at sizes, so lengths are settled
    // here: 3 bricks with 40 kept bytes each need exactly 120. The limit on connections keeps
    // their collider ids within 32 bits.
    bool ok = s.boardKept.size() == boardKeptBytes_ && s.bricksKept.size() == nb * brickKeptBytes_ &&
              s.spikesKept.size() == spikes_.size() * spikeKeptBytes_ &&
              s.groupsKept.size() == groups_.size() * groupKeptBytes_ && s.bricks.size() == nb &&
              bricksOk(s.allBricks) && bricksOk(s.movingBricks) && bricksOk(s.slicingBricks) &&
              s.field.size() == board().field.size() * fieldColumns_ &&
              s.fieldStates.size() == s.field.size() && s.buttonToProcess.size() == customCells_ &&
              s.buttonPressed.size() == customCells_ && s.active.size() == (objects_.size() + 7) / 8 &&
              s.placements.size() == objects_.size() && s.spikeOpen.size() == spikes_.size() &&
              s.connections.size() < (1u << 24);
    for (const BrickRecord& b : s.bricks)
        ok = ok && bricksOk(b.connected);
    for (const ConnectionRecord& c : s.connections)
        ok = ok && c.brick1 < nb && c.brick2 < nb && c.brick1 != c.brick2;
    for (std::uint16_t i : s.activeSpikes)
        ok = ok && i < spikes_.size();
    // An id names either a level collider or a connection of this snapshot. Whether that
    // connection has such a collider can be told only once it stands, so RestoreContacts checks
    // that.
    for (const ColliderPlace& p : s.colliders)
        ok = ok && (p.id < colliders_.size() ||
                    (p.id >= kConnectionIds &&
                     (p.id - kConnectionIds) / kCollidersPerConnection < s.connections.size()));
    for (const TouchingPair& p : s.touching)
        ok = ok && p.a < s.colliders.size() && p.b < s.colliders.size();
    if (!ok) return error = "the snapshot does not fit this level's board", false;
    return true;
}

bool BoardSnapshot::CheckAgainstWorld(std::string& error) const {
    // The restore works through the raw pointers in objects_, so one destroyed object is enough to
    // refuse.
    for (const auto& ref : objectRefs_)
        if (!ref.get()) return error = "an object of the level has been destroyed", false;
    return true;
}

bool BoardSnapshot::Restore(std::string_view bytes, std::string& error) {
    if (!setUpError_.empty()) return error = setUpError_, false;
    State s;
    if (!Decode(bytes, s, error) || !CheckAgainstWorld(error)) return false;
    // Running sequences go first, so that none of them acts on a half-restored board. From here on
    // the world is changing: a failure reported earlier leaves it untouched, one from
    // RestoreContacts does not.
    for (Brick* b : bricks_)
        b->StopAllSequences();
    if (run_) RemoveLooksSince();
    RestoreObjects(s);
    // Connections come before bricks, so that the saved lists and counters overwrite whatever
    // ConnectTo changes on the bricks or the board.
    RestoreConnections(s);
    RestoreBricks(s);
    RestoreCells(s);
    if (game_) game_->swipeQueue.clear();
    if (run_) RestoreClocks(s);
    // Has to follow RestoreBricks, which sets the sequence handles to 0.
    RestartSequences(s);
    // Comes late because the colliders' bounds depend on the restored transforms and the joints'
    // colliders must exist.
    if (!RestoreContacts(s, error)) return false;
    if (run_) run_->ForgetOutcome();
    return true;
}

// Objects made for looks since the level started (the sparks of a cut) go;
// connections are put right separately.
void BoardSnapshot::RemoveLooksSince() {
    World& world = world_;
    for (GameObject* root : world.Roots())
        if (!roots_.contains(root) && !root->IsKeptAcrossLoads() && !root->Get<Connection>())
            world.DestroyImmediate(*root);
}

void BoardSnapshot::RestoreObjects(const State& s) {
    // Activity is set for the whole list before the transforms, so the saved placement has the
    // last word over whatever SetActive sets off.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const bool active = (s.active[i / 8] >> (i % 8)) & 1;
        if (objects_[i]->ActiveSelf() != active) objects_[i]->SetActive(active);
    }
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (!(LocalOf(*objects_[i]) == s.placements[i])) SetLocal(*objects_[i], s.placements[i]);
}

void BoardSnapshot::RestoreConnections(const State& s) {
    World& world = world_;
    // Connections standing now that join the same two bricks are kept.
    std::vector<Connection*> kept(s.connections.size(), nullptr);
    for (Connection* c : Live(board().allConnections)) {
        const Brick* b1 = c->brick_1.get();
        const Brick* b2 = c->brick_2.get();
        // The size of the list stands for no match.
        std::size_t match = s.connections.size();
        if (b1 && b2 && brickIndex_.contains(b1) && brickIndex_.contains(b2) && !c->sliced_)
            for (std::size_t k = 0; k < s.connections.size(); ++k)
                if (!kept[k] && s.connections[k].brick1 == brickIndex_.at(b1) &&
                    s.connections[k].brick2 == brickIndex_.at(b2)) {
                    match = k;
                    break;
                }
        if (match < s.connections.size())
            kept[match] = c;
        else
            world.DestroyImmediate(c->gameObject());
    }
    for (std::size_t k = 0; k < s.connections.size(); ++k) {
        const ConnectionRecord& r = s.connections[k];
        Connection* c = kept[k];
        if (!c) c = &bricks_[r.brick1]->ConnectTo(*bricks_[r.brick2]);
        SetLocal(c->gameObject(), r.local);
        c->sliced_ = false;
        kept[k] = c;
    }
    // Made connections joined the list at its end; it is rebuilt in order.
    board().allConnections.clear();
    // The order matters beyond tidiness: RestoreContacts finds a joint's colliders by its position
    // in this list.
    for (Connection* c : kept)
        board().allConnections.emplace_back(c);
}

void BoardSnapshot::RestoreBricks(const State& s) {
    const auto refs = [this](const std::vector<std::uint16_t>& list) {
        Brick::BrickList out;
        out.reserve(list.size());
        for (std::uint16_t i : list)
            out.emplace_back(bricks_[i]);
        return out;
    };
    // One pointer runs through the bricks' bytes in the order of bricks_, as Take wrote them, so
    // no brick may be skipped in the loop.
    const std::uint8_t* kept = s.bricksKept.data();
    for (std::size_t i = 0; i < bricks_.size(); ++i) {
        Brick& b = *bricks_[i];
        const BrickRecord& r = s.bricks[i];
        // Done before the kept members are copied in, so whatever SetEnabled changes among them is
        // overwritten.
        if (b.enabled() != static_cast<bool>(r.enabled)) b.SetEnabled(r.enabled);
        RestoreKept(b, kept);
        b.connectedBricks = refs(r.connected);
        // The old handles belong to sequences that Restore has stopped; RestartSequences fills in
        // new ones where the record asks for it.
        b.stretchSequence_ = 0, b.followSequence_ = 0;
    }
    const std::uint8_t* boardKept = s.boardKept.data();
    // Written after the loop over the bricks, so the board's counters end at the saved values even
    // if enabling a brick touched them.
    RestoreKept(board(), boardKept);
    board().allBricks = refs(s.allBricks);
    board().movingBricks = refs(s.movingBricks);
    board().slicingBricks = refs(s.slicingBricks);
    std::size_t cell = 0;
    for (std::size_t y = 0; y < board().field.size(); ++y)
        for (std::size_t x = 0; x < fieldColumns_; ++x, ++cell) {
            board().field[y][x] = s.field[cell];
            board().fieldStates[y][x] = static_cast<Brick::FieldCellState>(s.fieldStates[cell]);
        }
    if (board().doorsState != static_cast<bool>(s.doorsState)) {
        // The grid's door edges came back with the cell flags; the doors' looks follow.
        board().doorsState = s.doorsState;
        // The animator's flag is the opposite of the board's: doorsState true sets isOpen to
        // false.
        for (GameObject* door : world_.FindWithTag("Door"))
            if (Animator* animator = door->GetInChildren<Animator>())
                animator->SetBool("isOpen", !board().doorsState);
    }
}

void BoardSnapshot::RestoreCells(const State& s) {
    for (std::size_t i = 0; i < customCells_; ++i) {
        Brick::CustomCellInfo& info = board().customCells[i];
        info.stateToProcess = s.buttonToProcess[i];
        CustomCell* cell = info.cell.get();
        // The animator is told only when the value differs, so a button already in the right
        // position does not get the call.
        if (cell && cell->isPressed != static_cast<bool>(s.buttonPressed[i])) {
            cell->isPressed = s.buttonPressed[i];
            if (Animator* a = cell->animator.get()) a->SetBool("state", cell->isPressed);
        }
    }
    const std::uint8_t* kept = s.spikesKept.data();
    for (std::size_t i = 0; i < spikes_.size(); ++i) {
        SpikeCell& cell = *spikes_[i];
        RestoreKept(cell, kept);
        if (cell.isOpen != static_cast<bool>(s.spikeOpen[i])) {
            cell.isOpen = s.spikeOpen[i];
            if (Animator* a = cell.animator.get()) a->SetBool("isOpen", cell.isOpen);
        }
        // Removed for all spike cells, active or not, before the active ones are added below. A
        // listener left in place would make its cell react twice to a turn.
        board().onNewTurn.RemoveListenersOf(&cell);
    }
    // The cells toggle in the order they joined; the listeners follow the list.
    board().activeSpikeCells.clear();
    for (std::uint16_t i : s.activeSpikes) {
        SpikeCell* cell = spikes_[i];
        board().activeSpikeCells.emplace_back(cell);
        // The second argument marks the cell as the listener's owner, which is what
        // RemoveListenersOf goes by at the next restore.
        board().onNewTurn.AddListener([cell] { cell->OnNewMove(); }, cell);
    }
    const std::uint8_t* groupsKept = s.groupsKept.data();
    for (BlocksGroup* g : groups_)
        RestoreKept(*g, groupsKept);
}

void BoardSnapshot::TakeClocks(State& s) const {
    Engine& engine = run_->engine();
    const Time& t = engine.time();
    s.gameTime = t.gameTime, s.realTime = t.realTime, s.fixedTime = t.fixedTime;
    // The accumulator comes from the engine and not from its Time, so it has to be saved and set
    // separately from the other clocks.
    s.accumulator = engine.PhysicsAccumulator(), s.frameCount = t.frameCount;
    s.deltaTime = t.deltaTime, s.unscaledDeltaTime = t.unscaledDeltaTime;
}

void BoardSnapshot::RestoreClocks(const State& s) {
    Engine& engine = run_->engine();
    Time& t = engine.time();
    t.gameTime = s.gameTime, t.realTime = s.realTime, t.fixedTime = s.fixedTime, t.frameCount = s.frameCount;
    t.deltaTime = s.deltaTime, t.unscaledDeltaTime = s.unscaledDeltaTime;
    engine.SetPhysicsAccumulator(s.accumulator);
}

// In the order they first started, so that they take turns as they did.
void BoardSnapshot::RestartSequences(const State& s) {
    struct Pending {
        std::uint64_t order;
        Brick* brick;
        bool stretch;
    };
    // One brick can add two entries, and their ranks need not be neighbours: with 1 and 3 on one
    // brick, rank 2 on another starts in between.
    std::vector<Pending> pending;
    for (std::size_t i = 0; i < bricks_.size(); ++i) {
        if (s.bricks[i].stretchOrder) pending.push_back({s.bricks[i].stretchOrder, bricks_[i], true});
        if (s.bricks[i].followOrder) pending.push_back({s.bricks[i].followOrder, bricks_[i], false});
    }
    std::sort(pending.begin(), pending.end(),
              [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (const Pending& p : pending) {
        Brick& b = *p.brick;
        if (p.stretch)
            b.stretchSequence_ = b.StartSequence(b.StretchOnCollide(true));
        else
            b.followSequence_ = b.StartSequence(b.StackFollowingCoroutine(true));
    }
}

// The live game's colliders that are not the board's keep where they were
// last seen and the contacts they have among themselves.
void BoardSnapshot::KeepCollidersOutsideTheBoard(Physics::Memory& memory) const {
    const Physics::Memory now = world_.physics().Remember();
    std::vector<std::uint32_t> placeOf(now.colliders.size(), 0xffffffffu);
    for (std::size_t i = 0; i < now.colliders.size(); ++i)
        if (!InLevel(now.colliders[i].collider->gameObject())) {
            // Outside colliders are added behind the snapshot's own, so the pairs already in
            // `memory` keep their indices. After 10 saved colliders, the first outside one gets
            // 10.
            placeOf[i] = static_cast<std::uint32_t>(memory.colliders.size());
            memory.colliders.push_back(now.colliders[i]);
        }
    // Contacts between an outside collider and one of the board's are not carried over, since they
    // belong to the board being replaced.
    for (const auto& [a, b] : now.touching)
        if (placeOf[a] != 0xffffffffu && placeOf[b] != 0xffffffffu)
            memory.touching.emplace_back(std::min(placeOf[a], placeOf[b]), std::max(placeOf[a], placeOf[b]));
}

bool BoardSnapshot::RestoreContacts(const State& s, std::string& error) {
    // Built with the same call and the same order of joints as in ColliderId, so that the numbers
    // in the ids point to the same colliders.
    std::vector<std::vector<Collider*>> ofConnection;
    for (Connection* c : Live(board().allConnections))
        ofConnection.push_back(c->gameObject().GetAllInChildren<Collider>(true));
    Physics::Memory memory;
    memory.colliders.reserve(s.colliders.size());
    for (const ColliderPlace& p : s.colliders) {
        const Collider* c = nullptr;
        if (p.id < colliders_.size()) {
            c = colliders_[p.id];
        } else {
            // Undoes the sum made in ColliderId: an offset of 35 gives connection 35 / 16 = 2 and
            // collider 35 % 16 = 3.
            const std::uint32_t k = (p.id - kConnectionIds) / kCollidersPerConnection;
            const std::uint32_t j = (p.id - kConnectionIds) % kCollidersPerConnection;
            if (k < ofConnection.size() && j < ofConnection[k].size()) c = ofConnection[k][j];
        }
        if (!c) return error = "a connection's collider named by the snapshot is missing", false;
        Physics::Memory::Place place{c, p.lastMin, p.lastMax, (p.flags & 1) != 0};
        // Without bit 1 the collider had not moved since it was last seen, so its bounds at the
        // restored place serve as the last box.
        if (!(p.flags & 2)) c->WorldBounds(place.lastMin, place.lastMax);
        memory.colliders.push_back(place);
    }
    for (const TouchingPair& p : s.touching)
        memory.touching.emplace_back(p.a, p.b);
    // Added after the snapshot's own pairs, and only for the live game; under a runner the saved
    // colliders are meant to be the whole set.
    if (!run_) KeepCollidersOutsideTheBoard(memory);
    if (!world_.physics().Restore(memory))
        return error = "the level's colliders do not add up to the snapshot's", false;
    return true;
}
