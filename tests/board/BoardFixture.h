#pragma once
// A headless engine (a world of its own, so a fresh board) with the board's templates, a level built from a
// BoardScene, and the steps a test takes on it: swipes, waiting for the
// board to come to rest, and a check that the grid agrees with the bricks.
#include "BoardScene.h"

#include "board/Board.h"
#include "board/Brick.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <vector>

class BoardFixture : public ::testing::Test {
  protected:
    BoardFixture();

    void Load(const BoardScene& scene);
    // The board brick registered at a grid cell, or null.
    Brick* BrickAt(Vec2i cell);
    std::vector<Brick*> Bricks();
    std::vector<Vec2i> BrickCells();
    // Queues a swipe the way the swipe detector would.
    void Swipe(Brick::Direction direction);
    // Runs frames until no swipe is queued and nothing travels or drops.
    void Settle(int maxFrames = 900);
    void RunPhysicsSteps(int steps);
    // Every inner cell holds 2 per brick standing on it plus 2 for a wall,
    // and no brick shares its cell.
    void ExpectGridMatchesBricks();
    // The board of the fixture's world.
    Board& board() { return engine.world().System<Board>(); }

    Engine engine{EngineOptions{.contentRoot = "", .seed = 3, .headlessFrameTime = 1.0f / 60.0f}};
    const BoardScene* scene_ = nullptr;
};
