/*
 * Loads a JSON table of texts into the world's State and answers lookups from it. OnCreate
 * replaces the whole table from the content's locales folder, while LoadLocalsFile merges a file
 * from the data folder over whatever table is there. Both check the file name before reading and
 * go through ParseTable, which builds a separate table, so a failed parse never touches the
 * current one. Format is independent of the table and fills placeholders in a text already looked
 * up.
 */
#include "presentation/LocalizationManager.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/WorldSaves.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
bool ReadText(const fs::path& file, std::string& text) {
    // Binary mode keeps the bytes as they are in the file, with no line-ending translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}
} // namespace

LocalizationManager::State& LocalizationManager::Of(World& world) {
    return world.System<State>();
}

void LocalizationManager::Fields(FieldVisitor& v) {
    v.Field("localizationSource", localizationSource);
}

void LocalizationManager::OnCreate() {
    if (localizationSource.empty()) return;
    // The asset name comes from content, but it still must not walk out of the locales folder.
    std::string text;
    const fs::path root = ContentLibrary::RootOf(world());
    // The order matters: the name is checked before it becomes part of a path, and the text is
    // parsed only once it has been read. The first failure skips the rest and leads to the
    // warning.
    if (!IsPlainFileName(localizationSource) ||
        !ReadText(root / "locales" / (localizationSource + ".json"), text) || !LoadTable(world(), text))
        Log::Warning("Localisation table \"" + localizationSource + "\" cannot be read; texts read " +
                     kMissing);
}

// Returns null both for malformed JSON and for JSON that ReadJson refuses. With exceptions off, a
// parse error shows only as a discarded value, so that is tested first. Comments in the JSON are
// accepted.
std::unique_ptr<LocaleDictionary> LocalizationManager::ParseTable(const std::string& jsonText) {
    const nlohmann::json json = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false,
                                                      /*ignore_comments=*/true);
    auto table = std::make_unique<LocaleDictionary>();
    if (json.is_discarded() || !table->ReadJson(json)) return nullptr;
    return table;
}

bool LocalizationManager::LoadTable(World& world, const std::string& jsonText) {
    State& s = Of(world);
    std::unique_ptr<LocaleDictionary> table = ParseTable(jsonText);
    if (!table) return false;
    s.currentLocalization = std::move(table);
    return true;
}

std::string LocalizationManager::GetLocalizedString(World& world, const std::string& key) {
    State& s = Of(world);
    std::string text;
    if (s.currentLocalization && s.currentLocalization->TryGetValue(key, text)) return text;
    return kMissing;
}

// Accepts a single path component only. Separators of either style are refused on every platform,
// and so is ".." anywhere, which also rules out a name like "a..b".
bool LocalizationManager::IsPlainFileName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return !fs::path(name).is_absolute();
}

bool LocalizationManager::LoadLocalsFile(World& world, const std::string& name) {
    State& s = Of(world);
    const std::string& data = WorldSaves::Of(world).Folder();
    // Without a data folder the path would start at the file system's root.
    if (data.empty()) return false;
    const fs::path folder = fs::path(data) / "Locals";
    std::error_code ec;
    // The folder is made even if the name is then refused. Passing the error code keeps a failure
    // from throwing; the file test below then decides the result.
    fs::create_directories(folder, ec);
    if (!IsPlainFileName(name)) {
        Log::Warning("Locals file name \"" + name + "\" is not a plain file name; nothing loaded");
        return false;
    }
    std::string text;
    const fs::path file = folder / (name + ".json");
    if (!fs::is_regular_file(file, ec) || !ReadText(file, text)) return false;
    std::unique_ptr<LocaleDictionary> loaded = ParseTable(text);
    if (!loaded) return false;
    // With no table yet, the file becomes the table.
    if (!s.currentLocalization) s.currentLocalization = std::make_unique<LocaleDictionary>();
    // Both counts are taken before the merge, because Set can add keys to the table. A file of 3
    // entries merged into a table of 5 still changes its texts, but the result is false.
    const int fileCount = loaded->Count();
    const int tableCount = s.currentLocalization->Count();
    for (const auto& [key, value] : *loaded)
        s.currentLocalization->Set(key, value);
    return fileCount >= tableCount;
}

// Copies the pattern from left to right, replacing each placeholder whose number has an argument:
// "v{0}" with "1.2" gives "v1.2". Inserted text goes straight to the output and is not scanned
// again, so braces inside an argument stay as they are.
std::string LocalizationManager::Format(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '{') {
            std::size_t j = i + 1;
            std::size_t n = 0;
            // Reads at most three digits, which keeps n below 1000 and free of overflow. In
            // "{1234}" the fourth digit stands where the closing brace is expected, so the text
            // stays as written.
            while (j < pattern.size() && j - i <= 3 && pattern[j] >= '0' && pattern[j] <= '9')
                n = n * 10 + static_cast<std::size_t>(pattern[j++] - '0');
            // At least one digit is required, so "{}" is not a placeholder, and the bounds test
            // must come before pattern[j] is read.
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && n < args.size()) {
                out += args[n];
                i = j + 1;
                continue;
            }
        }
        // After a failed match only the brace is copied; the characters behind it are then
        // examined afresh, so "{{0}" still has its inner placeholder filled.
        out += pattern[i++];
    }
    return out;
}
