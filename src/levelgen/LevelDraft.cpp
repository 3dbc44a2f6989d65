/*
 * Converts a level between JSON and an editable draft, and prints or draws it. Reading runs from
 * file text through a parsed document to FromJson, which insists on matching floor and brick grids
 * but lets most other fields fall back to defaults. Writing has two routes: hand-laid text that
 * includes the pack extras, and a board-only JSON value that Check passes to the game's reader.
 * Both write edges through the same helper, so the two forms of an edge agree. Size is never read
 * from the JSON; it follows from the rows.
 */
#include "levelgen/LevelDraft.h"

#include "board/BoardElement.h"
#include "platform/content/ContentLibrary.h"

#include <fstream>
#include <sstream>
#include <type_traits>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Dumping through the JSON library adds the quotes and escapes what needs it, so a name holding a
// quote mark still gives valid text.
std::string Quoted(const std::string& s) {
    return json(s).dump();
}

std::string RowsText(const std::vector<std::string>& rows) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        out += "    " + Quoted(rows[i]) + (i + 1 < rows.size() ? ",\n" : "\n");
    return out + "  ]";
}

std::string EdgeText(const LevelDraft::Edge& e) {
    ordered_json j;
    // This edge exists only to ask BoardElement for the kind's name; FromJson looks the name up in
    // the same class on the way back.
    LevelFile::Edge edge;
    edge.kind = e.door ? LevelFile::EdgeKind::Door : LevelFile::EdgeKind::Saw;
    edge.big = e.big;
    j["kind"] = BoardElement::ForEdge(edge).kind;
    j["x"] = e.x;
    j["y"] = e.y;
    // A bare char would be stored as a number, so it is wrapped in a one-letter string.
    j["side"] = std::string(1, e.side);
    // Left out when false, which is also what FromJson assumes when the key is absent.
    if (e.big) j["big"] = true;
    return j.dump();
}

// Values of the wrong kind read as the default rather than throwing; the
// game's reader (Check) is what reports them.
template <class T> T Get(const json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // The type is tested before the value is taken. For integers, 2 is accepted, while 2.0 is a
    // float and gives the fallback.
    if constexpr (std::is_same_v<T, std::string>)
        return it->is_string() ? it->template get<T>() : fallback;
    else if constexpr (std::is_same_v<T, bool>)
        return it->is_boolean() ? it->template get<T>() : fallback;
    else
        return it->is_number_integer() ? it->template get<T>() : fallback;
}

// Appends to rows, so the caller passes an empty vector. The returns use the comma operator: error
// is set first, then false is returned.
bool ReadRows(const json& j, const char* key, std::vector<std::string>& rows, std::string& error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return error = std::string("no \"") + key + "\" rows", false;
    for (const auto& r : *it) {
        if (!r.is_string()) return error = std::string("a \"") + key + "\" row is not a string", false;
        rows.push_back(r.get<std::string>());
    }
    return true;
}

} // namespace

LevelDraft::LevelDraft(int width, int height)
    : width_(width), height_(height),
      floor_(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.')),
      bricks_(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.')) {}

// The size comes from the floor alone, so bricks must already have the same shape; the cell
// accessors index both grids without checking bounds.
void LevelDraft::SetRows(std::vector<std::string> floor, std::vector<std::string> bricks) {
    height_ = static_cast<int>(floor.size());
    width_ = floor.empty() ? 0 : static_cast<int>(floor.front().size());
    floor_ = std::move(floor);
    bricks_ = std::move(bricks);
}

bool LevelDraft::HasEdge(int x, int y, char side) const {
    for (const Edge& e : edges_)
        if (e.x == x && e.y == y && e.side == side) return true;
    return false;
}

// Only the two grids can make this fail. Optional fields that are missing or of the wrong type are
// skipped or defaulted.
std::optional<LevelDraft> LevelDraft::FromJson(const json& j, std::string& error) {
    if (!j.is_object()) return error = "not a JSON object", std::nullopt;
    LevelDraft d;
    std::vector<std::string> floor, bricks;
    if (!ReadRows(j, "floor", floor, error) || !ReadRows(j, "bricks", bricks, error)) return std::nullopt;
    // The empty test must come before the width check below, which measures each row against the
    // first floor row.
    if (floor.empty() || floor.size() != bricks.size())
        return error = "floor and bricks differ in rows", std::nullopt;
    for (std::size_t i = 0; i < floor.size(); ++i)
        if (floor[i].size() != floor[0].size() || bricks[i].size() != floor[0].size())
            return error = "rows of different widths", std::nullopt;
    d.SetRows(std::move(floor), std::move(bricks));
    d.scene = Get<std::string>(j, "scene", "");
    d.name = Get<std::string>(j, "name", "");
    d.animateAppearance = Get<bool>(j, "animateAppearance", false);
    if (auto it = j.find("optimum"); it != j.end() && it->is_number_integer()) d.optimum = it->get<int>();
    d.solution = Get<std::string>(j, "solution", "");
    if (auto it = j.find("measures"); it != j.end() && it->is_object()) d.measures = *it;
    if (auto it = j.find("tutorial"); it != j.end() && it->is_object()) d.tutorial = *it;
    if (auto it = j.find("edges"); it != j.end() && it->is_array())
        for (const auto& e : *it) {
            if (!e.is_object()) continue;
            Edge edge;
            // The lookup can give null for a name it doesn't know, and such an edge is kept as a
            // saw.
            const BoardElement::EdgeRow* kind = BoardElement::ForEdgeKind(Get<std::string>(e, "kind", ""));
            edge.door = kind && kind->edgeKind == LevelFile::EdgeKind::Door;
            edge.x = Get<int>(e, "x", 0);
            edge.y = Get<int>(e, "y", 0);
            edge.side = Get<std::string>(e, "side", "E") == "N" ? 'N' : 'E';
            edge.big = Get<bool>(e, "big", false);
            d.edges_.push_back(edge);
        }
    if (auto it = j.find("groups"); it != j.end() && it->is_array())
        for (const auto& g : *it) {
            if (!g.is_object()) continue;
            // Without a sequence a group goes Up, as the game reads it.
            std::vector<std::string> sequence;
            if (!g.contains("sequence")) sequence.push_back("Up");
            if (auto seq = g.find("sequence"); seq != g.end() && seq->is_array())
                for (const auto& step : *seq)
                    if (step.is_string()) sequence.push_back(step.get<std::string>());
            // A repeated id replaces the earlier sequence. The map also sorts groups by id, so
            // they are written in ascending order whatever order they were read in.
            d.groups_[Get<int>(g, "id", 0)] = sequence;
        }
    return d;
}

std::optional<LevelDraft> LevelDraft::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = path + ": cannot be read", std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    const ContentLibrary::Document doc = ContentLibrary::Parse(text.str(), path);
    if (!doc.json)
        return error = path + ": " + (doc.errors.empty() ? "not JSON" : doc.errors[0].reason), std::nullopt;
    auto draft = FromJson(*doc.json, error);
    // FromJson knows nothing of the file, so the path is put in front of its reason here.
    if (!draft) error = path + ": " + error;
    return draft;
}

std::string LevelDraft::ToFileText() const {
    std::string out = "{\n";
    out += "  \"scene\": " + Quoted(scene) + ",\n";
    if (!name.empty()) out += "  \"name\": " + Quoted(name) + ",\n";
    out += "  \"size\": [" + std::to_string(width_) + ", " + std::to_string(height_) + "],\n";
    out += "  \"floor\": " + RowsText(floor_) + ",\n";
    // No comma follows the bricks, the last section that is always written. Each optional section
    // below brings its own leading comma, so any mix of them stays valid JSON.
    out += "  \"bricks\": " + RowsText(bricks_);
    if (!edges_.empty()) {
        out += ",\n  \"edges\": [\n";
        for (std::size_t i = 0; i < edges_.size(); ++i)
            out += "    " + EdgeText(edges_[i]) + (i + 1 < edges_.size() ? ",\n" : "\n");
        out += "  ]";
    }
    if (!groups_.empty()) {
        out += ",\n  \"groups\": [\n";
        std::size_t i = 0;
        for (const auto& [id, sequence] : groups_) {
            ordered_json g;
            g["id"] = id;
            g["sequence"] = sequence;
            out += "    " + g.dump() + (++i < groups_.size() ? ",\n" : "\n");
        }
        out += "  ]";
    }
    if (animateAppearance) out += ",\n  \"animateAppearance\": true";
    // An unset value is JSON null rather than an empty object, so both cases are tested before
    // writing.
    if (tutorial.is_object() && !tutorial.empty()) out += ",\n  \"tutorial\": " + tutorial.dump();
    if (optimum) out += ",\n  \"optimum\": " + std::to_string(*optimum);
    if (!solution.empty()) out += ",\n  \"solution\": " + Quoted(solution);
    if (measures.is_object() && !measures.empty()) out += ",\n  \"measures\": " + measures.dump();
    return out + "\n}\n";
}

ordered_json LevelDraft::BoardJson() const {
    ordered_json j;
    j["scene"] = scene.empty() ? std::string("Draft") : scene;
    j["size"] = {width_, height_};
    j["floor"] = floor_;
    j["bricks"] = bricks_;
    if (!edges_.empty()) {
        j["edges"] = ordered_json::array();
        for (const Edge& e : edges_)
            j["edges"].push_back(ordered_json::parse(EdgeText(e)));
    }
    if (!groups_.empty()) {
        j["groups"] = ordered_json::array();
        for (const auto& [id, sequence] : groups_)
            j["groups"].push_back({{"id", id}, {"sequence", sequence}});
    }
    if (animateAppearance) j["animateAppearance"] = true;
    return j;
}

std::optional<LevelFile> LevelDraft::Check(std::string& error) const {
    ContentErrors errors;
    // The round trip through text turns the ordered value into the plain json type that the reader
    // is given.
    auto level =
        LevelFile::FromJson(json::parse(BoardJson().dump()), scene.empty() ? "draft" : scene, errors);
    if (!level) error = ToString(errors);
    return level;
}

std::string LevelDraft::Drawing() const {
    std::string out;
    // Row y = height is stored first, so counting down prints the board with its top row
    // uppermost.
    for (int y = height_; y >= 1; --y) {
        for (int x = 1; x <= width_; ++x) {
            const char b = BrickAt(x, y);
            // Bricks hide the floor beneath them. Digits become letters, so '3' prints as 'c',
            // which is 'a' plus 2.
            out += b == 'B'                 ? 'B'
                   : (b >= '1' && b <= '9') ? static_cast<char>('a' + (b - '1'))
                                            : FloorAt(x, y);
            // Each cell takes one character plus a separator, except the last column, so an east
            // edge there is not drawn.
            if (x < width_) out += HasEdge(x, y, 'E') ? (EdgeIsDoor(x, y, 'E') ? ':' : '|') : ' ';
        }
        out += '\n';
        if (y == 1) break;
        std::string between;
        bool any = false;
        for (int x = 1; x <= width_; ++x) {
            // The line under row y shows the north sides of row y - 1: under row 3 it asks for the
            // 'N' edges of row 2.
            const bool edge = HasEdge(x, y - 1, 'N');
            any = any || edge;
            between += edge ? (EdgeIsDoor(x, y - 1, 'N') ? '=' : '-') : ' ';
            if (x < width_) between += ' ';
        }
        // A line without edges is dropped, so rows spread apart only where something lies between
        // them.
        if (any) out += between + '\n';
    }
    return out;
}

// The first matching edge decides, as in HasEdge. False means either a saw or no edge, so Drawing
// calls HasEdge first.
bool LevelDraft::EdgeIsDoor(int x, int y, char side) const {
    for (const Edge& e : edges_)
        if (e.x == x && e.y == y && e.side == side) return e.door;
    return false;
}
