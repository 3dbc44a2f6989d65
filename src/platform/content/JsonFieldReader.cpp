/*
 * Copies the values of one JSON object into typed variables, one named field at a time, and
 * collects a located error for each value that does not fit. The same Field calls are made in two
 * passes: the values pass sets plain data and notes which names were asked for, the references
 * pass sets links between objects, which must exist by then. ValueFor decides for both passes
 * whether a field is looked at. A field that is absent keeps what it held, and so does one whose
 * own value is malformed. ReportUnknownFields belongs after the last Field call of the values
 * pass, since it compares the JSON's keys with the names noted so far.
 */
#include "platform/content/JsonFieldReader.h"

#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <limits>

using nlohmann::json;

namespace {
// The length must match exactly. A bad element stops the loop with the earlier ones already
// written to `out`, so callers pass a scratch array and copy from it only on success.
bool ParseNumbers(const json& j, float* out, std::size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool ParseInt(const json& j, int& out) {
    // Unsigned values go first because is_number_integer() is true for them too, and one above the
    // int64 range would wrap when read as signed. 2147483648 is refused here rather than turning
    // negative.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    // A number written with a fraction or exponent is stored as a float, so 3.0 is refused as well
    // as 3.5.
    if (!j.is_number_integer()) return false;
    const auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColour(const std::string& s, Rgba& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // Seven characters give three rounds and nine give four, so without an alpha pair the last
    // channel stays 1. "#ff8000" becomes 1, 128/255 (about 0.5), 0 and alpha 1.
    for (std::size_t c = 0; c * 2 + 1 < s.size(); ++c) {
        const int hi = HexDigit(s[c * 2 + 1]), lo = HexDigit(s[c * 2 + 2]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Rgba{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string EscapeKey(const std::string& key) {
    // JSON pointer escaping, so a path stays readable back to its value.
    std::string out;
    // One walk over the input, so the '~' of an escape just written is not escaped again: "a/b~c"
    // becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JoinNames(std::span<const char* const> names) {
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i)
        s += (i ? ", " : "") + std::string(names[i]);
    return s;
}
} // namespace

JsonFieldReader::JsonFieldReader(const json& fields, std::string file, std::string path,
                                 ContentErrors& errors, Pass pass, Context context)
    : fields_(fields), file_(std::move(file)), path_(std::move(path)), errors_(errors), pass_(pass),
      context_(context) {}

bool JsonFieldReader::ParseRgba(const json& j, Rgba& out) {
    if (j.is_string()) return ParseHexColour(j.get_ref<const std::string&>(), out);
    // Three numbers leave alpha at 1. The second attempt may overwrite channels the first had
    // filled, which does no harm as both read the same array.
    float c[4] = {1, 1, 1, 1};
    if (!ParseNumbers(j, c, 4) && !ParseNumbers(j, c, 3)) return false;
    out = Rgba{c[0], c[1], c[2], j.size() == 4 ? c[3] : 1.0f};
    return true;
}

bool JsonFieldReader::ParseVec3(const json& j, Vec3& out) {
    float c[3];
    if (!ParseNumbers(j, c, 3)) return false;
    out = Vec3(c[0], c[1], c[2]);
    return true;
}

// ValueFor says nothing about a value that is not an object, it just finds no fields in it; this
// is where that mistake gets its one error.
bool JsonFieldReader::CheckIsObject() {
    if (fields_.is_object()) return true;
    Fail(path_, "expected an object of field values");
    return false;
}

void JsonFieldReader::Fail(const std::string& where, const std::string& reason) {
    errors_.push_back(ContentError{file_, where, reason});
}

// Under the path "/objects/3" the field "speed" is reported at "/objects/3/speed".
std::string JsonFieldReader::PathOf(const char* name) const {
    return path_ + "/" + EscapeKey(name);
}

const json* JsonFieldReader::ValueFor(const char* name, bool isReference) {
    if (!fields_.is_object()) return nullptr;
    // Noted before the lookup and whether or not the key is there. Noting it in the values pass
    // also covers reference fields, which would otherwise be reported as unknown.
    if (pass_ == Pass::Values) visited_.emplace_back(name);
    // Plain fields look absent in the references pass, so they are neither set nor reported a
    // second time.
    if (pass_ == Pass::References && !isReference) return nullptr;
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &*it;
}

// Call it only on an object: items() on an array hands out the indexes as keys, and each would be
// reported as a field.
void JsonFieldReader::ReportUnknownFields(const std::string& ownerName) {
    if (pass_ != Pass::Values) return;
    for (const auto& [key, value] : fields_.items())
        if (std::find(visited_.begin(), visited_.end(), key) == visited_.end())
            Fail(path_ + "/" + EscapeKey(key), "unknown field \"" + key + "\" of " + ownerName);
}

template <class T, class Parse>
void JsonFieldReader::ReadValue(const char* name, T& v, const char* expected, Parse parse) {
    const json* j = ValueFor(name, false);
    if (!j) return;
    // The parser works on a copy because it may fail halfway: for [3, "a"] a Vec2i parser has
    // already stored x when y is refused, and `v` must keep its old pair.
    T parsed = v;
    if (parse(*j, parsed))
        v = std::move(parsed);
    else
        Fail(PathOf(name), std::string("expected ") + expected);
}

// Replaces the whole list or leaves it alone; nothing is merged, and an empty JSON list empties
// `v`. The loop goes on after a bad element so that one load reports them all: [1, "x", "y"] gives
// errors at index 1 and index 2.
template <class T, class Parse>
void JsonFieldReader::ReadList(const char* name, std::vector<T>& v, const char* expected, Parse parse) {
    const json* j = ValueFor(name, false);
    if (!j) return;
    if (!j->is_array()) {
        Fail(PathOf(name), std::string("expected a list of ") + expected);
        return;
    }
    std::vector<T> parsed(j->size());
    bool ok = true;
    for (std::size_t i = 0; i < j->size(); ++i)
        if (!parse((*j)[i], parsed[i])) {
            Fail(PathOf(name) + "/" + std::to_string(i), std::string("expected ") + expected);
            ok = false;
        }
    if (ok) v = std::move(parsed);
}

void JsonFieldReader::Field(const char* name, bool& v) {
    ReadValue(name, v, "true or false", [](const json& j, bool& out) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    });
}

void JsonFieldReader::Field(const char* name, int& v) {
    ReadValue(name, v, "a whole number", ParseInt);
}

void JsonFieldReader::Field(const char* name, float& v) {
    ReadValue(name, v, "a number", [](const json& j, float& out) {
        // Whole numbers pass too, so 3 and 3.0 mean the same to a float field.
        if (!j.is_number()) return false;
        out = j.get<float>();
        return true;
    });
}

void JsonFieldReader::Field(const char* name, std::string& v) {
    ReadValue(name, v, "a string", [](const json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    });
}

void JsonFieldReader::Field(const char* name, Vec2i& v) {
    ReadValue(name, v, "[x, y] of whole numbers", [](const json& j, Vec2i& out) {
        return j.is_array() && j.size() == 2 && ParseInt(j[0], out.x) && ParseInt(j[1], out.y);
    });
}

void JsonFieldReader::Field(const char* name, Vec2& v) {
    ReadValue(name, v, "[x, y]", [](const json& j, Vec2& out) {
        float c[2];
        if (!ParseNumbers(j, c, 2)) return false;
        out = Vec2(c[0], c[1]);
        return true;
    });
}

void JsonFieldReader::Field(const char* name, Vec3& v) {
    ReadValue(name, v, "[x, y, z]", ParseVec3);
}

void JsonFieldReader::Field(const char* name, Rgba& v) {
    ReadValue(name, v, "a colour: [r, g, b, a] or \"#rrggbb[aa]\"", ParseRgba);
}

void JsonFieldReader::Field(const char* name, std::vector<int>& v) {
    ReadList(name, v, "a whole number", ParseInt);
}

void JsonFieldReader::Field(const char* name, std::vector<float>& v) {
    ReadList(name, v, "a number", [](const json& j, float& out) {
        if (!j.is_number()) return false;
        out = j.get<float>();
        return true;
    });
}

void JsonFieldReader::Field(const char* name, std::vector<std::string>& v) {
    ReadList(name, v, "a string", [](const json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    });
}

void JsonFieldReader::Field(const char* name, std::vector<Rgba>& v) {
    ReadList(name, v, "a colour: [r, g, b, a] or \"#rrggbb[aa]\"", ParseRgba);
}

// Reads a list of structs through callbacks: `start` is told the count, `visit` reads record i
// with a reader of its own, and `commit` is called only when the values pass added no error. The
// references pass calls `visit` alone, on the records that are already there.
void JsonFieldReader::RecordListField(const char* name, const RecordList& list) {
    // Records may hold references, so the list is seen in both passes.
    const json* j = ValueFor(name, true);
    if (!j) return;
    const std::string where = PathOf(name);
    // With a different count the records do not line up with the JSON, and an index could point
    // past the end of the list.
    if (pass_ == Pass::References) {
        // The values pass replaced the list and reported what was wrong.
        if (!j->is_array() || j->size() != list.size) return;
        for (std::size_t i = 0; i < j->size(); ++i) {
            if (!(*j)[i].is_object()) continue;
            JsonFieldReader record((*j)[i], file_, where + "/" + std::to_string(i), errors_, pass_, context_);
            list.visit(i, record);
        }
        return;
    }
    if (!j->is_array()) {
        Fail(where, "expected a list of objects");
        return;
    }
    // The error list is shared with the enclosing reader and may already hold entries from other
    // fields. Comparing sizes counts only what this list added, including errors from lists nested
    // in its records.
    const std::size_t errorsBefore = errors_.size();
    list.start(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        const std::string at = where + "/" + std::to_string(i);
        if (!(*j)[i].is_object()) {
            Fail(at, "expected an object of the record's fields");
            continue;
        }
        // The record's reader gets the index in its path, so a fault inside it is reported at a
        // place such as "/waves/2/count".
        JsonFieldReader record((*j)[i], file_, at, errors_, pass_, context_);
        list.visit(i, record);
        // Has to follow `visit`, which is what makes the record ask for its field names.
        record.ReportUnknownFields(std::string("a record of ") + name);
    }
    if (errors_.size() == errorsBefore) list.commit();
}

// Null, bare or inside the object form, and an empty name both mean no template. A name is checked
// only when the context has a library, and only for being there: the template itself is not loaded
// at this point.
bool JsonFieldReader::ParseTemplateRef(const json& j, TemplateRef& out, const std::string& where) {
    const json* nameValue = &j;
    if (j.is_object() && j.size() == 1 && j.contains("template")) nameValue = &j["template"];
    if (nameValue->is_null()) {
        out = TemplateRef{};
        return true;
    }
    if (!nameValue->is_string()) {
        Fail(where, "expected a template name or {\"template\": \"Name\"}");
        return false;
    }
    const auto& name = nameValue->get_ref<const std::string&>();
    if (!name.empty() && context_.library && !context_.library->HasTemplate(name)) {
        Fail(where, "no template named \"" + name + "\"");
        return false;
    }
    out = TemplateRef{name};
    return true;
}

void JsonFieldReader::Field(const char* name, TemplateRef& v) {
    const json* j = ValueFor(name, false);
    if (!j) return;
    TemplateRef parsed;
    if (ParseTemplateRef(*j, parsed, PathOf(name))) v = std::move(parsed);
}

void JsonFieldReader::Field(const char* name, std::vector<TemplateRef>& v) {
    const json* j = ValueFor(name, false);
    if (!j) return;
    if (!j->is_array()) {
        Fail(PathOf(name), "expected a list of template names");
        return;
    }
    std::vector<TemplateRef> parsed(j->size());
    bool ok = true;
    // The parse stands left of `&& ok` so that it still runs after an earlier failure; the other
    // way round, later bad elements would go unreported.
    for (std::size_t i = 0; i < j->size(); ++i)
        ok = ParseTemplateRef((*j)[i], parsed[i], PathOf(name) + "/" + std::to_string(i)) && ok;
    if (ok) v = std::move(parsed);
}

// Returns true with `out` null in two cases: an explicit null, and a known id whose object is not
// there yet. Callers therefore must not take true to mean that there is a target.
bool JsonFieldReader::ParseRef(const json& j, GameObject*& out, const std::string& where) {
    out = nullptr;
    if (j.is_null()) return true;
    const bool hasPath = j.is_object() && j.contains("path");
    // The size check refuses extra keys, so a misspelt "path" is an error instead of a link that
    // quietly stops at the outer object.
    if (!j.is_object() || j.size() != (hasPath ? 2u : 1u) || !j.contains("ref") || !j["ref"].is_string() ||
        (hasPath && !j["path"].is_string())) {
        Fail(where, "expected {\"ref\": \"id\"}, {\"ref\": \"id\", \"path\": \"Child/Child\"} or null");
        return false;
    }
    const auto& id = j["ref"].get_ref<const std::string&>();
    const auto found = context_.ids ? context_.ids->find(id) : IdTable::const_iterator{};
    // Without an id table `found` belongs to no container and must not be compared, hence the null
    // test first. Such a context reports each id as not found.
    if (!context_.ids || found == context_.ids->end()) {
        Fail(where, "no object with id \"" + id + "\" in this file");
        return false;
    }
    const auto index = static_cast<std::size_t>(found->second);
    // The id has been checked by now even if no object stands at its index. The child path has to
    // wait until there is an object to start from.
    if (index < context_.objects.size()) out = context_.objects[index];
    if (hasPath && out) return FollowChildPath(out, id, j["path"].get_ref<const std::string&>(), where);
    return true;
}

// A path of child names reaches into an instantiated template, whose own ids
// the file using it cannot name. Resolved with the other references, once
// every object exists, so only the objects present at build time are found.
bool JsonFieldReader::FollowChildPath(GameObject*& out, const std::string& id, const std::string& path,
                                      const std::string& where) {
    std::size_t start = 0;
    // The `<=` lets an empty last part through to be refused. "Arm/Hand" takes 0 to 3, then 4 to
    // 8, and ends with start 9; "Arm/" comes round again with start 4, finds an empty name and
    // fails, as does an empty path.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        GameObject* child = name.empty() ? nullptr : out->FindChild(name);
        if (!child) {
            // Quotes the path only up to the part that failed, which shows how far the names did
            // match.
            Fail(where, "object \"" + id + "\" has nothing at \"" + path.substr(0, end) + "\"");
            out = nullptr;
            return false;
        }
        out = child;
        start = end + 1;
    }
    return true;
}

void JsonFieldReader::Field(const char* name, Ref<GameObject>& v) {
    const json* j = ValueFor(name, true);
    if (!j) return;
    GameObject* target = nullptr;
    // The values pass parses too, for its errors, but leaves `v` as it is. In the references pass
    // an explicit null clears it.
    if (ParseRef(*j, target, PathOf(name)) && pass_ == Pass::References) v = Ref<GameObject>(target);
}

void JsonFieldReader::Field(const char* name, std::vector<Ref<GameObject>>& v) {
    const json* j = ValueFor(name, true);
    if (!j) return;
    if (!j->is_array()) {
        Fail(PathOf(name), "expected a list of {\"ref\": \"id\"}");
        return;
    }
    std::vector<Ref<GameObject>> parsed;
    bool ok = true;
    for (std::size_t i = 0; i < j->size(); ++i) {
        GameObject* target = nullptr;
        ok = ParseRef((*j)[i], target, PathOf(name) + "/" + std::to_string(i)) && ok;
        // Nulls are added as well, which keeps each entry at its position in the JSON list.
        parsed.emplace_back(target);
    }
    if (ok && pass_ == Pass::References) v = std::move(parsed);
}

// `hasType` tells whether an object carries the behaviour the field needs. It can be asked only in
// the references pass, when there is a target to look at.
void JsonFieldReader::BehaviourField(const char* name, Ref<GameObject>& v, bool (*hasType)(GameObject&)) {
    const json* j = ValueFor(name, true);
    if (!j) return;
    GameObject* target = nullptr;
    if (!ParseRef(*j, target, PathOf(name)) || pass_ != Pass::References) return;
    if (!target) {
        v = Ref<GameObject>(); // an explicit null clears what a template set
        return;
    }
    if (!hasType(*target)) {
        // Reading "ref" is sound here: a target that is not null can only have come from the
        // object form, which ParseRef has checked.
        Fail(PathOf(name), "object \"" + (*j)["ref"].get<std::string>() +
                               "\" has no behaviour of the type this field refers to");
        return;
    }
    v = Ref<GameObject>(target);
}

void JsonFieldReader::Field(const char* name, Material*& v) {
    const json* j = ValueFor(name, false);
    if (!j) return;
    if (j->is_null() || (j->is_string() && j->get_ref<const std::string&>().empty())) {
        v = nullptr;
        return;
    }
    if (!j->is_string()) {
        Fail(PathOf(name), "expected a material name");
        return;
    }
    if (!context_.library) {
        Fail(PathOf(name), "no materials can be named here");
        return;
    }
    // The library owns the material and shares it between users, so `v` must not outlive the
    // library. A name without a file still yields a material with default values and no error.
    // Faults in a material's file land in this reader's errors and so also hold back an enclosing
    // record list.
    v = context_.library->FindMaterial(j->get<std::string>(), errors_);
}

// Entry i of `names` stands for first + i. With the names Low and High and first 1, "High" and 2
// both give 2, while 0 and 3 are refused. Names must match in case, and a number in quotes is
// taken as a name.
bool JsonFieldReader::ParseEnum(const json& j, int& out, std::span<const char* const> names, int first,
                                const std::string& where) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (s == names[i]) {
                out = first + static_cast<int>(i);
                return true;
            }
    } else {
        int number = 0;
        if (ParseInt(j, number) && number >= first && number < first + static_cast<int>(names.size())) {
            out = number;
            return true;
        }
    }
    Fail(where,
         "expected one of " + JoinNames(names) + " (or its number from " + std::to_string(first) + ")");
    return false;
}

void JsonFieldReader::EnumField(const char* name, int& v, std::span<const char* const> names, int first) {
    const json* j = ValueFor(name, false);
    if (!j) return;
    int parsed = v;
    if (ParseEnum(*j, parsed, names, first, PathOf(name))) v = parsed;
}

void JsonFieldReader::EnumListField(const char* name, std::vector<int>& v, std::span<const char* const> names,
                                    int first) {
    const json* j = ValueFor(name, false);
    if (!j) return;
    if (!j->is_array()) {
        Fail(PathOf(name), "expected a list of " + JoinNames(names));
        return;
    }
    std::vector<int> parsed(j->size(), first);
    bool ok = true;
    // Each element is parsed even after a failure, and `v` is replaced only when the whole list is
    // good.
    for (std::size_t i = 0; i < j->size(); ++i)
        ok = ParseEnum((*j)[i], parsed[i], names, first, PathOf(name) + "/" + std::to_string(i)) && ok;
    if (ok) v = std::move(parsed);
}
