// Every member of the board and its behaviours is named by its class's
// RuleState, so that rule state added later cannot miss the board snapshot
// unnoticed. Each class is built twice, over memory filled with two
// different patterns: the bytes its constructors set come out the same both
// times, padding does not. A set byte that no listed member covers is a
// member the list leaves out.
#include "board/BlocksGroup.h"
#include "board/Board.h"
#include "board/Brick.h"
#include "board/BrickCutGame.h"
#include "board/ButtonCellMoveGameBricks.h"
#include "board/ButtonCellMoveGroup.h"
#include "board/Connection.h"
#include "board/CustomCell.h"
#include "board/DoorKey.h"
#include "board/FinishHole.h"
#include "board/Floor.h"
#include "board/Saw.h"
#include "board/SpikeCell.h"
#include "board/SwipeDirection.h"
#include "board/SwipeHold.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Where a member lies in its object.
struct Span {
    std::size_t at = 0, size = 0, align = 1;
};

// Records each member a RuleState names, whatever it calls it.
struct Coverage {
    const unsigned char* base;
    std::vector<Span>& spans;
    template <class T> void Mark(T& member) {
        const auto* p = reinterpret_cast<const unsigned char*>(&member);
        spans.push_back({static_cast<std::size_t>(p - base), sizeof member, alignof(T)});
    }
    template <class T> void Kept(T& m) { Mark(m); }
    template <class T> void KeptBySnapshot(T& m) { Mark(m); }
    template <class T> void Content(T& m) { Mark(m); }
    template <class T> void Unkept(T& m) { Mark(m); }
};

template <class T> struct alignas(T) Memory { unsigned char bytes[sizeof(T)]; };

// The bytes a constructor sets: alike over two different fills. `value`
// gets what they were set to.
template <class T, class Make>
std::vector<bool> SetBytes(Make make, std::vector<unsigned char>* value = nullptr) {
    auto a = std::make_unique<Memory<T>>(), b = std::make_unique<Memory<T>>();
    std::memset(a->bytes, 0xa5, sizeof(T));
    std::memset(b->bytes, 0x5a, sizeof(T));
    T* ta = make(a->bytes);
    T* tb = make(b->bytes);
    std::vector<bool> set(sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i)
        set[i] = a->bytes[i] == b->bytes[i];
    if (value) value->assign(a->bytes, a->bytes + sizeof(T));
    ta->~T();
    tb->~T();
    return set;
}

std::size_t RoundUp(std::size_t n, std::size_t align) {
    return (n + align - 1) / align * align;
}

// The byte offsets a constructor sets that no named member covers. A gap
// the layout leaves for alignment may be written too (the compiler merges
// the stores of neighbouring members), so it counts only when it holds
// something other than zeros, as a member with a value of its own would.
// What the layout says of a class: the bytes set that no named member
// covers, and how many bytes it leaves between the named ones for alignment.
struct Layout {
    std::vector<std::size_t> unnamed;
    std::size_t padding = 0;
};

template <class T, class Make> Layout Unnamed(Make make, std::vector<Span> spans) {
    std::vector<unsigned char> value;
    const std::vector<bool> set = SetBytes<T>(make, &value);
    auto m = std::make_unique<Memory<T>>();
    T* t = make(m->bytes);
    Coverage coverage{m->bytes, spans};
    t->RuleState(coverage);
    t->~T();
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.at < b.at; });
    spans.push_back({sizeof(T), 0, alignof(T)}); // the object's end
    Layout out;
    std::size_t end = 0;
    for (const Span& next : spans) {
        if (next.at > end) {
            const bool padding = next.at == RoundUp(end, next.align);
            bool nonzero = false;
            for (std::size_t i = end; i < next.at; ++i)
                nonzero = nonzero || (set[i] && value[i] != 0);
            for (std::size_t i = end; i < next.at; ++i)
                if (set[i] && (!padding || nonzero)) out.unnamed.push_back(i);
            if (padding && !nonzero) out.padding += next.at - end;
        }
        end = std::max(end, next.at + next.size);
    }
    return out;
}

// What Behaviour itself sets, which every behaviour shares and no RuleState lists.
struct Bare : Behaviour {};

template <class T> Layout UnnamedInBehaviour() {
    const std::vector<bool> base = SetBytes<Bare>([](unsigned char* at) { return new (at) Bare; });
    std::size_t baseEnd = 0;
    for (std::size_t i = 0; i < base.size(); ++i)
        if (base[i]) baseEnd = i + 1;
    return Unnamed<T>([](unsigned char* at) { return new (at) T; }, {Span{0, baseEnd, 1}});
}

// The gaps are those of a 64-bit build's layout.
constexpr bool kPaddingKnown = sizeof(void*) == 8;
constexpr const char* kPaddingChanged =
    ": its members left other gaps than before; a member added in one must be named in its RuleState, "
    "then this figure is the new one";

std::string Offsets(const std::vector<std::size_t>& offsets) {
    std::string out;
    for (std::size_t i : offsets)
        out += (out.empty() ? "" : ", ") + std::to_string(i);
    return out;
}

template <class T, class M> std::size_t OffsetOf(const T& object, const M& member) {
    return static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&member) -
                                    reinterpret_cast<const unsigned char*>(&object));
}

// Behaviours that gained members their lists forgot: a list, and a flag
// that lands where the layout had room to spare.
struct ForgotAList : Behaviour {
    bool counted = false;
    std::vector<int> moves;
    int steps = 3;
    template <class V> void RuleState(V& v) { v.Kept(counted), v.Kept(steps); }
};

struct ForgotAFlag : Behaviour {
    int steps = 0;
    bool lit = true;
    template <class V> void RuleState(V& v) { v.Kept(steps); }
};

} // namespace

TEST(RuleStateTest, EveryBoardBehaviourNamesEachOfItsMembers) {
    // `padding`: the bytes each leaves between its named members on a 64-bit
    // build. A member of zeros that lands in such a gap sets nothing a fill
    // can tell from padding; the gap shrinking is what shows it.
    const struct {
        const char* name;
        Layout layout;
        std::size_t padding;
    } cases[] = {
        {"Brick", UnnamedInBehaviour<Brick>(), 12},
        {"Connection", UnnamedInBehaviour<Connection>(), 9},
        {"SpikeCell", UnnamedInBehaviour<SpikeCell>(), 8},
        {"CustomCell", UnnamedInBehaviour<CustomCell>(), 1},
        {"ButtonCellMoveGameBricks", UnnamedInBehaviour<ButtonCellMoveGameBricks>(), 5},
        {"ButtonCellMoveGroup", UnnamedInBehaviour<ButtonCellMoveGroup>(), 5},
        {"BlocksGroup", UnnamedInBehaviour<BlocksGroup>(), 6},
        {"DoorKey", UnnamedInBehaviour<DoorKey>(), 2},
        {"FinishHole", UnnamedInBehaviour<FinishHole>(), 6},
        {"Saw", UnnamedInBehaviour<Saw>(), 9},
        {"BrickCutGame", UnnamedInBehaviour<BrickCutGame>(), 5},
        {"Floor", UnnamedInBehaviour<Floor>(), 2},
        {"SwipeDirection", UnnamedInBehaviour<SwipeDirection>(), 9},
        {"SwipeHold", UnnamedInBehaviour<SwipeHold>(), 2},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.layout.unnamed.empty())
            << c.name << " sets bytes at offsets " << Offsets(c.layout.unnamed)
            << " that its RuleState does not name";
        if constexpr (kPaddingKnown) {
            EXPECT_EQ(c.layout.padding, c.padding) << c.name << kPaddingChanged;
        }
    }
}

TEST(RuleStateTest, TheBoardNamesEachOfItsMembers) {
    Engine engine;
    World& world = engine.world();
    // Its world is a reference, which has no address to name: it is the
    // pointer-sized run of bytes that holds the world's address.
    const World* address = &world;
    Board board(world);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&board);
    std::size_t worldAt = sizeof(Board);
    for (std::size_t i = 0; i + sizeof address <= sizeof(Board); i += alignof(const World*))
        if (std::memcmp(bytes + i, &address, sizeof address) == 0) worldAt = i;
    ASSERT_LT(worldAt, sizeof(Board));
    const Layout layout = Unnamed<Board>(
        [&world](unsigned char* at) { return new (at) Board(world); },
        {Span{0, sizeof(WorldSystem), 1}, Span{worldAt, sizeof address, alignof(const World*)}});
    EXPECT_TRUE(layout.unnamed.empty())
        << "Board sets bytes at offsets " << Offsets(layout.unnamed) << " that its RuleState does not name";
    if constexpr (kPaddingKnown) {
        EXPECT_EQ(layout.padding, 10u) << "Board" << kPaddingChanged;
    }
}

// The check itself finds a member left out, and only that one.
TEST(RuleStateTest, AMemberLeftOutOfTheListIsFound) {
    const ForgotAList list;
    std::vector<std::size_t> moves;
    for (std::size_t i = 0; i < sizeof list.moves; ++i)
        moves.push_back(OffsetOf(list, list.moves) + i);
    EXPECT_EQ(UnnamedInBehaviour<ForgotAList>().unnamed, moves);
    const ForgotAFlag flag;
    EXPECT_EQ(UnnamedInBehaviour<ForgotAFlag>().unnamed, std::vector<std::size_t>{OffsetOf(flag, flag.lit)});
}
