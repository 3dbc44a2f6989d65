#pragma once
// Where scenes, templates and materials come from: files under the content
// folder, sources added in memory, and scene providers that generate scenes
// (the level builder). Files are parsed once and kept; bad content comes back
// as ContentErrors, never as an exception.
#include "platform/content/Material.h"
#include "platform/core/ContentError.h"
#include "platform/core/SceneSource.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class GameObject;
class World;

class ContentLibrary final : public SceneSource {
  public:
    // Generates scenes for names that are not files. `has` must be cheap: it
    // answers "can this name be loaded"; `build` is asked only on a load.
    struct SceneProvider {
        std::function<bool(const std::string& name)> has;
        std::function<std::optional<nlohmann::json>(const std::string& name, ContentErrors& errors)> build;
    };

    // One parsed source: its JSON, the file name errors are reported under,
    // and the errors of parsing it (then `json` is null).
    struct Document {
        std::shared_ptr<const nlohmann::json> json;
        std::string file;
        ContentErrors errors;
    };

    // `root` is the content folder; an empty path means no files (tests).
    explicit ContentLibrary(std::filesystem::path root);
    ~ContentLibrary() override;
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    // The library `world` loads from, or null when its scenes come from elsewhere.
    static ContentLibrary* Of(const World& world);
    // Its content folder; empty when it has none or the world has no library.
    static std::filesystem::path RootOf(const World& world);

    const std::filesystem::path& root() const { return root_; }

    // JSON values nest at most this deep in any content file.
    static constexpr int kMaxNesting = 128;

    // Only plain names are loadable: a name with '/', '\\', ".." or a control character
    // could reach outside its folder, so every content name that becomes a file path
    // is checked with this first.
    static bool IsLoadableName(const std::string& name);
    bool HasScene(const std::string& name) const override;
    bool HasTemplate(const std::string& name) const;

    // Builds every object of the scene into `world` as one build. On any
    // error nothing is built and the errors are returned.
    ContentErrors BuildScene(World& world, const std::string& name) override;
    // Instantiates a template (its root object and children) under `parent`
    // as one build; on any error nothing is built, null is returned and the
    // errors are appended to `errors`.
    GameObject* BuildTemplate(World& world, const std::string& name, GameObject* parent,
                              ContentErrors& errors) override;

    // In-memory sources (tests, generated content). A JSON string value is
    // taken as JSON text and parsed now, with errors kept for the load.
    void AddScene(const std::string& name, nlohmann::json scene);
    void AddTemplate(const std::string& name, nlohmann::json objectTree);
    // Asked, in the order added, for scene names found neither in memory nor as files.
    void AddSceneProvider(SceneProvider provider);

    // The shared material of that name: content/materials/<name>.json, or
    // made with defaults on first use. Problems with its file go to the log.
    Material* FindMaterial(const std::string& name);
    // The same, with the problems of its file appended to `errors` (every
    // time it is asked for, so each load that uses it reports them).
    Material* FindMaterial(const std::string& name, ContentErrors& errors);

    // The source of a scene or template, or null when there is none; for
    // provider scenes, the generated JSON (not kept).
    std::shared_ptr<const Document> SceneDocument(const std::string& name, ContentErrors& errors);
    std::shared_ptr<const Document> TemplateDocument(const std::string& name);

    // Parses JSON text; errors carry the line and column.
    static Document Parse(const std::string& text, const std::string& file);

  private:
    struct MaterialEntry {
        std::unique_ptr<Material> material;
        ContentErrors errors;
        bool logged = false;
    };

    std::filesystem::path FilePath(const char* folder, const std::string& name) const;
    std::filesystem::path TemplatePath(const std::string& name) const;
    std::shared_ptr<const Document> LoadFile(const std::filesystem::path& path);
    static std::shared_ptr<const Document> MakeMemoryDocument(nlohmann::json value, const std::string& file);
    const SceneProvider* ProviderFor(const std::string& name) const;
    MaterialEntry& MaterialEntryFor(const std::string& name);

    std::filesystem::path root_;
    std::unordered_map<std::string, std::shared_ptr<const Document>> memoryScenes_;
    std::unordered_map<std::string, std::shared_ptr<const Document>> memoryTemplates_;
    std::unordered_map<std::string, std::shared_ptr<const Document>> files_; // by path
    std::vector<SceneProvider> providers_;
    std::unordered_map<std::string, MaterialEntry> materials_;
};
