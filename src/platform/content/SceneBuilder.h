#pragma once
// Turns one scene or template document into scene objects of a World, in
// two steps. Planning reads the whole document (and every template it
// names) into a plan of objects and detached behaviours with their plain
// field values set; it finds nearly every fault without touching the world.
// Building then creates the objects, attaches the behaviours, resolves the
// references between objects and hands the objects to World::EndBuild, which
// runs their creation steps in creation order. A fault found while building
// (a reference to an object that lacks the behaviour asked for) removes what
// was built, so a failed load leaves nothing behind.
#include "platform/content/ContentLibrary.h"
#include "platform/content/JsonFieldReader.h"

#include <memory>
#include <string>
#include <vector>

class Behaviour;
class GameObject;
class World;

class SceneBuilder {
  public:
    SceneBuilder(ContentLibrary& library, World& world);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Each builder builds once. Errors are appended to `errors`.
    bool BuildScene(const std::shared_ptr<const ContentLibrary::Document>& scene, ContentErrors& errors);
    GameObject* BuildTemplate(const std::string& name, GameObject* parent, ContentErrors& errors);

  private:
    struct PlannedBehaviour {
        std::string type;
        std::unique_ptr<Behaviour> behaviour; // until attached
        Behaviour* instance = nullptr;
        bool enabled = true;
    };
    struct PlannedObject {
        std::string name;
        std::string tag;
        int layer = 0;
        bool active = true;
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
        int parent = -1; // -1: the object the build goes under
        std::vector<PlannedBehaviour> behaviours;
    };
    // One "fields" object of a file and the behaviour it sets.
    struct FieldSet {
        int object;
        int behaviour;
        const nlohmann::json* fields;
        const std::string* file;
        std::string path;
        int idTable;
    };
    // The document being planned and the id table of this use of it.
    struct Source {
        const ContentLibrary::Document* document;
        int idTable;
    };

    // Objects nest at most this deep, templates included: deeper content is refused with an error rather
    // than planned by ever deeper recursion.
    static constexpr int kMaxObjectDepth = 64;

    // The JSON path of the value being planned lives in one buffer (`path_`) that grows and shrinks as
    // planning descends and returns, so deep content costs memory in proportion to its size. A scope
    // appends one step and takes it off again.
    class PathStep {
      public:
        PathStep(std::string& path, const std::string& step) : path_(path), mark_(path.size()) {
            path += step;
        }
        ~PathStep() { path_.resize(mark_); }
        PathStep(const PathStep&) = delete;
        PathStep& operator=(const PathStep&) = delete;

      private:
        std::string& path_;
        std::size_t mark_;
    };

    // Planning. Each step reads the object at `path_`.
    void PlanScene(const std::shared_ptr<const ContentLibrary::Document>& scene);
    int PlanObject(const nlohmann::json& obj, const Source& src, int parent, const std::string& defaultName);
    int PlanNestedObject(const nlohmann::json& obj, const Source& src, int parent,
                         const std::string& defaultName);
    int PlanTemplateInstance(const std::string& name, const Source& from, const std::string& where,
                             int parent);
    int NewObject(int parent, const std::string& name);
    void ApplyObjectKeys(const nlohmann::json& obj, const Source& src, int index);
    void RegisterId(const nlohmann::json& obj, const Source& src, int index);
    void PlanFieldOverrides(const nlohmann::json& obj, const Source& src, int index, bool fromTemplate);
    void PlanBehaviours(const nlohmann::json& obj, const Source& src, int index);
    void PlanChildren(const nlohmann::json& obj, const Source& src, int index);
    void CheckKeys(const nlohmann::json& obj, std::initializer_list<const char*> allowed, const Source& src);
    // The path of a key of the object being planned, for errors and field sets.
    std::string At(const std::string& key) const { return path_ + "/" + key; }
    void ReadFields(JsonFieldReader::Pass pass);

    // Building.
    GameObject* Build(GameObject* parent);
    void CreateObjects(GameObject* parent);
    void AttachBehaviours();
    void RemoveBuilt();

    void Fail(const Source& src, const std::string& where, const std::string& reason);
    void Fail(const std::string& file, const std::string& where, const std::string& reason);
    void ReportErrors(ContentErrors& errors);

    ContentLibrary& library_;
    World& world_;
    std::vector<PlannedObject> objects_;
    std::vector<FieldSet> fieldSets_;
    std::vector<JsonFieldReader::IdTable> idTables_;
    std::vector<std::shared_ptr<const ContentLibrary::Document>> documents_; // kept alive while building
    std::vector<std::string> templateStack_;
    std::string path_;
    int depth_ = 0;
    std::vector<GameObject*> built_;
    ContentErrors errors_;
};
