/*
 * Reads level documents into LevelFile objects and answers questions about their cells. Load
 * fetches a file's text, Parse turns text into JSON and FromJson runs a Reader over it, each
 * handing on to the next. The Reader fills a level of its own, records a ContentError for each
 * problem, and gives the level out only if the error list has not grown. The size has to be read
 * first, because it allocates the cell arrays that the grids fill and sets the bounds for the
 * edges. Cells count from (1, 1) in the south-west corner, while the text lists the north row
 * first.
 */
#include "board/LevelFile.h"

#include "board/BoardElement.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/EnumNames.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

using nlohmann::json;

namespace {

// "name", "optimum", "solution" and "measures" are the level packs' own notes
// (the level's title, its proved fewest swipes, one way to do it and what
// the level tools measured of its depth); the board ignores them.
constexpr const char* kKnownKeys[] = {
    "scene", "size",    "floor",    "bricks",   "edges",   "groups", "animateAppearance",
    "name",  "optimum", "solution", "tutorial", "measures"};
// A key missing from these lists is reported as an unknown field and fails the level, so a new
// field has to be added here as well as read.
constexpr const char* kTutorialKeys[] = {"directions", "anchors"};
constexpr const char* kEdgeKeys[] = {"kind", "x", "y", "side", "big"};
constexpr const char* kGroupKeys[] = {"id", "sequence"};

std::string CellText(Vec2i cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

std::string SideText(LevelFile::Side side) {
    return side == LevelFile::Side::East ? "E" : "N";
}

// None is a value of the enum but not a direction a file may name, so it is turned into no answer,
// just like an unknown word.
std::optional<Brick::Direction> DirectionNamed(const std::string& name) {
    const std::optional<Brick::Direction> d = EnumFromName<Brick::Direction>(name);
    return d == Brick::Direction::None ? std::nullopt : d;
}

// A whole number from the file as an int when it lies in [lo, hi]. JSON integers may be far wider than an
// int; reading them with a plain cast would wrap 4294967301 round to 5.
std::optional<int> WholeNumberIn(const json& v, long long lo, long long hi) {
    // The unsigned case comes first because a JSON number can be larger than a long long holds;
    // comparing it as unsigned keeps its true value.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        // The signs of the limits are tested before they are cast, since a negative limit would
        // become a huge unsigned number. With lo = 1 and hi = 9, a 0 fails the last test and a 10
        // the middle one.
        if (hi < 0 || u > static_cast<unsigned long long>(hi) ||
            (lo > 0 && u < static_cast<unsigned long long>(lo)))
            return std::nullopt;
        return static_cast<int>(u);
    }
    // Numbers written with a fraction or exponent, even 5.0, are not integers to the JSON library
    // and are refused.
    if (!v.is_number_integer()) return std::nullopt;
    const auto i = v.get<long long>();
    if (i < lo || i > hi) return std::nullopt;
    return static_cast<int>(i);
}

constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();

// Two different kinds of nothing: '.' is a valid character and gives kNoBrick, while an unknown
// character gives an empty optional, which the caller reports.
std::optional<int> BrickFor(char c) {
    if (c == '.') return LevelFile::kNoBrick;
    if (const BoardElement::BrickRow* brick = BoardElement::ForBrickGlyph(c)) return brick->group;
    return std::nullopt;
}

// The brick characters as the reader's error message lists them: the ordinary one, then the group digits.
std::string BrickGlyphList() {
    // Relies on the order of the table's rows, with the ordinary brick first and the group digits
    // after it in rising order. With rows B and 1 to 9 the text is ". B or a group digit 1-9".
    const auto bricks = BoardElement::BrickElements();
    std::string list = ". ";
    list += bricks.front().glyph;
    if (bricks.size() > 1)
        list += std::string(" or a group digit ") + bricks[1].glyph + "-" + bricks.back().glyph;
    return list;
}

} // namespace

// Reads one document into a level, collecting every problem it finds rather
// than stopping at the first, so a level designer sees them all at once.
class LevelFile::Reader {
  public:
    // The caller's list may already hold problems from elsewhere, so its length is noted here and
    // Read looks only at whether it has grown.
    Reader(const json& doc, const std::string& file, ContentErrors& errors)
        : doc_(doc), errors_(errors), errorsBefore_(errors.size()) {
        level_.file_ = file;
    }

    std::optional<LevelFile> Read() {
        // The one problem that ends the reading at once: the steps below look fields up by key,
        // which needs an object.
        if (!doc_.is_object()) {
            Fail("", "a level is a JSON object with \"scene\", \"size\", \"floor\" and \"bricks\"");
            return std::nullopt;
        }
        ReportUnknownKeys(doc_, kKnownKeys, "");
        ReadScene();
        // Without a size there is nothing to measure the grids and edges against, so they are
        // skipped. The remaining fields do not depend on it and are still checked.
        const bool sized = ReadSize();
        if (sized) {
            ReadGrid("floor", [&](Vec2i cell, char c) { return ReadFloorCharacter(cell, c); });
            ReadGrid("bricks", [&](Vec2i cell, char c) { return ReadBrickCharacter(cell, c); });
            // Both grids must have been read whole. A faulty one leaves cells at their starting
            // values, and judging those would add misleading errors.
            if (floorRead_ && bricksRead_) CheckBricksOffWalls();
            ReadEdges();
        }
        ReadGroups();
        ReadAnimateAppearance();
        ReadTutorial();
        ReadNotes();
        if (errors_.size() != errorsBefore_) return std::nullopt;
        // The level is moved out, so a Reader is good for one Read.
        return std::move(level_);
    }

  private:
    // The place is written as a path into the document, such as "edges[2].kind", and is empty when
    // the document as a whole is at fault.
    void Fail(const std::string& where, const std::string& reason) {
        errors_.push_back(ContentError{level_.file_, where, reason});
    }

    // N is deduced from the array, so the key lists need no separate length. The prefix puts the
    // nested place in front of the key: "edges[2]." and "colour" give "edges[2].colour".
    template <std::size_t N>
    void ReportUnknownKeys(const json& obj, const char* const (&known)[N], const std::string& prefix) {
        // Named references rather than structured bindings: older compilers cannot capture those.
        for (const auto& item : obj.items()) {
            const std::string& key = item.key();
            if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return key == k; }))
                Fail(prefix + key, "unknown field");
        }
    }

    // Reports the missing field itself, so a caller that gets null only has to return.
    const json* Required(const char* key) {
        auto it = doc_.find(key);
        if (it != doc_.end()) return &*it;
        Fail(key, "missing; a level needs \"scene\", \"size\", \"floor\" and \"bricks\"");
        return nullptr;
    }

    void ReadScene() {
        const json* scene = Required("scene");
        if (!scene) return;
        if (!scene->is_string() || scene->get_ref<const std::string&>().empty()) {
            Fail("scene", "expected the level scene's name, such as \"Level 12\"");
            return;
        }
        level_.scene_ = scene->get<std::string>();
    }

    bool ReadSize() {
        const json* size = Required("size");
        if (!size) return false;
        if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
            !(*size)[1].is_number_integer()) {
            Fail("size", "expected [width, height] in whole cells");
            return false;
        }
        // Both sides are converted before either is judged, so a document with two bad sides gets
        // two messages.
        const auto width = WholeNumberIn((*size)[0], 1, kMaxSide),
                   height = WholeNumberIn((*size)[1], 1, kMaxSide);
        if (!width) FailSide("width", (*size)[0]);
        if (!height) FailSide("height", (*size)[1]);
        if (!width || !height) return false;
        level_.size_ = Vec2i(*width, *height);
        // Each cell starts as a default tile without a brick; the grids then overwrite them one by
        // one. Index relies on these arrays holding exactly width times height entries.
        level_.tiles_.assign(static_cast<std::size_t>(*width * *height), Tile{});
        level_.bricks_.assign(static_cast<std::size_t>(*width * *height), kNoBrick);
        return true;
    }

    // Prints the value as JSON text and not as an int, so a number too wide for an int still
    // appears as it was written.
    void FailSide(const char* what, const json& value) {
        Fail("size", std::string(what) + " " + value.dump() + " is outside 1.." + std::to_string(kMaxSide));
    }

    // The file lists rows north first; row r of the file is y = height + 1 - r.
    std::string RowText(const char* grid, int fileRow) const {
        return std::string(grid) + " row " + std::to_string(fileRow) +
               " (y = " + std::to_string(level_.Height() + 1 - fileRow) + ")";
    }

    std::string CellWhere(const char* grid, Vec2i cell) const {
        // The same relation solved for the row: on a board 7 high, y = 5 stands in row 3 of the
        // file.
        const int fileRow = level_.Height() + 1 - cell.y;
        return RowText(grid, fileRow) + ", column " + std::to_string(cell.x) +
               " (x = " + std::to_string(cell.x) + ")";
    }

    // Checks the shape of the grid and passes each character with its cell to readCharacter, which
    // stores it or reports it. This way the floor and the bricks share the checks of rows and
    // columns.
    template <class ReadCharacter> void ReadGrid(const char* grid, ReadCharacter readCharacter) {
        const json* rows = Required(grid);
        if (!rows) return;
        if (!rows->is_array()) {
            Fail(grid, "expected a list of row strings, north row first");
            return;
        }
        // Checked before the rows are walked, since the loop below indexes them by the level's
        // height.
        if (static_cast<int>(rows->size()) != level_.Height()) {
            Fail(grid, "has " + std::to_string(rows->size()) + " rows, expected " +
                           std::to_string(level_.Height()) + " (the height)");
            return;
        }
        // Stays true only if each row was good, and then sets floorRead_ or bricksRead_. The call
        // stands to the left of && so that a bad row does not keep the later ones from being read.
        bool ok = true;
        for (int r = 1; r <= level_.Height(); ++r)
            ok = ReadRow(grid, r, (*rows)[r - 1], readCharacter) && ok;
        (std::string(grid) == "floor" ? floorRead_ : bricksRead_) = ok;
    }

    template <class ReadCharacter>
    bool ReadRow(const char* grid, int fileRow, const json& row, ReadCharacter& readCharacter) {
        if (!row.is_string()) {
            Fail(RowText(grid, fileRow), "expected a string of one character per column");
            return false;
        }
        const auto& text = row.get_ref<const std::string&>();
        // Counts bytes, so a character outside ASCII takes more than one column and usually shows
        // up here as a wrong width.
        if (static_cast<int>(text.size()) != level_.Width()) {
            Fail(RowText(grid, fileRow), "has " + std::to_string(text.size()) + " columns, expected " +
                                             std::to_string(level_.Width()) + " (the width)");
            return false;
        }
        bool ok = true;
        const int y = level_.Height() + 1 - fileRow;
        // Columns count from 1 on the board and from 0 in the string. As with the rows, the call
        // comes before && so that each bad character in the row is reported.
        for (int x = 1; x <= level_.Width(); ++x)
            ok = readCharacter(Vec2i(x, y), text[x - 1]) && ok;
        return ok;
    }

    bool ReadFloorCharacter(Vec2i cell, char c) {
        const BoardElement* element = BoardElement::ForGlyph(c);
        if (!element) {
            Fail(CellWhere("floor", cell),
                 std::string("unknown floor character '") + c + "'; use " + BoardElement::GlyphList());
            return false;
        }
        // Copies the whole tile from the element table, so what a floor character means is settled
        // there and not here.
        level_.tiles_[level_.Index(cell)] = element->tile;
        return true;
    }

    // BrickFor decides the group number. An unknown character leaves the cell at kNoBrick, which
    // does no harm, since the recorded error keeps the level from being returned.
    bool ReadBrickCharacter(Vec2i cell, char c) {
        auto brick = BrickFor(c);
        if (!brick) {
            Fail(CellWhere("bricks", cell),
                 std::string("unknown brick character '") + c + "'; use " + BrickGlyphList());
            return false;
        }
        level_.bricks_[level_.Index(cell)] = *brick;
        return true;
    }

    void CheckBricksOffWalls() {
        // Goes from the north row down, so the errors come in the order in which the file lists
        // its rows.
        for (int y = level_.Height(); y >= 1; --y)
            for (int x = 1; x <= level_.Width(); ++x)
                if (level_.BrickAt({x, y}) != kNoBrick && level_.TileAt({x, y}).kind == TileKind::Wall)
                    Fail(CellWhere("bricks", {x, y}), "a brick on a wall");
    }

    void ReadEdges() {
        // The field may be left out; the level then has no edges.
        auto it = doc_.find("edges");
        if (it == doc_.end()) return;
        if (!it->is_array()) {
            Fail("edges", "expected a list of saws and doors");
            return;
        }
        // The places count from 0, as JSON lists do: the first entry is "edges[0]".
        for (std::size_t i = 0; i < it->size(); ++i)
            ReadEdge((*it)[i], "edges[" + std::to_string(i) + "]");
    }

    void ReadEdge(const json& e, const std::string& where) {
        if (!e.is_object()) {
            Fail(where, "expected {\"kind\", \"x\", \"y\", \"side\"}");
            return;
        }
        ReportUnknownKeys(e, kEdgeKeys, where + ".");
        Edge edge;
        // All four parts are read whatever the others gave, so one entry can report several
        // faults. The kind goes first because ReadEdgeBig compares against it.
        bool ok = ReadEdgeKind(e, where, edge);
        ok = ReadEdgeCell(e, where, edge) && ok;
        ok = ReadEdgeSide(e, where, edge) && ok;
        ok = ReadEdgeBig(e, where, edge) && ok;
        // The position is judged only for an entry that was read completely, and being inside the
        // board before being free.
        if (ok && CheckEdgeInside(edge, where) && CheckEdgeFree(edge, where)) {
            // The two lists grow together, so edgeWheres_[i] is the place where edges_[i] was
            // written. CheckEdgeFree counts on that.
            level_.edges_.push_back(edge);
            edgeWheres_.push_back(where);
        }
    }

    bool ReadEdgeKind(const json& e, const std::string& where, Edge& edge) {
        auto kind = e.find("kind");
        const std::string text = kind != e.end() && kind->is_string() ? kind->get<std::string>() : "";
        // The names come from the element table, and so does the list in the message, so the two
        // agree without a copy kept here.
        const BoardElement::EdgeRow* row = BoardElement::ForEdgeKind(text);
        if (!row) {
            Fail(where + ".kind", "expected " + BoardElement::EdgeKindList());
            return false;
        }
        edge.kind = row->edgeKind;
        return true;
    }

    bool ReadEdgeCell(const json& e, const std::string& where, Edge& edge) {
        bool ok = true;
        // Each axis is checked on its own, so a bad x does not hide a bad y.
        for (const char* axis : {"x", "y"}) {
            auto v = e.find(axis);
            if (v == e.end() || !v->is_number_integer()) {
                Fail(where + "." + axis, "expected a whole-number cell coordinate");
                ok = false;
                continue;
            }
            // Past what an int holds no cell can lie; nearer numbers are judged against the board below.
            const auto coordinate = WholeNumberIn(*v, kIntMin, kIntMax);
            if (!coordinate) {
                Fail(where + "." + axis,
                     v->dump() + " is outside the board's cells 1.." + std::to_string(kMaxSide));
                ok = false;
                continue;
            }
            (axis[0] == 'x' ? edge.cell.x : edge.cell.y) = *coordinate;
        }
        return ok;
    }

    bool ReadEdgeSide(const json& e, const std::string& where, Edge& edge) {
        auto side = e.find("side");
        // Comparing a JSON value with a string is simply false when it holds something else, so no
        // separate type test is needed.
        if (side != e.end() && *side == "E")
            edge.side = Side::East;
        else if (side != e.end() && *side == "N")
            edge.side = Side::North;
        else {
            Fail(where + ".side", "expected \"E\" (towards x + 1) or \"N\" (towards y + 1)");
            return false;
        }
        return true;
    }

    bool ReadEdgeBig(const json& e, const std::string& where, Edge& edge) {
        auto big = e.find("big");
        if (big == e.end()) return true;
        if (!big->is_boolean()) {
            Fail(where + ".big", "expected true or false");
            return false;
        }
        edge.big = big->get<bool>();
        // An explicit false is accepted for edges of any kind; only true has to be justified.
        if (!edge.big) return true;
        // The loop does two jobs: it returns as soon as the edge's own kind is found to have a big
        // model, and otherwise gathers the kinds that do for the message.
        std::string bigKinds;
        for (const BoardElement::EdgeRow& row : BoardElement::EdgeElements()) {
            if (!row.big) continue;
            if (row.edgeKind == edge.kind) return true;
            bigKinds += std::string(bigKinds.empty() ? "a " : " or a ") + row.kind;
        }
        Fail(where + ".big", "only " + bigKinds + " has a big model");
        return false;
    }

    // A saw or door on the border would bar nothing the border does not.
    bool CheckEdgeInside(const Edge& edge, const std::string& where) {
        // Comes before OtherCell. The coordinates may still be anything an int holds, and stepping
        // to the neighbour of the largest int would overflow.
        if (!level_.IsInner(edge.cell)) {
            Fail(where, "cell " + CellText(edge.cell) + " is outside the inner board " +
                            std::to_string(level_.Width()) + " x " + std::to_string(level_.Height()));
            return false;
        }
        // On a board 7 wide, the east side of (7, 3) leads to (8, 3), which is not an inner cell.
        if (!level_.IsInner(edge.OtherCell())) {
            Fail(where,
                 "side " + SideText(edge.side) + " of " + CellText(edge.cell) +
                     " is on the border, outside the inner board; an edge stands between two inner cells");
            return false;
        }
        return true;
    }

    bool CheckEdgeFree(const Edge& edge, const std::string& where) {
        for (std::size_t i = 0; i < level_.edges_.size(); ++i) {
            const Edge& other = level_.edges_[i];
            // Comparing cell and side is enough, because the line between two cells has one way to
            // be written: between (2, 3) and (3, 3) it is the east side of (2, 3). A saw and a
            // door cannot share a line either.
            if (other.cell == edge.cell && other.side == edge.side) {
                Fail(where, "side " + SideText(edge.side) + " of " + CellText(edge.cell) + " already has " +
                                edgeWheres_[i]);
                return false;
            }
        }
        return true;
    }

    void ReadGroups() {
        auto it = doc_.find("groups");
        // The field may be left out; Sequence then answers a single Up for each group.
        if (it == doc_.end()) return;
        if (!it->is_array()) {
            Fail("groups", "expected a list of {\"id\", \"sequence\"}");
            return;
        }
        for (std::size_t i = 0; i < it->size(); ++i)
            ReadGroup((*it)[i], "groups[" + std::to_string(i) + "]");
    }

    void ReadGroup(const json& g, const std::string& where) {
        if (!g.is_object()) {
            Fail(where, "expected {\"id\", \"sequence\"}");
            return;
        }
        ReportUnknownKeys(g, kGroupKeys, where + ".");
        Group group;
        // A group is stored only when both its ID and its sequence are good, so the search for
        // duplicates in ReadGroupId sees accepted groups only.
        bool ok = ReadGroupId(g, where, group);
        ok = ReadSequence(g, where, group) && ok;
        if (ok) level_.groups_.push_back(std::move(group));
    }

    bool ReadGroupId(const json& g, const std::string& where, Group& group) {
        auto id = g.find("id");
        // WholeNumberIn also refuses values that are not numbers, so a missing, wrong or
        // out-of-range ID ends in the same message.
        const auto value = id == g.end() ? std::nullopt : WholeNumberIn(*id, 1, 9);
        if (!value) {
            Fail(where + ".id", "expected a group ID from 1 to 9");
            return false;
        }
        group.id = *value;
        for (const Group& other : level_.groups_)
            if (other.id == group.id) {
                Fail(where + ".id", "group " + std::to_string(group.id) + " is listed twice");
                return false;
            }
        return true;
    }

    bool ReadSequence(const json& g, const std::string& where, Group& group) {
        auto seq = g.find("sequence");
        // A missing sequence means a single Up, while an empty list is kept as no steps at all.
        // LevelCode tells the two apart when it packs the groups.
        if (seq == g.end()) {
            group.sequence = {Brick::Direction::Up};
            return true;
        }
        if (!seq->is_array()) {
            Fail(where + ".sequence", "expected a list of directions");
            return false;
        }
        bool ok = true;
        for (std::size_t i = 0; i < seq->size(); ++i) {
            const json& d = (*seq)[i];
            auto dir = d.is_string() ? DirectionNamed(d.get<std::string>()) : std::nullopt;
            if (!dir) {
                Fail(where + ".sequence[" + std::to_string(i) + "]",
                     "expected \"Up\", \"Right\", \"Down\" or \"Left\"");
                ok = false;
                // Goes on with the next step so that each bad one is named by its index; the
                // shortened sequence is never stored, as ok is already false.
                continue;
            }
            group.sequence.push_back(*dir);
        }
        return ok;
    }

    void ReadAnimateAppearance() {
        auto it = doc_.find("animateAppearance");
        // Left out, the field keeps the level's starting value.
        if (it == doc_.end()) return;
        if (!it->is_boolean()) {
            Fail("animateAppearance", "expected true or false");
            return;
        }
        level_.animateAppearance_ = it->get<bool>();
    }

    // The tutorial hand's gestures: swipe directions such as [1, 0] for a
    // swipe to the right, and optionally where on the screen each one runs
    // (fractions of the screen, [0.5, 0.5] being its centre).
    void ReadTutorial() {
        auto it = doc_.find("tutorial");
        if (it == doc_.end()) return;
        if (!it->is_object()) {
            Fail("tutorial", "expected an object with \"directions\" and optionally \"anchors\"");
            return;
        }
        ReportUnknownKeys(*it, kTutorialKeys, "tutorial.");
        auto directions = it->find("directions");
        // Once a tutorial is given, at least one direction is required; the anchors may be
        // missing.
        if (directions == it->end() || !directions->is_array() || directions->empty()) {
            Fail("tutorial.directions", "expected a list of one or more directions such as [1, 0]");
            return;
        }
        ReadPoints(*directions, "tutorial.directions", level_.tutorialDirections_);
        if (auto anchors = it->find("anchors"); anchors != it->end()) {
            if (!anchors->is_array())
                Fail("tutorial.anchors", "expected a list of points such as [0.5, 0.4]");
            else
                ReadPoints(*anchors, "tutorial.anchors", level_.tutorialAnchors_);
        }
    }

    void ReadPoints(const json& list, const std::string& where, std::vector<Vec2>& out) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& p = list[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                Fail(where + "[" + std::to_string(i) + "]", "expected two numbers [x, y]");
                // Skipping a bad point moves the later ones forward in out, but the recorded error
                // already keeps this level from being returned.
                continue;
            }
            out.emplace_back(p[0].get<float>(), p[1].get<float>());
        }
    }

    // A pack's own notes on a level: a title, the proved fewest counted
    // swipes and one way to do it. The board never reads them.
    void ReadNotes() {
        if (auto it = doc_.find("name"); it != doc_.end()) {
            if (it->is_string())
                level_.name_ = it->get<std::string>();
            else
                Fail("name", "expected a string");
        }
        if (auto it = doc_.find("optimum"); it != doc_.end()) {
            // The limit is the largest int. A level code holds less: LevelCode::Pack leaves out an
            // optimum above 65535.
            if (const auto optimum = WholeNumberIn(*it, 0, kIntMax))
                level_.optimum_ = *optimum;
            else
                Fail("optimum", "expected a whole number of swipes, 0 or more");
        }
        if (auto it = doc_.find("solution"); it != doc_.end()) {
            // The type is tested first, because get_ref throws on a value that is not a string. An
            // empty string has no wrong letter and passes.
            const bool ok = it->is_string() &&
                            it->get_ref<const std::string&>().find_first_not_of("URDL") == std::string::npos;
            if (ok)
                level_.solution_ = it->get<std::string>();
            else
                Fail("solution", "expected a string of the letters U R D L");
        }
    }

    // Both references must outlive the Reader; FromJson creates it and uses it up in one
    // expression.
    const json& doc_;
    ContentErrors& errors_;
    std::size_t errorsBefore_;
    LevelFile level_;
    bool floorRead_ = false, bricksRead_ = false;
    std::vector<std::string> edgeWheres_; // where each accepted edge was written
};

std::optional<LevelFile> LevelFile::Load(const std::filesystem::path& path, ContentErrors& errors) {
    // Opened as binary so that the text reaches the parser without any translation of line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(ContentError{path.string(), "", "cannot be read"});
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string(), errors);
}

std::optional<LevelFile> LevelFile::Parse(const std::string& text, const std::string& file,
                                          ContentErrors& errors) {
    ContentLibrary::Document doc = ContentLibrary::Parse(text, file);
    // The parser's own errors are added to the caller's list and nothing further is checked, as
    // there is no document to look at.
    if (!doc.errors.empty() || !doc.json) {
        errors.insert(errors.end(), doc.errors.begin(), doc.errors.end());
        return std::nullopt;
    }
    return FromJson(*doc.json, file, errors);
}

// The way in for a document that never was a file, such as the board LevelCode::Decode puts
// together. The file argument then only labels the errors.
std::optional<LevelFile> LevelFile::FromJson(const json& json, const std::string& file,
                                             ContentErrors& errors) {
    return Reader(json, file, errors).Read();
}

// The test to make before TileAt, BrickAt or Index when a cell may lie off the board, as none of
// them checks.
bool LevelFile::IsInner(Vec2i cell) const {
    return cell.x >= 1 && cell.x <= size_.x && cell.y >= 1 && cell.y <= size_.y;
}

// Cells lie row by row from (1, 1) at 0. On a board 7 wide, (3, 2) is 1 * 7 + 2 = 9. A cell beyond
// the east side would land in the next row without being noticed.
std::size_t LevelFile::Index(Vec2i cell) const {
    return static_cast<std::size_t>((cell.y - 1) * size_.x + (cell.x - 1));
}

// The reference points into the level and lasts only as long as it does.
const LevelFile::Tile& LevelFile::TileAt(Vec2i cell) const {
    return tiles_[Index(cell)];
}

int LevelFile::BrickAt(Vec2i cell) const {
    return bricks_[Index(cell)];
}

std::vector<Brick::Direction> LevelFile::Sequence(int group) const {
    // IDs are unique among the stored groups, so the first match is the only one.
    for (const Group& g : groups_)
        if (g.id == group) return g.sequence;
    return {Brick::Direction::Up};
}

// Lists the groups that have a brick on the board, in rising order and each once. A group that has
// a sequence but no brick does not appear, nor do ordinary bricks, whose number is 0.
std::vector<int> LevelFile::BrickGroups() const {
    std::vector<int> ids;
    for (int b : bricks_)
        if (b >= 1 && std::find(ids.begin(), ids.end(), b) == ids.end()) ids.push_back(b);
    std::sort(ids.begin(), ids.end());
    return ids;
}
