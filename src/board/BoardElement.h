#pragma once
// What a level file can place on the board, one row per element: on a floor
// cell its character in "floor", what the level reader makes of that
// character, the template the scene builder instantiates there and the fields
// it sets on it; on a cell side (a saw or a door) its "kind" in "edges"; as a
// brick its character in "bricks". The level reader, the scene builder and the
// level generator all read these tables, so a new element is one row here (and
// its behaviour and template).
#include "board/LevelFile.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <string_view>

struct BoardElement {
    char glyph = '.';
    LevelFile::Tile tile;
    // The template put on the cell; none for plain floor, and none for walls,
    // which the builder lays with the border's.
    const char* templateName = nullptr;
    // Sets what the tile carries on the instance (fields, a turn); may be null.
    void (*dress)(const LevelFile::Tile& tile, nlohmann::json& instance) = nullptr;

    // Every floor element, in the order the level format documents them.
    static std::span<const BoardElement> FloorElements();
    // The element a floor character stands for, if any.
    static const BoardElement* ForGlyph(char glyph);
    // The element a tile was read from.
    static const BoardElement& ForTile(const LevelFile::Tile& tile);
    // The character of the first element of that kind (for the generator,
    // which places elements by kind).
    static char GlyphOf(LevelFile::TileKind kind);
    // The characters a level may use, as the reader's error message lists them.
    static std::string GlyphList();

    // A saw or door on a cell side: one row per kind and model a level's "edges" may name.
    struct EdgeRow {
        const char* kind = ""; // "kind" in the level file
        bool big = false;      // "big": the larger model
        LevelFile::EdgeKind edgeKind = LevelFile::EdgeKind::Saw;
        const char* templateName = "";
        const char* objectName = ""; // the scene object's name, before its cell and side
    };
    static std::span<const EdgeRow> EdgeElements();
    // The row of a "kind" and "big", if there is one.
    static const EdgeRow* ForEdgeKind(std::string_view kind, bool big);
    // The first row of a "kind", whatever its model.
    static const EdgeRow* ForEdgeKind(std::string_view kind);
    static const EdgeRow& ForEdge(const LevelFile::Edge& edge);
    // The kinds as the reader's error message lists them: "saw" or "door".
    static std::string EdgeKindList();

    // A brick of "bricks": an ordinary one or one of a group, which starts in that group.
    struct BrickRow {
        char glyph = 'B';
        int group = 0; // 0: an ordinary brick
        const char* templateName = "";
    };
    static std::span<const BrickRow> BrickElements();
    static const BrickRow* ForBrickGlyph(char glyph);
    // The row of a group's bricks (0: the ordinary brick's).
    static const BrickRow& ForBrickGroup(int group);
};
