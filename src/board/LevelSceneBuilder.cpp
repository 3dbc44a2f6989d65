/*
 * Turns a checked LevelFile into scene JSON and makes folders of level files loadable by scene
 * name. SceneWriter walks the level and gathers template instances into one object list, with
 * positions from CellCentre. LevelIndex maps scene names to paths, and a scene provider built on
 * it loads and builds a level when its scene is asked for. Building reports no errors of its own
 * and leans on the checks made while the file was read; problems in a file come out through
 * LevelFile::Load.
 */
#include "board/LevelSceneBuilder.h"

#include "board/BoardElement.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

using nlohmann::json;

namespace {

json Position(const Vec3& p) {
    return json::array({p.x, p.y, p.z});
}

json Instance(const char* templateName, const std::string& name, const Vec3& position) {
    return json{{"template", templateName}, {"name", name}, {"position", Position(position)}};
}

std::string CellName(const char* what, Vec2i cell) {
    return std::string(what) + " (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

json DirectionNames(const std::vector<Brick::Direction>& directions) {
    json names = json::array();
    for (Brick::Direction d : directions)
        names.push_back(EnumName(d));
    return names;
}

// Builds the object list of one level, one kind of element after another.
class SceneWriter {
  public:
    // Keeps a reference, so the level must outlive the writer; BuildScene meets this by using the
    // writer within one expression.
    explicit SceneWriter(const LevelFile& level) : level_(level) {}

    // Moves the object list out at the end, so a writer is good for one call. The steps set the
    // order of the objects in the scene.
    json Write() {
        AddController();
        AddFloor();
        AddWalls();
        AddCells();
        AddEdges();
        AddBricks();
        AddTutorial();
        return json{{"objects", std::move(objects_)}};
    }

  private:
    Vec3 Centre(Vec2i cell) const { return LevelSceneBuilder::CellCentre(cell, level_.Size()); }

    template <class Visit> void ForEachInnerCell(Visit visit) const {
        for (int y = 1; y <= level_.Height(); ++y)
            for (int x = 1; x <= level_.Width(); ++x)
                visit(Vec2i(x, y));
    }

    void AddController() {
        json root{{"template", "Level"}, {"name", level_.SceneName()}};
        root["fields"]["BrickCutGame"] = {
            {"playZoneSize", json::array({level_.Width(), level_.Height()})},
            {"animateAppearance", level_.AnimateAppearance()},
        };
        // Absent notes are left out rather than written as -1 or an empty string. An optimum of 0
        // is a real value and is written.
        if (level_.Optimum() >= 0) root["fields"]["BrickCutGame"]["optimum"] = level_.Optimum();
        if (!level_.Solution().empty()) root["fields"]["BrickCutGame"]["solution"] = level_.Solution();
        objects_.push_back(std::move(root));
    }

    // One tile under every cell that is not a wall: holes and spikes hide
    // theirs, and the finish wave flips them all.
    void AddFloor() {
        // The parent has neither template nor position; its children carry the cell centres
        // themselves.
        json floor{{"name", "Floor"}, {"children", json::array()}};
        ForEachInnerCell([&](Vec2i cell) {
            if (level_.TileAt(cell).kind != LevelFile::TileKind::Wall)
                floor["children"].push_back(
                    Instance("Floor Cell", CellName("Floor Cell", cell), Centre(cell)));
        });
        objects_.push_back(std::move(floor));
    }

    // The border gets walls too: holes beside it show their press plates,
    // and the board is seen enclosed.
    void AddWalls() {
        json walls{{"name", "Walls"}, {"children", json::array()}};
        // Runs one cell past the inner board on all sides: a 3 by 2 board gives 5 by 4 cells, 14
        // of them border.
        for (int y = 0; y <= level_.Height() + 1; ++y)
            for (int x = 0; x <= level_.Width() + 1; ++x) {
                const Vec2i cell(x, y);
                const bool border = !level_.IsInner(cell);
                // The border test must come first, because tiles are stored for inner cells only
                // and TileAt must not be asked about a border cell.
                if (border || level_.TileAt(cell).kind == LevelFile::TileKind::Wall)
                    walls["children"].push_back(Instance("Wall", CellName("Wall", cell), Centre(cell)));
            }
        objects_.push_back(std::move(walls));
    }

    void AddCells() {
        ForEachInnerCell([&](Vec2i cell) {
            const LevelFile::Tile& tile = level_.TileAt(cell);
            if (auto obj = CellObject(tile, cell)) objects_.push_back(std::move(*obj));
        });
    }

    // A tile whose element has no template adds no object here. `dress` is optional and gets the
    // tile along with the instance, so it can set what depends on that tile.
    std::optional<json> CellObject(const LevelFile::Tile& tile, Vec2i cell) const {
        const BoardElement& element = BoardElement::ForTile(tile);
        if (!element.templateName) return std::nullopt;
        json instance = Instance(element.templateName, CellName(element.templateName, cell), Centre(cell));
        if (element.dress) element.dress(tile, instance);
        return instance;
    }

    // A saw or door stands on the middle of its cell side, turned a quarter
    // when it lies between a south and a north cell.
    void AddEdges() {
        for (const LevelFile::Edge& edge : level_.Edges()) {
            const bool north = edge.side == LevelFile::Side::North;
            // On a 5 by 5 board the east side of cell (2, 3) lies between centres x = -1 and x =
            // 0, so the object stands at x = -0.5, z = 0.
            const Vec3 position = (Centre(edge.cell) + Centre(edge.OtherCell())) * 0.5f;
            const BoardElement::EdgeRow& element = BoardElement::ForEdge(edge);
            // The suffix keeps names apart when one cell has the same kind of object on both its
            // east and north sides.
            json obj = Instance(element.templateName,
                                CellName(element.objectName, edge.cell) + (north ? " N" : " E"), position);
            obj["rotation"] = json::array({0, north ? 90 : 0, 0});
            objects_.push_back(std::move(obj));
        }
    }

    void AddBricks() {
        json bricks{{"name", "Bricks"}, {"children", json::array()}};
        // Ordered by ID, so the groups are written in ascending order wherever their bricks lie on
        // the board.
        std::map<int, json> groups;
        // North row first, as the file reads.
        for (int y = level_.Height(); y >= 1; --y)
            for (int x = 1; x <= level_.Width(); ++x) {
                const Vec2i cell(x, y);
                const int group = level_.BrickAt(cell);
                if (group == LevelFile::kNoBrick) continue;
                const char* templateName = BoardElement::ForBrickGroup(group).templateName;
                json brick = Instance(templateName, CellName(templateName, cell), Centre(cell));
                if (group == 0) {
                    bricks["children"].push_back(std::move(brick));
                    continue;
                }
                // A group's object is made when its first brick turns up, so a sequence given for
                // a group without bricks writes nothing. Bricks read as 2, 0, 1, 2 end as the
                // plain "Bricks" parent with one child, then group 1 with one, then group 2 with
                // two.
                if (!groups.contains(group)) groups[group] = GroupObject(group);
                groups[group]["children"].push_back(std::move(brick));
            }
        // Written even when it has no children, and ahead of the groups.
        objects_.push_back(std::move(bricks));
        for (auto& [id, group] : groups)
            objects_.push_back(std::move(group));
    }

    // The sequence is never missing: a group the file gives none for gets the default from
    // LevelFile::Sequence.
    json GroupObject(int group) const {
        json obj{{"template", "Brick Group"}, {"name", "Brick Group " + std::to_string(group)}};
        obj["fields"]["BlocksGroup"] = {{"groupID", group},
                                        {"sequence", DirectionNames(level_.Sequence(group))}};
        obj["children"] = json::array();
        return obj;
    }

    const LevelFile& level_;
    // The tutorial hand's overlay, with the level's gestures as flat lists.
    void AddTutorial() {
        // Gestures decide whether there is an overlay; anchors without gestures are dropped.
        if (level_.TutorialDirections().empty()) return;
        // Two numbers per vector, x before y: gestures (1, 0) and (0, -1) become 1, 0, 0, -1, so a
        // reader has to take them in pairs.
        json directions = json::array(), anchors = json::array();
        for (const Vec2& d : level_.TutorialDirections())
            directions.push_back(d.x), directions.push_back(d.y);
        for (const Vec2& a : level_.TutorialAnchors())
            anchors.push_back(a.x), anchors.push_back(a.y);
        json tutorial{{"template", "Tutorial"}, {"name", "Tutorial"}};
        tutorial["fields"]["TutorialCanvas"] = {{"directions", directions}, {"customAnchors", anchors}};
        objects_.push_back(std::move(tutorial));
    }

    json objects_ = json::array();
};

// Scene name to level file, read once from the folder when first asked.
class LevelIndex {
  public:
    explicit LevelIndex(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Whichever thread asks first does the reading while others wait. The map is not changed after
    // that, so the returned pointer stays good as long as the index lives.
    const std::filesystem::path* Find(const std::string& scene) {
        std::call_once(read_, [this] { Read(); });
        auto it = files_.find(scene);
        return it == files_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, std::filesystem::path>& All() {
        std::call_once(read_, [this] { Read(); });
        return files_;
    }

  private:
    void Read() {
        std::error_code ec;
        // A missing folder leaves the index empty for good, since it is read once; files added
        // after the first lookup are not seen either.
        if (!std::filesystem::is_directory(folder_, ec)) return;
        std::vector<std::filesystem::path> paths;
        // Each game mode keeps its pack in a folder of its own.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, ec))
            if (entry.path().extension() == ".json") paths.push_back(entry.path());
        // Sorted, so that of two files claiming one scene the same one wins every run.
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths)
            Index(path);
    }

    void Index(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Parse problems are not passed on here, as the document is used just to find the scene
        // name.
        const ContentLibrary::Document doc = ContentLibrary::Parse(text.str(), path.string());
        // A broken file is still indexed under its file name, so loading it
        // reports what is wrong instead of "no such scene".
        std::string scene = path.stem().string();
        if (doc.json && doc.json->is_object())
            if (auto it = doc.json->find("scene"); it != doc.json->end() && it->is_string()) scene = *it;
        // `emplace` keeps the entry already there. Two files called 01.json in different folders,
        // neither naming a scene, both claim "01": the one whose path sorts first wins, and the
        // other is left out with a warning.
        if (!files_.emplace(scene, path).second)
            Log::Warning("level " + path.string() + " names scene \"" + scene + "\", already given by " +
                         files_[scene].string());
    }

    std::filesystem::path folder_;
    std::once_flag read_;
    std::map<std::string, std::filesystem::path> files_;
};

} // namespace

json LevelSceneBuilder::BuildScene(const LevelFile& level) {
    return SceneWriter(level).Write();
}

// Cell to world position, on whole units, with north along +z. The added 2 counts the border
// cells. Width 5 gives hx = 3, so cells 1 to 5 lie at -2 to 2. Width 4 also gives 3, so cells 1 to
// 4 lie at -2 to 1: an even board sits half a unit off the origin.
Vec3 LevelSceneBuilder::CellCentre(Vec2i cell, Vec2i size) {
    const int hx = (size.x + 2) / 2, hy = (size.y + 2) / 2;
    return Vec3(static_cast<float>(cell.x - hx), 0.0f, static_cast<float>(cell.y - hy));
}

// Both callbacks share one index, which lives as long as either of them is kept. Registering reads
// nothing; the folder is scanned at the first question about a scene.
void LevelSceneBuilder::AddLevelScenes(ContentLibrary& content, const std::filesystem::path& folder) {
    auto index = std::make_shared<LevelIndex>(folder);
    content.AddSceneProvider(ContentLibrary::SceneProvider{
        [index](const std::string& name) { return index->Find(name) != nullptr; },
        [index](const std::string& name, ContentErrors& errors) -> std::optional<json> {
            const std::filesystem::path* path = index->Find(name);
            // An unknown name returns nothing and adds no error, while a level that fails to read
            // leaves its problems in `errors`.
            if (!path) return std::nullopt;
            auto level = LevelFile::Load(*path, errors);
            if (!level) return std::nullopt;
            return BuildScene(*level);
        }});
}

std::optional<std::filesystem::path>
LevelSceneBuilder::FindLevelFile(const std::filesystem::path& contentRoot, const std::string& scene) {
    // "levels" is searched first and so wins over "boards" for the same scene name. Each call
    // scans the folders anew, so this is costly in a loop. The path is returned by value because
    // the index ends with the loop pass.
    for (const char* folder : {"levels", "boards"}) {
        LevelIndex index(contentRoot / folder);
        if (const std::filesystem::path* path = index.Find(scene)) return *path;
    }
    return std::nullopt;
}

std::map<std::string, std::filesystem::path>
LevelSceneBuilder::LevelFiles(const std::filesystem::path& contentRoot) {
    // Returns a copy of the map, as the index is local. Scenes from "boards" are not in it.
    LevelIndex index(contentRoot / "levels");
    return index.All();
}

void LevelSceneBuilder::AddLevelScenes(ContentLibrary& content) {
    // Without a content root there is no folder to look in. Each call past this point registers
    // two more providers, so callers should not repeat it for the same library.
    if (content.root().empty()) return;
    AddLevelScenes(content, content.root() / "levels");
    // Boards in the level format that are no level of any mode (the store's
    // demo board): loadable by scene name, never played for progress.
    AddLevelScenes(content, content.root() / "boards");
}
