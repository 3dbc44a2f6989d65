#pragma once
// A level being made: the same content as a level file, held as editable
// character grids, plus what the pack keeps beside the board (the name a
// player sees, the proved optimum and one shortest solution). It writes the
// level file format with one row per line so packs read well in a diff.
#include "board/LevelFile.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

class LevelDraft {
  public:
    struct Edge {
        bool door = false;
        int x = 0, y = 0;
        char side = 'E';
        bool big = false;
    };

    LevelDraft() = default;
    LevelDraft(int width, int height);

    // Reads a level file's JSON; the board is checked by LevelFile, this
    // only keeps what it finds. False with a reason when it is no level.
    static std::optional<LevelDraft> FromJson(const nlohmann::json& json, std::string& error);
    static std::optional<LevelDraft> Load(const std::string& path, std::string& error);

    std::string ToFileText() const;
    // The board alone, as LevelFile reads it (no pack extras).
    nlohmann::ordered_json BoardJson() const;
    // The board checked by the game's own reader; nothing when it is refused.
    std::optional<LevelFile> Check(std::string& error) const;
    // A picture for the terminal: bricks over floor, saws as | and -, doors as : and =.
    std::string Drawing() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inner(int x, int y) const { return x >= 1 && y >= 1 && x <= width_ && y <= height_; }
    char FloorAt(int x, int y) const { return floor_[Row(y)][static_cast<std::size_t>(x - 1)]; }
    char BrickAt(int x, int y) const { return bricks_[Row(y)][static_cast<std::size_t>(x - 1)]; }
    void SetFloor(int x, int y, char c) { floor_[Row(y)][static_cast<std::size_t>(x - 1)] = c; }
    void SetBrick(int x, int y, char c) { bricks_[Row(y)][static_cast<std::size_t>(x - 1)] = c; }
    const std::vector<std::string>& FloorRows() const { return floor_; }
    const std::vector<std::string>& BrickRows() const { return bricks_; }
    void SetRows(std::vector<std::string> floor, std::vector<std::string> bricks);

    std::vector<Edge>& Edges() { return edges_; }
    const std::vector<Edge>& Edges() const { return edges_; }
    bool HasEdge(int x, int y, char side) const;
    std::map<int, std::vector<std::string>>& Groups() { return groups_; }
    const std::map<int, std::vector<std::string>>& Groups() const { return groups_; }

    std::string scene;
    std::string name;
    bool animateAppearance = false;
    std::optional<int> optimum;
    std::string solution;
    // What levelgen measured of the level's depth with the real board (see LevelJudge).
    nlohmann::ordered_json measures;
    // The tutorial hand's gestures, kept as the level gives them.
    nlohmann::ordered_json tutorial;

  private:
    std::size_t Row(int y) const { return static_cast<std::size_t>(height_ - y); }
    bool EdgeIsDoor(int x, int y, char side) const;

    int width_ = 0, height_ = 0;
    std::vector<std::string> floor_, bricks_;
    std::vector<Edge> edges_;
    std::map<int, std::vector<std::string>> groups_;
};
