#pragma once
// A quick stand-in for the board rules, played on plain integers instead of
// scene objects, so the generator can search thousands of candidate boards
// in the time the real game plays one. It follows the game's own move
// passes step for step (front-first order, roll-back of barred figures,
// collision repair), drops figures standing wholly on holes, toggles spikes
// on counted moves, and replays what travel does: saws cut the joins that
// slide past them, a brick passing over the key opens the doors, and bricks
// coming to rest press buttons. Timing inside one move is simplified, which
// is why every level it likes is proved again by the real solver.
#include "board/LevelFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class GridModel {
  public:
    enum class Outcome { Playing, Won, Failed, Stuck };

    struct ModelBrick {
        std::int8_t x = 0, y = 0;
        std::int8_t group = 0;
        std::uint8_t links = 0; // joined neighbour on side bit 0 N, 1 E, 2 S, 3 W
    };

    struct State {
        std::vector<ModelBrick> bricks; // in the board's brick order; only bricks still on the board
        std::uint64_t spikesDisabled = 0;
        std::uint64_t pressed = 0;
        std::array<std::uint8_t, 10> groupSteps{};
        bool spikeParity = false;
        bool doorsClosed = true;
    };

    struct Step {
        State state;
        bool counted = false;
        Outcome outcome = Outcome::Playing;
    };

    explicit GridModel(const LevelFile& level);

    State Start() const { return start_; }
    // One swipe (0 Up, 1 Right, 2 Down, 3 Left) from a resting board to the next resting board.
    Step Swipe(const State& state, int direction) const;
    // Equal for boards the real solver would also call equal.
    std::string Key(const State& state) const;

    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    friend class ModelMove;

    struct Saw {
        int x2 = 0, y2 = 0; // twice the position, so cell sides are whole numbers
    };
    struct Button {
        int cell = 0;
        int push = -1; // a direction button's direction, or -1
        int group = 0; // a group button's group
    };

    int Cell(int x, int y) const { return y * (width_ + 2) + x; }
    void ReadTiles(const LevelFile& level);
    void ReadEdges(const LevelFile& level);
    void ReadBricks(const LevelFile& level);
    void LinkNeighbours();

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> wall_, hole_;
    std::vector<int> spikeIndex_; // per cell: index into spikeRaised_, or -1
    std::vector<bool> spikeRaised_;
    std::vector<int> spikeCells_;
    std::vector<std::uint8_t> sawFlags_, doorFlags_;
    std::vector<Saw> saws_;
    int keyCell_ = -1;
    std::vector<Button> buttons_;
    std::array<std::vector<int>, 10> sequences_;
    std::vector<int> groupIds_;
    State start_;
};
