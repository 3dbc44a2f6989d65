#include "board/BoardElement.h"

#include "platform/core/EnumNames.h"

#include <array>
#include <cstddef>

using nlohmann::json;

namespace {

using Kind = LevelFile::TileKind;
using Tile = LevelFile::Tile;
using Direction = Brick::Direction;

void DressSpike(const Tile& tile, json& instance) {
    instance["fields"]["SpikeCell"] = {{"isOpen", tile.spikeRaised}};
}

// The arrow model points north; turned by a quarter per direction it shows
// where the button pushes.
void DressDirectionButton(const Tile& tile, json& instance) {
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
    std::array<BoardElement, kSingleElements.size() + kGroupButtons> rows{};
    std::size_t i = 0;
    for (const BoardElement& e : kSingleElements)
        rows[i++] = e;
    for (int g = 1; g <= kGroupButtons; ++g)
        rows[i++] = Row(static_cast<char>('0' + g), {Kind::GroupButton, false, Direction::None, g},
                        "Group Button", DressGroupButton);
    return rows;
}();

bool SameTile(const Tile& a, const Tile& b) {
    return a.kind == b.kind && a.spikeRaised == b.spikeRaised && a.push == b.push && a.group == b.group;
}

} // namespace

std::span<const BoardElement> BoardElement::FloorElements() {
    return kFloorElements;
}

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

char BoardElement::GlyphOf(LevelFile::TileKind kind) {
    for (const BoardElement& e : kFloorElements)
        if (e.tile.kind == kind) return e.glyph;
    return kFloorElements.front().glyph;
}

std::string BoardElement::GlyphList() {
    std::string list;
    for (const BoardElement& e : kFloorElements)
        if (e.tile.kind != Kind::GroupButton) list += std::string(list.empty() ? "" : " ") + e.glyph;
    return list + " or a group digit 1-" + std::to_string(kGroupButtons);
}
