#pragma once
// Turns a level file into a level scene: the play controller, floor tiles,
// walls (the border's too), holes, spikes, keys, buttons, saws, doors, and
// the bricks, each group under its own parent. Every element is an instance
// of a template in content/templates, so the look of a level is content and
// the board finds its level through the engine's queries as in any scene.
#include "board/LevelFile.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

class ContentLibrary;

class LevelSceneBuilder {
  public:
    // The scene file content for one level.
    static nlohmann::json BuildScene(const LevelFile& level);

    // Makes every level file of `folder` loadable by its scene name. The
    // folder is read on the first question, each file again on each load.
    static void AddLevelScenes(ContentLibrary& content, const std::filesystem::path& folder);
    // The same for the levels under the content library's own root, and for
    // its boards folder (boards that are no level of any mode).
    static void AddLevelScenes(ContentLibrary& content);

    // The level file under the content root's levels or boards that names
    // that scene; nothing when none does.
    static std::optional<std::filesystem::path> FindLevelFile(const std::filesystem::path& contentRoot,
                                                              const std::string& scene);
    // Every level file under the content root's levels, by the scene it names.
    static std::map<std::string, std::filesystem::path> LevelFiles(const std::filesystem::path& contentRoot);

    // World centre of a grid cell of a board of `size` inner cells.
    static Vec3 CellCentre(Vec2i cell, Vec2i size);
};
