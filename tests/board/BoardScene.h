#pragma once
// A tiny level written as two character maps (north row first), built into
// an in-memory scene with the templates a real level uses: bricks with
// their colliders, mesh and trail, connections, walls, saws, doors, holes,
// spikes, keys, buttons and floor tiles.
//
// floor:  '.' floor, '#' wall, 'H' hole, '^' raised spikes, '_' lowered
//         spikes, 'K' key, 'A' 'V' '<' '>' buttons pushing up, down, left,
//         right, 'g' a button of group 1, 'G' a button of group 2.
// bricks: '.' none, 'B' an ordinary brick, '1'..'9' a brick of that group.
#include "platform/content/ContentLibrary.h"
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

class BoardScene {
  public:
    BoardScene(std::vector<std::string> floor, std::vector<std::string> bricks = {});

    // A saw or door on side 'N', 'E', 'S' or 'W' of a grid cell.
    BoardScene& Saw(Vec2i cell, char side);
    BoardScene& Door(Vec2i cell, char side);
    BoardScene& Sequence(int group, std::vector<std::string> directions);
    BoardScene& Animated();
    BoardScene& WithFloorTiles();
    // The play controller after every other object, so that their start
    // steps run before the board is built.
    BoardScene& ControllerLast();
    // Extra root objects, as scene JSON.
    BoardScene& With(nlohmann::json object);

    int Width() const { return static_cast<int>(floor_.front().size()); }
    int Height() const { return static_cast<int>(floor_.size()); }
    bool IsWall(Vec2i cell) const { return FloorAt(cell.x, cell.y) == '#'; }
    // World centre of a grid cell of this board (border included in the grid).
    Vec3 CellCenter(Vec2i cell) const;
    nlohmann::json ToJson() const;

    static void AddTemplates(ContentLibrary& content);

  private:
    struct Edge {
        Vec2i cell;
        char side;
        bool door;
    };
    char FloorAt(int x, int y) const;
    char BrickAt(int x, int y) const;
    nlohmann::json EdgeObject(const Edge& edge) const;
    nlohmann::json FloorObject(char c, Vec2i cell) const;

    std::vector<std::string> floor_;
    std::vector<std::string> bricks_;
    std::vector<Edge> edges_;
    std::map<int, std::vector<std::string>> sequences_;
    std::vector<nlohmann::json> extra_;
    bool animated_ = false;
    bool floorTiles_ = false;
    bool controllerLast_ = false;
};
