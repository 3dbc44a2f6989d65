#include "platform/content/ContentLibrary.h"

#include "platform/content/JsonFieldReader.h"
#include "platform/content/SceneBuilder.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

using nlohmann::json;

namespace {
// nlohmann reports the byte it stopped at; authors need a line and column.
std::string LineAndColumn(const std::string& text, std::size_t byte) {
    const std::size_t at = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < at; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// The message without nlohmann's "[json.exception...] parse error at ...: " prefix, and without the
// bytes it had last read: the file may not be ours, and its contents are not for the log. The line and
// column say where to look.
std::string ParseReason(const std::string& what) {
    const auto colon = what.find(": ");
    std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
    const auto lastRead = reason.find("; last read: '");
    if (lastRead == std::string::npos) return reason;
    const auto expected = reason.find("'; expected ", lastRead);
    // The match begins at the quote that closes the last-read text, so one more character is
    // skipped to keep the "; expected" part. "syntax error; last read: 'x'; expected '}'" becomes
    // "syntax error; expected '}'". With no such part, everything from "; last read" on is
    // dropped.
    return reason.substr(0, lastRead) + (expected == std::string::npos ? "" : reason.substr(expected + 1));
}

// Thrown from the parser's callback to stop at the first value nested too deep; caught in Parse.
struct NestedTooDeep {};

// Where the text first fails to parse, for the faults nlohmann reports without a place (a number too
// large for a double comes as out_of_range, with the whole number in its message): the SAX parser
// hands every fault to parse_error with the byte it stopped at.
struct FaultPlace : json::json_sax_t {
    std::size_t byte = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        byte = position;
        return false;
    }
};

std::string PlaceOfFault(const std::string& text) {
    FaultPlace place;
    json::sax_parse(text, &place, json::input_format_t::json, true, true);
    return LineAndColumn(text, place.byte);
}

// Uses the error_code overload, so a path that cannot be examined counts as no file instead of
// throwing.
bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
} // namespace

ContentLibrary::ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {}

ContentLibrary::~ContentLibrary() = default;

ContentLibrary* ContentLibrary::Of(const World& world) {
    return dynamic_cast<ContentLibrary*>(&world.scenes());
}

std::filesystem::path ContentLibrary::RootOf(const World& world) {
    const ContentLibrary* library = Of(world);
    return library ? library->root() : std::filesystem::path();
}

bool ContentLibrary::IsLoadableName(const std::string& name) {
    // A control character could end the name early where the system reads it (a NUL cuts off the
    // suffix the folder's files carry) or hide what it says in a log line.
    const bool plain = std::none_of(name.begin(), name.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    return !name.empty() && plain && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::filesystem::path ContentLibrary::FilePath(const char* folder, const std::string& name) const {
    // A library without a root has no files; callers take the empty path as a sign to skip the
    // disk.
    if (root_.empty()) return {};
    return root_ / folder / (name + ".json");
}

// Checks the same places in the same order as SceneDocument, without parsing. A file that exists
// but holds broken JSON still counts as a scene, and building it then reports the errors.
bool ContentLibrary::HasScene(const std::string& name) const {
    if (!IsLoadableName(name)) return false;
    if (memoryScenes_.contains(name)) return true;
    const auto path = FilePath("scenes", name);
    if (!path.empty() && (files_.contains(path.string()) || IsFile(path))) return true;
    return ProviderFor(name) != nullptr;
}

bool ContentLibrary::HasTemplate(const std::string& name) const {
    if (!IsLoadableName(name)) return false;
    if (memoryTemplates_.contains(name)) return true;
    const auto path = TemplatePath(name);
    return !path.empty() && (files_.contains(path.string()) || IsFile(path));
}

// Templates may be sorted into folders (the screens under templates/ui/);
// their names stay plain file names, so a name still cannot leave the folder.
std::filesystem::path ContentLibrary::TemplatePath(const std::string& name) const {
    const auto direct = FilePath("templates", name);
    if (direct.empty() || IsFile(direct)) return direct;
    std::error_code ec;
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "templates", ec))
        if (entry.is_directory(ec)) folders.push_back(entry.path());
    // Directory order is unspecified, so sorting makes the choice repeatable: with the same name
    // in folders "a" and "b", the one in "a" is used. Only the first level of folders is searched.
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders)
        if (const auto path = folder / (name + ".json"); IsFile(path)) return path;
    // Nothing was found, but the direct path is still returned; callers test for the file
    // themselves.
    return direct;
}

const ContentLibrary::SceneProvider* ContentLibrary::ProviderFor(const std::string& name) const {
    // The first provider added that claims the name wins; one lacking either function is passed
    // over.
    for (const SceneProvider& p : providers_)
        if (p.has && p.build && p.has(name)) return &p;
    return nullptr;
}

ContentLibrary::Document ContentLibrary::Parse(const std::string& text, const std::string& file) {
    Document doc;
    doc.file = file;
    try {
        // Comments are allowed: content authors explain their numbers. Nesting is bounded, so nothing
        // that later walks a value recursively (printing, copying, comparing) can run out of stack.
        const json::parser_callback_t bound = [](int depth, json::parse_event_t, json&) {
            // `depth` counts from 0 at the outermost value.
            if (depth >= kMaxNesting) throw NestedTooDeep{};
            return true;
        };
        doc.json = std::make_shared<const json>(json::parse(text, bound, true, true));
    } catch (const NestedTooDeep&) {
        doc.errors.push_back(
            ContentError{file, "", "values nest deeper than " + std::to_string(kMaxNesting) + " levels"});
    } catch (const json::parse_error& e) {
        doc.errors.push_back(ContentError{file, LineAndColumn(text, e.byte), ParseReason(e.what())});
    } catch (const json::out_of_range&) {
        // The one out-of-range fault of parsing: a number beyond a double's range.
        doc.errors.push_back(ContentError{file, PlaceOfFault(text), "a number too large to be read"});
    } catch (const json::exception& e) {
        doc.errors.push_back(ContentError{file, "", e.what()});
    }
    return doc;
}

std::shared_ptr<const ContentLibrary::Document> ContentLibrary::LoadFile(const std::filesystem::path& path) {
    const std::string key = path.string();
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    // A missing file is not cached, so one that appears later is still found.
    if (!IsFile(path)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto doc = std::make_shared<Document>();
    if (!in) {
        doc->file = key;
        doc->errors.push_back(ContentError{key, "", "cannot be read"});
    } else {
        *doc = Parse(text.str(), key);
    }
    // Documents with errors are kept too, so a broken file is read once and later requests get the
    // same errors back.
    files_.emplace(key, doc);
    return doc;
}

std::shared_ptr<const ContentLibrary::Document> ContentLibrary::MakeMemoryDocument(json value,
                                                                                   const std::string& file) {
    // A string is taken as JSON text and parsed like a file, with comments allowed and errors
    // located by line and column. Other values are already parsed and become the document as they
    // are.
    if (value.is_string()) return std::make_shared<const Document>(Parse(value.get<std::string>(), file));
    return std::make_shared<const Document>(
        Document{std::make_shared<const json>(std::move(value)), file, {}});
}

void ContentLibrary::AddScene(const std::string& name, json scene) {
    // Replaces an earlier scene of that name; whoever still holds the old document keeps it alive
    // through its shared pointer.
    memoryScenes_[name] = MakeMemoryDocument(std::move(scene), "scene \"" + name + "\" (in memory)");
}

void ContentLibrary::AddTemplate(const std::string& name, json objectTree) {
    memoryTemplates_[name] =
        MakeMemoryDocument(std::move(objectTree), "template \"" + name + "\" (in memory)");
}

void ContentLibrary::AddSceneProvider(SceneProvider provider) {
    providers_.push_back(std::move(provider));
}

std::shared_ptr<const ContentLibrary::Document> ContentLibrary::SceneDocument(const std::string& name,
                                                                              ContentErrors& errors) {
    if (!IsLoadableName(name)) return nullptr;
    if (auto it = memoryScenes_.find(name); it != memoryScenes_.end()) return it->second;
    if (const auto path = FilePath("scenes", name); !path.empty())
        if (auto doc = LoadFile(path)) return doc;
    const SceneProvider* provider = ProviderFor(name);
    if (!provider) return nullptr;
    const std::size_t before = errors.size();
    std::optional<json> generated = provider->build(name, errors);
    if (!generated) {
        if (errors.size() == before)
            errors.push_back(ContentError{name, "", "the scene could not be generated"});
        return nullptr;
    }
    return MakeMemoryDocument(std::move(*generated), "scene \"" + name + "\" (generated)");
}

std::shared_ptr<const ContentLibrary::Document> ContentLibrary::TemplateDocument(const std::string& name) {
    if (!IsLoadableName(name)) return nullptr;
    if (auto it = memoryTemplates_.find(name); it != memoryTemplates_.end()) return it->second;
    const auto path = TemplatePath(name);
    return path.empty() ? nullptr : LoadFile(path);
}

ContentErrors ContentLibrary::BuildScene(World& world, const std::string& name) {
    ContentErrors errors;
    if (!IsLoadableName(name)) {
        errors.push_back(ContentError{name, "", "not a loadable scene name"});
        return errors;
    }
    auto doc = SceneDocument(name, errors);
    if (!doc) {
        // A provider that failed has already said why; only a name found nowhere leaves the list
        // empty.
        if (errors.empty()) errors.push_back(ContentError{name, "", "no scene named \"" + name + "\""});
        return errors;
    }
    // A document with errors may have no json at all, so it must not reach the builder.
    if (!doc->errors.empty()) {
        errors.insert(errors.end(), doc->errors.begin(), doc->errors.end());
        return errors;
    }
    SceneBuilder(*this, world).BuildScene(doc, errors);
    return errors;
}

GameObject* ContentLibrary::BuildTemplate(World& world, const std::string& name, GameObject* parent,
                                          ContentErrors& errors) {
    return SceneBuilder(*this, world).BuildTemplate(name, parent, errors);
}

// Gives an entry for each name, even one that cannot be loaded or has no file: the material then
// keeps its defaults and its name. The entry is cached, so later requests get the same material.
// Since the material sits behind a unique_ptr, its address holds when the entry is moved into the
// map.
ContentLibrary::MaterialEntry& ContentLibrary::MaterialEntryFor(const std::string& name) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    MaterialEntry entry;
    entry.material = std::make_unique<Material>();
    entry.material->name = name;
    const auto path = IsLoadableName(name) ? FilePath("materials", name) : std::filesystem::path();
    if (!path.empty())
        if (auto doc = LoadFile(path)) {
            // The read errors go in first, and the reader then appends its own to the same list.
            entry.errors = doc->errors;
            if (doc->json) {
                JsonFieldReader reader(*doc->json, doc->file, "", entry.errors, JsonFieldReader::Pass::Values,
                                       JsonFieldReader::Context{});
                reader.Read(*entry.material, "a material");
            }
        }
    return materials_.emplace(name, std::move(entry)).first->second;
}

Material* ContentLibrary::FindMaterial(const std::string& name) {
    if (name.empty()) return nullptr;
    MaterialEntry& entry = MaterialEntryFor(name);
    // Code asking for a material has nobody to hand errors to but the log; once is enough.
    if (!entry.logged)
        for (const ContentError& e : entry.errors)
            Log::Warning(e.ToString());
    entry.logged = true;
    return entry.material.get();
}

Material* ContentLibrary::FindMaterial(const std::string& name, ContentErrors& errors) {
    if (name.empty()) return nullptr;
    MaterialEntry& entry = MaterialEntryFor(name);
    // Added on each call, logged before or not, so each caller that collects errors sees the full
    // list. The logged flag is left alone.
    errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
    return entry.material.get();
}
