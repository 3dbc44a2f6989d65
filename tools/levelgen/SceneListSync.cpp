/*
 * Rewrites the lists in Main.json by splicing new array text over the old, without parsing the
 * scene as a whole. Write gathers scene names and numbers per pack and calls ReplaceArray for each
 * field, which finds the key, lets ArrayEnd find the closing bracket and has ArrayText lay out the
 * new values. All splices happen in one string in memory, and the file is written after the last
 * has succeeded, so an error before that leaves it untouched.
 */
#include "tools/levelgen/SceneListSync.h"

#include "tools/levelgen/PackCatalogue.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

constexpr std::size_t kLineWidth = 110;

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

} // namespace

// `open` must be the index of the opening bracket. In ["a]", [1]] the depth goes 1, 2, 1, 0 and
// the last bracket is returned, because the one inside the string is skipped. Text that ends first
// gives npos.
std::size_t SceneListSync::ArrayEnd(const std::string& text, std::size_t open) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[')
            ++depth;
        else if (c == ']' && --depth == 0)
            return i;
    }
    return std::string::npos;
}

// dump() alone would print an object without spaces, so objects are put together here, and nested
// ones by recursion: {"level": "A", "swipes": 3}.
std::string SceneListSync::ItemText(const json& value) {
    if (!value.is_object()) return value.dump();
    std::string out = "{";
    for (auto it = value.begin(); it != value.end(); ++it)
        out += (it == value.begin() ? "" : ", ") + json(it.key()).dump() + ": " + ItemText(it.value());
    return out + "}";
}

std::string SceneListSync::ArrayText(const json& values, std::size_t indent, std::size_t column) {
    std::vector<std::string> items;
    // Starts with the two brackets and counts a separator for every item, the last included: "A"
    // and "B" count as 12 where the text takes 10. The two spare columns leave room for a comma
    // after the list.
    std::size_t total = 2;
    for (const auto& v : values) {
        items.push_back(ItemText(v));
        total += items.back().size() + 2;
    }
    if (column + total <= kLineWidth) {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i)
            out += (i ? ", " : "") + items[i];
        return out + "]";
    }
    // Long lists wrap, one run of items per line under the key.
    const std::string pad(indent + 2, ' ');
    std::string out = "[\n" + pad, line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
        // The 1 is the space before the item. An item too wide for a line still goes out, alone on
        // its line, since an empty line is never broken.
        if (!line.empty() && pad.size() + line.size() + 1 + item.size() > kLineWidth) {
            out += line + "\n" + pad;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + item;
    }
    return out + line + "\n" + std::string(indent, ' ') + "]";
}

// Changes the text only in its last step, so each error return leaves it as it was.
bool SceneListSync::ReplaceArray(std::string& text, const std::string& key, const json& values,
                                 std::string& error) {
    const std::string quoted = "\"" + key + "\"";
    std::size_t at = text.find(quoted);
    if (at == std::string::npos) return error = "Main.json has no field \"" + key + "\"", false;
    // The search is plain text and cannot tell a field from another mention of the same quoted
    // name, so a second occurrence is refused rather than choosing one.
    if (text.find(quoted, at + 1) != std::string::npos)
        return error = "Main.json names \"" + key + "\" more than once", false;
    std::size_t open = text.find_first_not_of(" \t\r\n", at + quoted.size());
    if (open == std::string::npos || text[open] != ':')
        return error = "Main.json: \"" + key + "\" is not followed by a value", false;
    open = text.find_first_not_of(" \t\r\n", open + 1);
    if (open == std::string::npos || text[open] != '[')
        return error = "Main.json: \"" + key + "\" is not a list", false;
    const std::size_t close = ArrayEnd(text, open);
    if (close == std::string::npos) return error = "Main.json: the list of \"" + key + "\" never ends", false;
    // For a line of four spaces, then "levels": [, the indent is 4 and the column 14; wrapped
    // items then start at column 6. On the first line of the text there is no newline before the
    // key, and the count starts at 0.
    const std::size_t lineStart = text.rfind('\n', at);
    const std::size_t indent = at - (lineStart == std::string::npos ? 0 : lineStart + 1);
    const std::size_t column = open - (lineStart == std::string::npos ? 0 : lineStart + 1);
    text.replace(open, close - open + 1, ArrayText(values, indent, column));
    return true;
}

bool SceneListSync::Write(const std::string& contentDir, std::string& error) {
    std::vector<PackCatalogue::Pack> packs;
    if (!PackCatalogue::Read(contentDir, packs, error)) return false;
    const std::string path = (std::filesystem::path(contentDir) / "scenes" / "Main.json").string();
    std::string text;
    if (!ReadText(path, text)) return error = path + " cannot be read", false;
    for (const auto& pack : packs) {
        json scenes = json::array(), numbers = json::array(), records = json::array();
        for (const auto& level : pack.levels) {
            scenes.push_back(level.draft.scene);
            // Asked of every level, even in a mode whose list carries no numbers, so one unproved
            // level stops the whole write.
            if (!level.draft.optimum) return error = level.path + " has no proved \"optimum\"", false;
            const int number = PackCatalogue::NumberFor(pack.mode->number, *level.draft.optimum);
            numbers.push_back({{"swipes", number}});
            records.push_back({{"level", level.draft.scene}, {"swipes", number}});
        }
        // Three shapes: no number gives a list of names; a number without a field of its own gives
        // records with both; a separate numbers field gives names in one list and swipes in the
        // other, matched by position.
        const bool listHoldsRecords = pack.mode->number != PackCatalogue::Number::None && !pack.mode->numbers;
        if (!ReplaceArray(text, pack.mode->list, listHoldsRecords ? records : scenes, error)) return false;
        if (pack.mode->numbers && !ReplaceArray(text, pack.mode->numbers, numbers, error)) return false;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) return error = path + " cannot be written", false;
    return true;
}
