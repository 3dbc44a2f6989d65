#pragma once
// What a level file can place on a floor cell, one row per element: its
// character in "floor", what the level reader makes of that character, the
// template the scene builder instantiates there and the fields it sets on it.
// The level reader, the scene builder and the level generator all read this
// table, so a new floor element is one row here (and its behaviour and template).
#include "board/LevelFile.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>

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
};
