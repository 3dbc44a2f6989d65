#pragma once
// What the board of a world's level looks like, read from its Board and the
// level's behaviours: where each brick is and whether it is
// still on the board, which bricks are joined, which spikes stand raised,
// whether the doors are closed, how far each group has gone through its
// sequence and which buttons are held down. The simulator prints it; the
// solver compares boards by it.
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class World;

class BoardState {
  public:
    enum class BrickState { Board, Dropped, Dead };

    struct BrickEntry {
        Vec2i cell{0};
        int group = 0;
        BrickState state = BrickState::Board;
    };

    // Every brick of the scene (sorted by y, then x), every joined pair of
    // bricks still on the board (smaller (y, x) cell first), and the rest.
    std::vector<BrickEntry> bricks;
    std::vector<std::pair<Vec2i, Vec2i>> connections;
    std::vector<Vec2i> raisedSpikes;
    std::vector<Vec2i> activeSpikes; // cells that still toggle
    bool doorsClosed = false;
    std::vector<int> groupSteps; // per group, in groupID order: Moves modulo the sequence length
    std::vector<Vec2i> pressedButtons;

    static BoardState Read(const World& world);

    // The fields the simulator prints (everything but the solver's extras).
    void WriteJson(nlohmann::ordered_json& out) const;
    // Equal for two boards exactly when every brick still on the board, the
    // joins, spikes, doors, group steps and buttons agree; bricks that have
    // left the board do not count.
    std::string Key() const;

    // The bricks still on the board, the joins, the spikes and the doors of
    // a Key (group steps and buttons are left out: the key does not say how
    // many groups there are). Bricks that have left the board are not in it.
    static BoardState FromKey(const std::string& key);

    static const char* StateName(BrickState state);
};
