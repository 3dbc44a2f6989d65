// Every label that content marks as localised names a key of the shipped
// table, so no screen ever shows "NO STRING".
#include "presentation/LocalizationManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// With exceptions turned off, text that does not parse comes back as a discarded value, which is
// neither object nor array. CollectKeys then finds nothing in it, and for the table the check for
// "_keys" fails instead of a throw ending the test.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
}

// The key of a localised label on `object`, or empty when it is not one.
std::string LocalizedKey(const nlohmann::json& object) {
    const auto behaviours = object.find("behaviours");
    if (behaviours == object.end() || !behaviours->is_array()) return {};
    bool localized = false;
    std::string key;
    // The two behaviours can stand in either order, so the whole list is read before deciding. A
    // Label without LocalizedText holds plain text and gives an empty key.
    for (const nlohmann::json& b : *behaviours) {
        const std::string type = b.value("type", "");
        if (type == "LocalizedText") localized = true;
        // Indexing a const json object needs the key to exist, so each level is tested with
        // contains before it is read.
        if (type == "Label" && b.contains("fields") && b["fields"].contains("text") &&
            b["fields"]["text"].is_string())
            key = b["fields"]["text"].get<std::string>();
    }
    return localized ? key : std::string();
}

// Walks depth first through nested objects and arrays. `where` is passed down unchanged, so a
// failure names the file and the labelled object but not its parents.
void CollectKeys(const nlohmann::json& node, const std::string& where,
                 std::vector<std::pair<std::string, std::string>>& out) {
    if (node.is_object()) {
        if (const std::string key = LocalizedKey(node); !key.empty())
            out.emplace_back(key, where + ": " + node.value("name", "?"));
        // The members are visited even when this object gave a key, because child objects may
        // carry labels of their own.
        for (const auto& [name, value] : node.items())
            CollectKeys(value, where, out);
    } else if (node.is_array()) {
        for (const nlohmann::json& item : node)
            CollectKeys(item, where, out);
    }
}

TEST(LocalizedLabels, EveryKeyInContentIsInTheTable) {
    const fs::path content = KERF_CONTENT_DIR;
    const nlohmann::json table = ReadJson(content / "locales" / "en.json");
    ASSERT_TRUE(table.contains("_keys"));
    std::set<std::string> keys;
    for (const auto& k : table["_keys"])
        keys.insert(k.get<std::string>());

    std::vector<std::pair<std::string, std::string>> used;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::recursive_directory_iterator(content / folder))
            if (entry.path().extension() == ".json")
                CollectKeys(ReadJson(entry.path()), fs::relative(entry.path(), content).string(), used);
    // Without this, a renamed folder field or behaviour type would leave nothing to check and the
    // loop below would pass on an empty list.
    EXPECT_FALSE(used.empty()) << "content has localised labels";
    for (const auto& [key, where] : used)
        EXPECT_TRUE(keys.contains(key)) << where << " asks for \"" << key << "\"";
}

} // namespace
