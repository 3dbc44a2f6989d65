/*
 * Turns a level drawn as rows of characters into the JSON scene the engine loads, and supplies the
 * templates that scene refers to. The chained setters only record edges, sequences, options and
 * extra objects; ToJson then walks the floor and brick maps and writes the objects in a fixed
 * order. Scene and templates are tied together by name alone, so AddTemplates must run before the
 * scene is loaded, and a template's name must change in both places. Cells count from 1 at the
 * lower left, while the text rows run from the top down.
 */
#include "BoardScene.h"

#include <set>

using nlohmann::json;

namespace {

json Pos(const Vec3& p) {
    return json::array({p.x, p.y, p.z});
}

// A ref holds the id of a child in the same template, so "mesh" has to match in both places.
// connectionPrefab instead names a separate template, which AddTemplates registers as
// "Connection".
json BrickTemplate() {
    return json::parse(R"({
        "name": "Brick", "tag": "Brick", "layer": "Bricks",
        "behaviours": [
            {"type": "Brick", "fields": {"connectionPrefab": "Connection", "meshFilter": {"ref": "mesh"}}},
            {"type": "BoxCollider", "fields": {"size": [0.9, 0.9, 0.9]}}
        ],
        "children": [
            {"id": "mesh", "name": "Mesh", "behaviours": [{"type": "MeshFilter", "fields": {"mesh": "brick"}}]},
            {"name": "Trail", "behaviours": [{"type": "ParticleSystem", "fields": {"ratePerUnit": 4}}]}
        ]
    })");
}

json ConnectionTemplate() {
    return json::parse(R"({
        "name": "Connection", "layer": "Connections",
        "behaviours": [
            {"type": "Connection", "fields": {"meshObject": {"ref": "connector"}}},
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.3, 0.3, 0.3]}}
        ],
        "children": [{"id": "connector", "name": "Connector"}]
    })");
}

json SawTemplate() {
    return json::parse(R"({
        "name": "Saw", "tag": "Saw", "layer": "Triggers",
        "behaviours": [
            {"type": "Saw", "fields": {"skinRoot": {"ref": "model"}}},
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.3, 0.3, 0.3]}}
        ],
        "children": [{"id": "model", "name": "Model", "children": [{"name": "Blade"}]}]
    })");
}

json HoleTemplate() {
    return json::parse(R"({
        "name": "Hole",
        "behaviours": [
            {"type": "FinishHole", "fields": {
                "brickParticles": {"ref": "drop"}, "finishParticles": {"ref": "finish"},
                "crystalParticles": {"ref": "crystals"},
                "presses": [{"ref": "pn"}, {"ref": "pw"}, {"ref": "ps"}, {"ref": "pe"}]}},
            {"type": "Animator", "fields": {"controller": "hole"}}
        ],
        "children": [
            {"id": "drop", "name": "Drop", "behaviours": [{"type": "ParticleSystem"}]},
            {"id": "finish", "name": "Finish", "behaviours": [{"type": "ParticleSystem"}]},
            {"id": "crystals", "name": "Crystals", "behaviours": [{"type": "ParticleSystem"}]},
            {"id": "pn", "name": "Press N", "active": false},
            {"id": "pw", "name": "Press W", "active": false},
            {"id": "ps", "name": "Press S", "active": false},
            {"id": "pe", "name": "Press E", "active": false}
        ]
    })");
}

// An empty layer leaves the layer key out, and a triggerSize of 0 leaves the collider out. A size
// of 0.5 adds a trigger box 0.5 wide on all three axes.
json SimpleTemplate(const std::string& name, const std::string& behaviour, const std::string& layer,
                    float triggerSize) {
    json t = {{"name", name}, {"behaviours", json::array({{{"type", behaviour}}})}};
    if (!layer.empty()) t["layer"] = layer;
    if (triggerSize > 0)
        t["behaviours"].push_back(
            {{"type", "BoxCollider"},
             {"fields",
              {{"isTrigger", true}, {"size", json::array({triggerSize, triggerSize, triggerSize})}}}});
    return t;
}

} // namespace

BoardScene::BoardScene(std::vector<std::string> floor, std::vector<std::string> bricks)
    : floor_(std::move(floor)), bricks_(std::move(bricks)) {
    // Without a brick map, one of the floor's height is filled with empty cells as wide as its
    // first row. The floor then needs at least one row, because front() on an empty vector is
    // undefined.
    if (bricks_.empty()) bricks_.assign(floor_.size(), std::string(floor_.front().size(), '.'));
}

BoardScene& BoardScene::Saw(Vec2i cell, char side) {
    edges_.push_back({cell, side, false});
    return *this;
}

BoardScene& BoardScene::Door(Vec2i cell, char side) {
    edges_.push_back({cell, side, true});
    return *this;
}

// A second call for the same group replaces its list. The list is used only if the brick map holds
// that group's digit; a group without a list gets the single step "Up" in ToJson.
BoardScene& BoardScene::Sequence(int group, std::vector<std::string> directions) {
    sequences_[group] = std::move(directions);
    return *this;
}

BoardScene& BoardScene::Animated() {
    animated_ = true;
    return *this;
}

BoardScene& BoardScene::WithFloorTiles() {
    floorTiles_ = true;
    return *this;
}

// Moves the controller from the first to the last place in the object list, behind the objects
// added through With as well.
BoardScene& BoardScene::ControllerLast() {
    controllerLast_ = true;
    return *this;
}

BoardScene& BoardScene::With(json object) {
    extra_.push_back(std::move(object));
    return *this;
}

// Text row 0 is the highest y: with a height of 3, y = 3 reads row 0 and y = 1 reads row 2.
// Nothing checks the indices, so x and y must lie within 1..Width and 1..Height, and the rows must
// be equally long.
char BoardScene::FloorAt(int x, int y) const {
    return floor_[static_cast<std::size_t>(Height() - y)][static_cast<std::size_t>(x - 1)];
}

char BoardScene::BrickAt(int x, int y) const {
    return bricks_[static_cast<std::size_t>(Height() - y)][static_cast<std::size_t>(x - 1)];
}

// Integer halving keeps the centres on whole units. With a width of 5, hx is 3 and cells 1 to 5
// sit at -2 to 2; with a width of 4, hx is still 3 and cells 1 to 4 sit at -2 to 1. The grid's y
// becomes the world's z.
Vec3 BoardScene::CellCenter(Vec2i cell) const {
    const int hx = (Width() + 2) / 2, hy = (Height() + 2) / 2;
    return Vec3(static_cast<float>(cell.x - hx), 0, static_cast<float>(cell.y - hy));
}

// Cell centres are one unit apart, so half a unit puts the object on the border: E of one cell and
// W of its right neighbour give the same point. Objects on north and south borders are turned by
// 90 degrees.
json BoardScene::EdgeObject(const Edge& e) const {
    const Vec3 c = CellCenter(e.cell);
    Vec3 p = c;
    float yaw = 0;
    switch (e.side) {
    case 'E':
        p += Vec3(0.5f, 0, 0);
        break;
    case 'W':
        p -= Vec3(0.5f, 0, 0);
        break;
    case 'N':
        p += Vec3(0, 0, 0.5f);
        yaw = 90;
        break;
    // S, and any letter not handled above, means the south side.
    default:
        p -= Vec3(0, 0, 0.5f);
        yaw = 90;
        break;
    }
    return {
        {"template", e.door ? "Door" : "Saw"}, {"position", Pos(p)}, {"rotation", json::array({0, yaw, 0})}};
}

// A null result tells ToJson that the cell needs no floor object, as for '.' or a character
// without a case. In the fields of a placed object the outer key is the type of the behaviour to
// set, such as SpikeCell.
json BoardScene::FloorObject(char c, Vec2i cell) const {
    const json at = Pos(CellCenter(cell));
    switch (c) {
    case '#':
        return {{"template", "Wall"}, {"position", at}};
    case 'H':
        return {{"template", "Hole"}, {"position", at}};
    case '^':
    case '_':
        return {{"template", "Spike"}, {"position", at}, {"fields", {{"SpikeCell", {{"isOpen", c == '^'}}}}}};
    case 'K':
        return {{"template", "Key"}, {"position", at}};
    case 'A':
    case 'V':
    case '<':
    case '>': {
        const char* d = c == 'A' ? "Up" : c == 'V' ? "Down" : c == '<' ? "Left" : "Right";
        return {{"template", "DirectionButton"},
                {"position", at},
                {"fields", {{"ButtonCellMoveGameBricks", {{"direction", d}}}}}};
    }
    case 'g':
    case 'G':
        return {{"template", "GroupButton"},
                {"position", at},
                {"fields", {{"ButtonCellMoveGroup", {{"groupID", c == 'g' ? 1 : 2}}}}}};
    default:
        return nullptr;
    }
}

// The list runs: controller, cells row by row from y = 1, groups by ascending id, edges, extras.
// Within a cell the floor object comes first, then its tile, then a loose brick.
json BoardScene::ToJson() const {
    json objects = json::array();
    json game = {{"name", "Game"},
                 {"behaviours", json::array({{{"type", "BrickCutGame"},
                                              {"fields",
                                               {{"playZoneSize", json::array({Width(), Height()})},
                                                {"animateAppearance", animated_},
                                                {"particlesPrefab", "CutParticles"}}}},
                                             {{"type", "SwipeDirection"}}})}};
    if (!controllerLast_) objects.push_back(game);
    std::map<int, json> groups;
    for (int y = 1; y <= Height(); ++y)
        for (int x = 1; x <= Width(); ++x) {
            const Vec2i cell(x, y);
            if (json f = FloorObject(FloorAt(x, y), cell); !f.is_null()) objects.push_back(f);
            if (floorTiles_ && FloorAt(x, y) != '#')
                objects.push_back({{"template", "FloorTile"}, {"position", Pos(CellCenter(cell))}});
            const char b = BrickAt(x, y);
            if (b == '.') continue;
            json brick = {{"template", "Brick"}, {"position", Pos(CellCenter(cell))}};
            if (b == 'B') {
                objects.push_back(brick);
                continue;
            }
            // The subtraction is not checked, so the brick map may hold only '.', 'B' and digits:
            // '3' gives group 3.
            const int id = b - '0';
            json& group = groups[id];
            // The first brick of a group finds null here and builds the group object; later ones
            // only add a child. A map row "1.1" thus makes one group with two bricks.
            if (group.is_null()) {
                json sequence = json::array();
                if (auto it = sequences_.find(id); it != sequences_.end())
                    for (const auto& d : it->second)
                        sequence.push_back(d);
                else
                    sequence.push_back("Up");
                group = {
                    {"name", "Group " + std::to_string(id)},
                    {"behaviours", json::array({{{"type", "BlocksGroup"},
                                                 {"fields", {{"groupID", id}, {"sequence", sequence}}}}})},
                    {"children", json::array()}};
            }
            group["children"].push_back(brick);
        }
    for (auto& [id, group] : groups)
        objects.push_back(group);
    for (const Edge& e : edges_)
        objects.push_back(EdgeObject(e));
    for (const json& o : extra_)
        objects.push_back(o);
    if (controllerLast_) objects.push_back(game);
    return {{"objects", objects}};
}

void BoardScene::AddTemplates(ContentLibrary& content) {
    content.AddTemplate("Brick", BrickTemplate());
    content.AddTemplate("Connection", ConnectionTemplate());
    content.AddTemplate("Saw", SawTemplate());
    content.AddTemplate("Hole", HoleTemplate());
    content.AddTemplate("Wall", json::parse(R"({"name": "Wall", "layer": "Walls",
        "behaviours": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})"));
    content.AddTemplate("Door", json::parse(R"({"name": "Door", "tag": "Door",
        "children": [{"name": "Leaf", "behaviours": [{"type": "Animator", "fields": {"controller": "door"}}]}]})"));
    json spike = SimpleTemplate("Spike", "SpikeCell", "Triggers", 0.5f);
    spike["behaviours"].push_back({{"type", "Animator"}});
    spike["children"] =
        json::array({{{"name", "Sparks"}, {"behaviours", json::array({{{"type", "ParticleSystem"}}})}}});
    content.AddTemplate("Spike", spike);
    content.AddTemplate("Key", SimpleTemplate("Key", "DoorKey", "Triggers", 0.5f));
    // The empty layer and the size of 0 give this button neither a layer nor a collider.
    json push = SimpleTemplate("DirectionButton", "ButtonCellMoveGameBricks", "", 0);
    push["behaviours"].push_back({{"type", "Animator"}});
    content.AddTemplate("DirectionButton", push);
    content.AddTemplate("GroupButton", SimpleTemplate("GroupButton", "ButtonCellMoveGroup", "", 0));
    content.AddTemplate("FloorTile", json::parse(R"({"name": "Tile", "layer": "Floor Cells",
        "behaviours": [{"type": "FloorCell"}, {"type": "BoxCollider", "fields": {"size": [1, 0.1, 1]}}],
        "children": [{"name": "Face", "behaviours": [{"type": "MeshFilter", "fields": {"mesh": "tile"}},
                                                     {"type": "MeshRenderer"}]}]})"));
    // ToJson names this template in the controller's particlesPrefab field.
    content.AddTemplate("CutParticles", json::parse(R"({"name": "Cut Particles",
        "behaviours": [{"type": "ParticleSystem"}]})"));
    content.AddTemplate("NewTrail", json::parse(R"({"name": "New Trail",
        "behaviours": [{"type": "ParticleSystem", "fields": {"ratePerUnit": 8}}]})"));
}
