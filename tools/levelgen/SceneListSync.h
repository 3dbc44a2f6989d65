#pragma once
// Writes the level lists of LevelManager in content/scenes/Main.json from
// the shipped packs, so nobody keeps them by hand. Only the values of those
// list fields are replaced, in the text itself: comments, layout and every
// other field of the scene stay as their owners wrote them.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class SceneListSync {
  public:
    static bool Write(const std::string& contentDir, std::string& error);

    // Replaces the array value of "key" in a scene file's text.
    static bool ReplaceArray(std::string& text, const std::string& key, const nlohmann::json& values,
                             std::string& error);

  private:
    // A list item as the scene files write it: records as {"key": value, ...}.
    static std::string ItemText(const nlohmann::json& value);
    // `indent` is the key's column, `column` where the list opens.
    static std::string ArrayText(const nlohmann::json& values, std::size_t indent, std::size_t column);
    static std::size_t ArrayEnd(const std::string& text, std::size_t open);
};
