// One physics step of a busy board: 200 static colliders (walls, floor tiles,
// bricks) on a 15 x 15 area and 50 moving triggers (connections sliding with
// their bricks). The goal is a step well under 0.1 ms.
#include "BenchContent.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kBoardSize = 15;
constexpr int kStatics = 200;
constexpr int kMovers = 50;

class ContactCounter : public Behaviour {
  public:
    std::int64_t contacts = 0;
    void OnTriggerContact(Collider&) override { ++contacts; }
};

// A small fixed sequence, so every run places the same board.
struct Lcg {
    std::uint32_t state = 12345;
    float Next01() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

struct Board {
    Time time;
    ContentLibrary content{""};
    World world{time, content};
    std::vector<GameObject*> movers;
    std::vector<float> speeds;
    std::vector<ContactCounter*> counters;

    Board() {
        Lcg rng;
        const float half = kBoardSize / 2.0f;
        // Statics under one level root, as a loaded scene has them.
        GameObject& level = world.CreateObject("Level");
        for (int i = 0; i < kStatics; ++i) {
            const int cell = i % (kBoardSize * kBoardSize);
            GameObject& obj = world.CreateObject("static", &level);
            obj.localPosition = Vec3(cell % kBoardSize - half + 0.5f, 0, cell / kBoardSize - half + 0.5f);
            obj.layer = Physics::LayerIndex(i % 3 == 0 ? "Walls" : "Floor Cells");
            obj.Add<BoxCollider>().size = i % 3 == 0 ? Vec3(1) : Vec3(1, 0.1f, 1);
        }
        for (int i = 0; i < kMovers; ++i) {
            GameObject& obj = world.CreateObject("mover");
            const float x = rng.Next01() * kBoardSize - half;
            obj.localPosition = Vec3(x, 0.5f, rng.Next01() * kBoardSize - half);
            obj.layer = Physics::LayerIndex("Connections");
            BoxCollider& box = obj.Add<BoxCollider>();
            box.size = Vec3(0.3f, 0.3f, 0.6f);
            box.isTrigger = true;
            counters.push_back(&obj.Add<ContactCounter>());
            movers.push_back(&obj);
            speeds.push_back(0.05f + 0.1f * rng.Next01());
        }
    }

    // Each mover slides along x and turns back at the border.
    void MoveTriggers() {
        const float half = kBoardSize / 2.0f;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            Vec3 p = movers[i]->localPosition;
            p.x += speeds[i];
            if (p.x > half || p.x < -half) speeds[i] = -speeds[i];
            movers[i]->localPosition = p;
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Board board;
    Physics& physics = board.world.physics();
    for (auto _ : state) {
        board.MoveTriggers();
        physics.DetectTriggerContacts();
    }
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
    std::int64_t contacts = 0;
    for (const ContactCounter* c : board.counters)
        contacts += c->contacts;
    state.counters["began/step"] =
        benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// Reading the board at level start: one wall check per cell.
void BM_WallCheckPerCell(benchmark::State& state) {
    Board board;
    Physics& physics = board.world.physics();
    const LayerMask walls = Physics::Mask({"Walls"});
    const float half = kBoardSize / 2.0f;
    for (auto _ : state) {
        int blocked = 0;
        for (int y = 0; y < kBoardSize; ++y)
            for (int x = 0; x < kBoardSize; ++x)
                blocked += physics.CheckSphere(Vec3(x - half + 0.5f, 0, y - half + 0.5f), 0.1f, walls);
        benchmark::DoNotOptimize(blocked);
    }
}
BENCHMARK(BM_WallCheckPerCell)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
