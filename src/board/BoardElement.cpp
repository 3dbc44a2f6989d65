/*
 * Holds three constant tables, for floor tiles, cell edges and bricks, and the lookups that search
 * them from the top and return the first match. A lookup by text from a level returns null when no
 * row fits, so the caller can report it, while a lookup by an already parsed value falls back to
 * the table's first row. The dress functions write a tile's own settings into the JSON of the
 * scene instance. Row order therefore matters in two ways: it settles ties and it picks the
 * fallback.
 */
#include "board/BoardElement.h"

#include "platform/core/EnumNames.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

using nlohmann::json;

namespace {

using Kind = LevelFile::TileKind;
using Tile = LevelFile::Tile;
using Direction = Brick::Direction;

// '^' carries spikeRaised true and so starts with isOpen true; '_' shares the template and starts
// with false.
void DressSpike(const Tile& tile, json& instance) {
    instance["fields"]["SpikeCell"] = {{"isOpen", tile.spikeRaised}};
}

// The arrow model points north; turned by a quarter per direction it shows
// where the button pushes.
void DressDirectionButton(const Tile& tile, json& instance) {
    // The enum's number is the count of quarter turns, so a direction of value 1 gives 90 degrees.
    // Reordering Direction would turn the arrows away from where the buttons push.
    instance["rotation"] = json::array({0, 90 * static_cast<int>(tile.push), 0});
    instance["fields"]["ButtonCellMoveGameBricks"] = {{"direction", EnumName(tile.push)}};
}

void DressGroupButton(const Tile& tile, json& instance) {
    instance["fields"]["ButtonCellMoveGroup"] = {{"groupID", tile.group}};
}

constexpr BoardElement Row(char glyph, Tile tile, const char* templateName = nullptr,
                           void (*dress)(const Tile&, json&) = nullptr) {
    return BoardElement{glyph, tile, templateName, dress};
}

// Sizes both the floor and the brick table. It cannot pass 9, since '0' + g yields one character
// and '0' + 10 is no longer a digit.
constexpr int kGroupButtons = 9; // the digits 1 to 9

// One character each: floor, wall, hole, both spike starts, key and the four
// direction buttons.
constexpr std::array kSingleElements{
    Row('.', {Kind::Floor}),
    Row('#', {Kind::Wall}),
    Row('O', {Kind::Hole}, "Finish Hole"),
    Row('^', {Kind::Spike, true}, "Spike Cell", DressSpike),
    Row('_', {Kind::Spike, false}, "Spike Cell", DressSpike),
    Row('k', {Kind::Key}, "Key"),
    Row('L', {Kind::DirectionButton, false, Direction::Left}, "Direction Button", DressDirectionButton),
    Row('R', {Kind::DirectionButton, false, Direction::Right}, "Direction Button", DressDirectionButton),
    Row('U', {Kind::DirectionButton, false, Direction::Up}, "Direction Button", DressDirectionButton),
    Row('D', {Kind::DirectionButton, false, Direction::Down}, "Direction Button", DressDirectionButton),
};

// Then a group button per group digit, the digit being its group.
constexpr auto kFloorElements = [] {
    // Ten single rows and nine group rows make 19. Plain floor stays first because ForTile and
    // GlyphOf fall back to front().
    std::array<BoardElement, kSingleElements.size() + kGroupButtons> rows{};
    std::size_t i = 0;
    for (const BoardElement& e : kSingleElements)
        rows[i++] = e;
    for (int g = 1; g <= kGroupButtons; ++g)
        rows[i++] = Row(static_cast<char>('0' + g), {Kind::GroupButton, false, Direction::None, g},
                        "Group Button", DressGroupButton);
    return rows;
}();

// Every saw and door model a level can name.
constexpr std::array kEdgeElements{
    BoardElement::EdgeRow{"saw", false, LevelFile::EdgeKind::Saw, "Saw", "Saw"},
    BoardElement::EdgeRow{"saw", true, LevelFile::EdgeKind::Saw, "Big Saw", "Saw"},
    BoardElement::EdgeRow{"door", false, LevelFile::EdgeKind::Door, "Door", "Door"},
};

// The ordinary brick, then one character per group digit.
constexpr auto kBrickElements = [] {
    std::array<BoardElement::BrickRow, 1 + kGroupButtons> rows{};
    // With the ordinary brick in row 0, a row's index equals its group number.
    rows[0] = {'B', 0, "Brick"};
    for (int g = 1; g <= kGroupButtons; ++g)
        rows[static_cast<std::size_t>(g)] = {static_cast<char>('0' + g), g, "Group Brick"};
    return rows;
}();

// The kind alone is not enough: the two spike rows differ in spikeRaised, the four direction
// buttons in push, and the group buttons in group.
bool SameTile(const Tile& a, const Tile& b) {
    return a.kind == b.kind && a.spikeRaised == b.spikeRaised && a.push == b.push && a.group == b.group;
}

} // namespace

std::span<const BoardElement> BoardElement::FloorElements() {
    return kFloorElements;
}

// The pointer leads into the constant table, so the caller owns nothing and it stays valid for the
// whole run.
const BoardElement* BoardElement::ForGlyph(char glyph) {
    for (const BoardElement& e : kFloorElements)
        if (e.glyph == glyph) return &e;
    return nullptr;
}

const BoardElement& BoardElement::ForTile(const LevelFile::Tile& tile) {
    for (const BoardElement& e : kFloorElements)
        if (SameTile(e.tile, tile)) return e;
    return kFloorElements.front();
}

// Where several rows share a kind the first one wins: Spike gives '^', DirectionButton gives 'L'
// and GroupButton gives '1'.
char BoardElement::GlyphOf(LevelFile::TileKind kind) {
    for (const BoardElement& e : kFloorElements)
        if (e.tile.kind == kind) return e.glyph;
    return kFloorElements.front().glyph;
}

// Group buttons are left out of the loop and summed up as a range, which gives ". # O ^ _ k L R U
// D or a group digit 1-9".
std::string BoardElement::GlyphList() {
    std::string list;
    for (const BoardElement& e : kFloorElements)
        if (e.tile.kind != Kind::GroupButton) list += std::string(list.empty() ? "" : " ") + e.glyph;
    return list + " or a group digit 1-" + std::to_string(kGroupButtons);
}

std::span<const BoardElement::EdgeRow> BoardElement::EdgeElements() {
    return kEdgeElements;
}

// Both values must match, so "saw" finds a row with either size but "door" with big set gives
// null.
const BoardElement::EdgeRow* BoardElement::ForEdgeKind(std::string_view kind, bool big) {
    for (const EdgeRow& e : kEdgeElements)
        if (kind == e.kind && e.big == big) return &e;
    return nullptr;
}

const BoardElement::EdgeRow* BoardElement::ForEdgeKind(std::string_view kind) {
    for (const EdgeRow& e : kEdgeElements)
        if (kind == e.kind) return &e;
    return nullptr;
}

const BoardElement::EdgeRow& BoardElement::ForEdge(const LevelFile::Edge& edge) {
    for (const EdgeRow& e : kEdgeElements)
        if (e.edgeKind == edge.kind && e.big == edge.big) return e;
    return kEdgeElements.front();
}

// Kinds are collected without repeats first, because "saw" has two rows and the separators depend
// on the final count: commas between kinds, " or " before the last.
std::string BoardElement::EdgeKindList() {
    std::vector<std::string> kinds;
    for (const EdgeRow& e : kEdgeElements)
        if (std::find(kinds.begin(), kinds.end(), e.kind) == kinds.end()) kinds.emplace_back(e.kind);
    std::string list;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        list += (i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ") + ("\"" + kinds[i] + "\"");
    return list;
}

std::span<const BoardElement::BrickRow> BoardElement::BrickElements() {
    return kBrickElements;
}

// Digits also stand for group buttons in the floor table. The tables are searched separately, so
// '2' is a button there and a brick of group 2 here.
const BoardElement::BrickRow* BoardElement::ForBrickGlyph(char glyph) {
    for (const BrickRow& b : kBrickElements)
        if (b.glyph == glyph) return &b;
    return nullptr;
}

// A group without a row, such as 12, gets the ordinary brick.
const BoardElement::BrickRow& BoardElement::ForBrickGroup(int group) {
    for (const BrickRow& b : kBrickElements)
        if (b.group == group) return b;
    return kBrickElements.front();
}
