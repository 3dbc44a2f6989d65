#pragma once
// Every player-facing text, looked up by key in one table. The table is a
// text asset of this build (content/locales/<name>.json) named on the
// manager's scene object; once loaded it serves every later scene.
#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "presentation/LocaleDictionary.h"

#include <memory>
#include <string>
#include <vector>

class LocalizationManager : public Behaviour {
  public:
    static constexpr const char* kMissing = "NO STRING";

    // The table's asset name: content/locales/<localizationSource>.json. Unset = no table.
    std::string localizationSource;
    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        std::unique_ptr<LocaleDictionary> currentLocalization;
    };
    static State& Of(World& world);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

    // The text for `key`; "NO STRING" without a table or for an absent key.
    static std::string GetLocalizedString(World& world, const std::string& key);
    // Makes the JSON text the table; text that does not parse as a table
    // leaves the one loaded before (or none) in place. True when it took.
    static bool LoadTable(World& world, const std::string& jsonText);
    // Merges <data>/Locals/<name>.json into the table: its texts win. Only a
    // plain file name is accepted; anything that could reach outside that
    // folder loads nothing. True when the file has at least as many entries
    // as the table had.
    static bool LoadLocalsFile(World& world, const std::string& name);
    static bool IsPlainFileName(const std::string& name);
    // Fills the numbered placeholders {0}, {1}... of a text; others stay as written.
    static std::string Format(const std::string& pattern, const std::vector<std::string>& args);

  private:
    static std::unique_ptr<LocaleDictionary> ParseTable(const std::string& jsonText);
};
