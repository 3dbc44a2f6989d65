#pragma once
// A level in its compact board format (content/levels/*.json): the size of
// the inner board, one character per cell for the floor and for the bricks,
// saws and doors on cell sides, and the direction sequences of the brick
// groups. Reading checks everything the level scene builder relies on, so a
// level that reads without errors always builds. Coordinates are the board
// grid's: x = 1 … width from west to east, y = 1 … height from south to north.
#include "board/Brick.h"
#include "platform/core/ContentError.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class LevelFile {
  public:
    static constexpr int kMaxSide = 15;

    enum class TileKind { Floor, Wall, Hole, Spike, Key, DirectionButton, GroupButton };

    // One floor character.
    struct Tile {
        TileKind kind = TileKind::Floor;
        bool spikeRaised = false;                       // Spike: raised at level start
        Brick::Direction push = Brick::Direction::None; // DirectionButton
        int group = 0;                                  // GroupButton
    };

    enum class EdgeKind { Saw, Door };
    enum class Side { East, North };

    // A saw or door on the east or north side of inner cell (x, y).
    struct Edge {
        EdgeKind kind = EdgeKind::Saw;
        Vec2i cell{0};
        Side side = Side::East;
        bool big = false;
        Vec2i OtherCell() const { return side == Side::East ? cell + Vec2i(1, 0) : cell + Vec2i(0, 1); }
    };

    static constexpr int kNoBrick = -1;

    // Reads a level file; on any problem returns nothing and appends every
    // problem found, each naming `file`.
    static std::optional<LevelFile> Load(const std::filesystem::path& path, ContentErrors& errors);
    static std::optional<LevelFile> Parse(const std::string& text, const std::string& file,
                                          ContentErrors& errors);
    static std::optional<LevelFile> FromJson(const nlohmann::json& json, const std::string& file,
                                             ContentErrors& errors);

    const std::string& File() const { return file_; }
    const std::string& SceneName() const { return scene_; }
    Vec2i Size() const { return size_; }
    int Width() const { return size_.x; }
    int Height() const { return size_.y; }
    bool AnimateAppearance() const { return animateAppearance_; }
    // Notes a level pack keeps with a level; empty or -1 when absent.
    const std::string& Name() const { return name_; }
    int Optimum() const { return optimum_; }
    const std::string& Solution() const { return solution_; }
    bool IsInner(Vec2i cell) const;
    // The tutorial hand's gestures (empty: no hand) and their optional anchors.
    const std::vector<Vec2>& TutorialDirections() const { return tutorialDirections_; }
    const std::vector<Vec2>& TutorialAnchors() const { return tutorialAnchors_; }

    const Tile& TileAt(Vec2i cell) const;
    // The group of the brick on that cell (0 for an ordinary brick), or kNoBrick.
    int BrickAt(Vec2i cell) const;
    const std::vector<Edge>& Edges() const { return edges_; }
    // The group's sequence from "groups", or the default one-entry list `Up`.
    std::vector<Brick::Direction> Sequence(int group) const;
    // Every group ID that has at least one brick, ascending.
    std::vector<int> BrickGroups() const;

  private:
    struct Group {
        int id = 0;
        std::vector<Brick::Direction> sequence;
    };
    class Reader;
    std::size_t Index(Vec2i cell) const;

    std::string file_;
    std::string scene_;
    Vec2i size_{0};
    std::vector<Tile> tiles_; // row-major from (1, 1)
    std::vector<int> bricks_; // the same layout
    std::vector<Edge> edges_;
    std::vector<Group> groups_;
    bool animateAppearance_ = false;
    std::string name_;
    int optimum_ = -1;
    std::string solution_;
    std::vector<Vec2> tutorialDirections_;
    std::vector<Vec2> tutorialAnchors_;
};
