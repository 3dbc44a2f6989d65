/*
 * Turns settings given as text into fields of a GenParams. Set takes one key and value and is
 * where keys are recognised; Read walks a JSON object, writes each value as text and passes it to
 * Set, so both sources go through the same parsing. The exception is "base", which stays JSON. A
 * failure returns false with the reason in error, and settings taken before it stay in place.
 */
#include "levelgen/GenParams.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace {

// The whole text must be a number: "7x" stops before the end and fails, as do empty text and
// values too large for an int. A leading minus is accepted, so a caller that wants none must test
// for it.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// Strings lose their JSON quotes, which dump would keep and ParseInt would then refuse.
std::string Text(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();
}

} // namespace

bool GenParams::ParseRange(const std::string& text, Range& out) {
    // The search starts at index 1 so that a leading minus is not taken for the separator: "-3" is
    // parsed whole and refused by the last check. "2-4" splits into 2 and 4.
    const auto dash = text.find('-', 1);
    if (dash == std::string::npos) {
        if (!ParseInt(text, out.lo)) return false;
        out.hi = out.lo;
    } else if (!ParseInt(text.substr(0, dash), out.lo) || !ParseInt(text.substr(dash + 1), out.hi)) {
        return false;
    }
    // Refuses reversed ranges such as "4-2". By now out has been written, so rely on it only when
    // the result is true.
    return out.lo >= 0 && out.lo <= out.hi;
}

bool GenParams::Set(const std::string& key, const std::string& value, std::string& error) {
    // The addresses belong to this object, so the map is built on each call. A new range setting
    // needs an entry here and a line in Keys.
    const std::map<std::string, Range*> ranges = {{"width", &width},
                                                  {"height", &height},
                                                  {"walls", &walls},
                                                  {"holes", &holes},
                                                  {"bricks", &bricks},
                                                  {"figures", &figures},
                                                  {"wall-size", &wallSize},
                                                  {"hole-size", &holeSize},
                                                  {"figure-size", &figureSize},
                                                  {"saws", &saws},
                                                  {"doors", &doors},
                                                  {"spikes", &spikes},
                                                  {"buttons", &buttons},
                                                  {"groups", &groups},
                                                  {"group-size", &groupSize},
                                                  {"group-sequence", &groupSequence},
                                                  {"optimum", &optimum}};
    if (auto it = ranges.find(key); it != ranges.end()) {
        if (ParseRange(value, *it->second)) return true;
        // The comma expression stores the message and then yields false; the other failures here
        // use the same form.
        return error = "--" + key + " takes a count or a range such as 2-4, not \"" + value + "\"", false;
    }
    if (key == "size") {
        const auto x = value.find('x');
        int w = 0, h = 0;
        // Both numbers are parsed before either range changes, so a malformed text leaves the size
        // as it was.
        if (x == std::string::npos || !ParseInt(value.substr(0, x), w) || !ParseInt(value.substr(x + 1), h))
            return error = "--size takes WIDTHxHEIGHT, such as 7x9", false;
        width = {w, w}, height = {h, h};
        return true;
    }
    int n = 0;
    if (key == "max-states" || key == "max-optimal-first" || key == "count" || key == "attempts" ||
        key == "seed") {
        // The seed is parsed as an int like the others, so larger values are refused although the
        // field is 64 bits wide.
        if (!ParseInt(value, n) || n < 0) return error = "--" + key + " takes a whole number", false;
        if (key == "max-states") maxStates = n;
        if (key == "max-optimal-first") maxOptimalFirst = n;
        if (key == "count") count = n;
        if (key == "attempts") attempts = n;
        if (key == "seed") seed = static_cast<std::uint64_t>(n);
        return true;
    }
    if (key == "max-random-win") {
        std::istringstream in(value);
        if (!(in >> maxRandomWin)) return error = "--max-random-win takes a chance from 0 to 1", false;
        return true;
    }
    if (key == "min-difficulty") {
        std::istringstream in(value);
        if (!(in >> minDifficulty)) return error = "--min-difficulty takes a number", false;
        return true;
    }
    if (key == "animate" || key == "first" || key == "turn-limit" || key == "depth" || key == "tense") {
        // Other values turn the flag off without an error.
        const bool on = value == "true" || value == "1";
        (key == "animate" ? animate
         : key == "first" ? first
         : key == "depth" ? depth
         : key == "tense" ? tense
                          : turnLimit) = on;
        return true;
    }
    if (key == "layout") {
        static const std::vector<std::string> layouts = {"scatter", "corridor", "pockets", "room",
                                                         "frame",   "best",     "mixed"};
        if (std::find(layouts.begin(), layouts.end(), value) == layouts.end())
            return error = "--layout takes scatter, corridor, pockets, room, frame, best or mixed", false;
        layout = value;
        return true;
    }
    if (key == "teaches") {
        teaches = value;
        return true;
    }
    if (key == "require") {
        // Replaces the earlier list instead of adding to it. Empty pieces are skipped, so the
        // trailing comma Read writes does no harm: "saws,doors," gives two kinds.
        require.clear();
        std::istringstream in(value);
        for (std::string kind; std::getline(in, kind, ',');)
            if (!kind.empty()) require.push_back(kind);
        return true;
    }
    return error = "unknown parameter --" + key, false;
}

bool GenParams::Read(const nlohmann::json& object, std::string& error) {
    if (!object.is_object()) return error = "\"generate\" is an object of parameters", false;
    for (const auto& [key, value] : object.items()) {
        if (key == "base") {
            if (!value.is_object()) return error = "\"base\" is a board with \"floor\" and \"bricks\"", false;
            base = value;
            continue;
        }
        std::string text = Text(value);
        if (key == "require" && value.is_array()) {
            text.clear();
            for (const auto& k : value)
                text += Text(k) + ",";
        }
        if (!Set(key, text, error)) return false;
    }
    return true;
}

// Written by hand, not derived from Set, so the two must be kept in step.
std::string GenParams::Keys() {
    return "  --size WxH | --width N --height N   board (5x5 ... 9x11)\n"
           "  --walls R --wall-size R --holes R --hole-size R\n"
           "  --bricks R --figures R --figure-size R\n"
           "  --saws R --doors R --spikes R --buttons R\n"
           "  --groups R --group-size R --group-sequence R\n"
           "  --animate true|false   (a recipe may also give \"base\": a board to add to)\n"
           "  --optimum R --max-states N --max-random-win P --max-optimal-first N --min-difficulty D\n"
           "  --require walls,saws,doors,spikes,buttons,groups\n"
           "  --first true|false --teaches KIND --turn-limit true|false --depth true|false --tense "
           "true|false\n"
           "  --layout scatter|corridor|pockets|room|frame|best|mixed\n"
           "  --seed N --count N --attempts N\n"
           "  (R is a count or a range: 3 or 2-4)\n";
}
