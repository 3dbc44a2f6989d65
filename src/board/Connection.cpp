#include "board/Connection.h"

#include "board/Board.h"
#include "board/Brick.h"
#include "board/Saw.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

#include <algorithm>

void Connection::Initialize(Brick& b_1, Brick& b_2) {
    brick_1 = Ref<Brick>(&b_1);
    brick_2 = Ref<Brick>(&b_2);
    const Vec3 p1 = b_1.gameObject().Position();
    const Vec3 p2 = b_2.gameObject().Position();
    gameObject().SetPosition((p1 + p2) * 0.5f);
    gameObject().SetRotation(kmath::LookRotation(p1 - p2));
    b_1.connectedBricks.emplace_back(&b_2);
    b_2.connectedBricks.emplace_back(&b_1);
    world().System<Board>().allConnections.emplace_back(this);
}

void Connection::OnPhysicsStep() {
    Brick* b1 = brick_1.get();
    Brick* b2 = brick_2.get();
    if (!b1 || !b2) return;
    gameObject().SetPosition((b1->gameObject().Position() + b2->gameObject().Position()) * 0.5f);
}

void Connection::OnTriggerContact(Collider& other) {
    if (!other.gameObject().CompareTag("Saw") || sliced_) return;
    Slice();
    if (Saw* saw = other.gameObject().GetInParent<Saw>()) saw->OnSlice(other.gameObject().Position());
}

void Connection::Slice() {
    // A connection still waiting for the end of the frame may meet a second
    // blade or be swept up by a cut-all; it is cut once.
    if (sliced_) return;
    sliced_ = true;
    Brick* b1 = brick_1.get();
    Brick* b2 = brick_2.get();
    if (b1 && b2) {
        // The slowdown goes out while the two are still one figure, so both
        // sides of the cut crawl.
        b1->OnCut();
        Disconnect(*b1, *b2);
        // The freed pieces carry on with the move under way. Before the
        // player's first move there is none: a join lying across a saw when
        // the level starts is cut where it stands.
        Board& board = world().System<Board>();
        if (board.MovesCount() > 0 || board.MovingBricksCount() > 0)
            board.MoveBricks(Brick::Direction::None, true);
        const Vec3 between = b2->gameObject().Position() - b1->gameObject().Position();
        if (glm::length(between) > 0.0f) {
            b1->CutAt(glm::normalize(between));
            b2->CutAt(-glm::normalize(between));
        }
    }
    world().Destroy(gameObject());
}

void Connection::Disconnect(Brick& a, Brick& b) {
    std::erase_if(a.connectedBricks, [&](const Ref<Brick>& r) { return r.get() == &b || !r; });
    std::erase_if(b.connectedBricks, [&](const Ref<Brick>& r) { return r.get() == &a || !r; });
}

int Connection::ActiveConnectionsCount(const World& world) {
    return static_cast<int>(world.System<Board>().allConnections.size());
}

void Connection::SliceAll(World& world) {
    std::vector<Connection*> all;
    for (const auto& ref : world.System<Board>().allConnections)
        if (Connection* c = ref.get()) all.push_back(c);
    for (Connection* c : all)
        c->Slice();
}

void Connection::SetMeshVisible(World& world, bool state) {
    for (const auto& ref : world.System<Board>().allConnections)
        if (Connection* c = ref.get())
            if (GameObject* mesh = c->meshObject.get()) mesh->SetActive(state);
}

void Connection::Fields(FieldVisitor& v) {
    v.Field("meshObject", meshObject);
}

void Connection::OnDestroy() {
    std::erase_if(world().System<Board>().allConnections,
                  [&](const Ref<Connection>& r) { return r.get() == this || !r; });
}
