/*
 * Turns a scene or template document into world objects in two stages. Planning walks the JSON
 * recursively, expands templates in place and fills a flat list of objects, with their behaviours
 * created but not yet attached, plus a list of field sets to read. After the values pass, building
 * creates the objects, attaches the behaviours and runs the references pass over the same field
 * sets. Faults gather in one list: found before building, they leave the world untouched; found in
 * the references pass, they undo the build. Plans and errors accumulate in members, so a builder
 * serves one scene or template.
 */
#include "platform/content/SceneBuilder.h"

#include "platform/core/Behaviour.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"

#include <algorithm>
#include <utility>

using nlohmann::json;

namespace {
// Name of an object that gives none and uses no template; a template's root falls back to the
// template's name instead.
const std::string kDefaultObjectName = "Object";

// A short, printable rendering of a value the content got wrong: enough to recognise it, never the
// whole of a long or deeply nested value.
std::string Excerpt(const json& value) {
    // Dumping with ASCII escapes means the cut below cannot split a multi-byte character, and the
    // replace handler keeps invalid UTF-8 from throwing. Text over 60 characters becomes 57 plus
    // three dots, so 60 again.
    if (!value.is_structured()) {
        std::string text = value.dump(-1, ' ', true, json::error_handler_t::replace);
        return text.size() <= 60 ? text : text.substr(0, 57) + "...";
    }
    return value.is_array() ? "(a list)" : "(an object)";
}

// With "A" and "B" on the stack and "A" asked for again, this gives "A -> B -> A".
std::string Join(const std::vector<std::string>& names, const std::string& last) {
    std::string s;
    for (const auto& n : names)
        s += n + " -> ";
    return s + last;
}
} // namespace

SceneBuilder::SceneBuilder(ContentLibrary& library, World& world) : library_(library), world_(world) {}
SceneBuilder::~SceneBuilder() = default;

// The error list is tested a second time after Build because the references pass can still add to
// it. A scene with an empty object list builds nothing and still succeeds.
bool SceneBuilder::BuildScene(const std::shared_ptr<const ContentLibrary::Document>& scene,
                              ContentErrors& errors) {
    PlanScene(scene);
    if (errors_.empty()) Build(nullptr);
    const bool ok = errors_.empty();
    ReportErrors(errors);
    return ok;
}

// Returns the template's root object, or null after reporting why not.
GameObject* SceneBuilder::BuildTemplate(const std::string& name, GameObject* parent, ContentErrors& errors) {
    // A template asked for by code has no file naming it; its errors point at the name.
    const ContentLibrary::Document caller{nullptr, "template \"" + name + "\"", {}};
    // The caller has no id table, hence -1. This source only lends its file text to errors; the
    // template gets a source and table of its own.
    const Source from{&caller, -1};
    const int root = PlanTemplateInstance(name, from, "", -1);
    if (root >= 0) ReadFields(JsonFieldReader::Pass::Values);
    GameObject* built = errors_.empty() && root >= 0 ? Build(parent) : nullptr;
    ReportErrors(errors);
    return errors_.empty() ? built : nullptr;
}

// ---- Planning --------------------------------------------------------------

void SceneBuilder::PlanScene(const std::shared_ptr<const ContentLibrary::Document>& scene) {
    // Field sets keep raw pointers into the JSON and to the file name, so the document must stay
    // alive until the references pass is over.
    documents_.push_back(scene);
    // The scene's ids go in table 0, which is the index given to its source on the next line.
    idTables_.emplace_back();
    const Source src{scene.get(), 0};
    const json& doc = *scene->json;
    if (!doc.is_object()) {
        Fail(src, "", "a scene is an object with \"objects\"");
        return;
    }
    CheckKeys(doc, {"objects"}, src);
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        Fail(src, "/objects", "expected a list of objects");
        return;
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const PathStep step(path_, "/objects/" + std::to_string(i));
        PlanObject((*objects)[i], src, -1, kDefaultObjectName);
    }
    // Runs after the whole scene is planned, so an id declared by a later object is already in its
    // table. It also runs when planning found faults, so that wrong field values are reported in
    // the same go.
    ReadFields(JsonFieldReader::Pass::Values);
}

// Returns the object's index in the plan, or -1 with the error recorded. Top-level objects are
// planned at depth 0 and their children at 1; an object reached at kMaxObjectDepth is refused,
// which bounds the recursion through children.
int SceneBuilder::PlanObject(const json& obj, const Source& src, int parent, const std::string& defaultName) {
    if (!obj.is_object()) {
        Fail(src, path_, "expected an object");
        return -1;
    }
    if (depth_ >= kMaxObjectDepth) {
        Fail(src, path_,
             "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels (templates included)");
        return -1;
    }
    return PlanNestedObject(obj, src, parent, defaultName);
}

// An object with a template does not wrap it: it takes over the template root's index, and its own
// keys are laid over that root. Keys it leaves out keep the template's values, while its
// behaviours and children are added after the template's.
int SceneBuilder::PlanNestedObject(const json& obj, const Source& src, int parent,
                                   const std::string& defaultName) {
    CheckKeys(obj,
              {"id", "name", "tag", "layer", "active", "position", "rotation", "scale", "template",
               "behaviours", "fields", "children"},
              src);
    int index = -1;
    const auto templ = obj.find("template");
    const bool fromTemplate = templ != obj.end();
    bool templateFaulty = false;
    if (fromTemplate) {
        if (!templ->is_string()) {
            Fail(src, At("template"), "expected a template name");
            return -1;
        }
        // A template can return a valid index and still have recorded faults inside, so the error
        // count tells whether it was planned cleanly.
        const std::size_t errorsBefore = errors_.size();
        index = PlanTemplateInstance(templ->get<std::string>(), src, At("template"), parent);
        if (index < 0) return -1;
        templateFaulty = errors_.size() > errorsBefore;
    } else {
        index = NewObject(parent, defaultName);
    }
    ApplyObjectKeys(obj, src, index);
    RegisterId(obj, src, index);
    // Overrides go first so that they can only name the template's own behaviours.
    // A faulty template may lack what the overrides name; that says nothing new.
    if (!templateFaulty) PlanFieldOverrides(obj, src, index, fromTemplate);
    PlanBehaviours(obj, src, index);
    PlanChildren(obj, src, index);
    return index;
}

// Plans one use of a template and returns the index of its root, or -1 with errors recorded. The
// stack holds the templates now being expanded, so using one twice side by side is fine and only a
// template inside itself is refused.
int SceneBuilder::PlanTemplateInstance(const std::string& name, const Source& from, const std::string& where,
                                       int parent) {
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
        Fail(from, where, "template recursion: " + Join(templateStack_, name));
        return -1;
    }
    if (!ContentLibrary::IsLoadableName(name)) {
        Fail(from, where, "\"" + name + "\" is not a loadable template name");
        return -1;
    }
    auto document = library_.TemplateDocument(name);
    if (!document) {
        Fail(from, where, "no template named \"" + name + "\"");
        return -1;
    }
    // A document with errors of its own is not planned; its errors are passed on with the file and
    // path they already carry.
    if (!document->errors.empty()) {
        errors_.insert(errors_.end(), document->errors.begin(), document->errors.end());
        return -1;
    }
    documents_.push_back(document);
    // Each use gets a fresh table, so two instances of one template can both hold the id "door"
    // and refer to their own object. The source keeps an index rather than a pointer because the
    // list grows with nested templates.
    idTables_.emplace_back();
    const Source src{document.get(), static_cast<int>(idTables_.size()) - 1};
    templateStack_.push_back(name);
    // A template's paths start at its own root; the caller's path comes back afterwards.
    std::string callerPath = std::exchange(path_, std::string());
    const int root = PlanObject(*document->json, src, parent, name);
    path_ = std::move(callerPath);
    templateStack_.pop_back();
    return root;
}

// Callers hold on to the index, not a reference, because planning children and templates adds more
// objects. A parent is always planned before its children and so has the smaller index.
int SceneBuilder::NewObject(int parent, const std::string& name) {
    PlannedObject planned;
    planned.name = name;
    planned.parent = parent;
    objects_.push_back(std::move(planned));
    return static_cast<int>(objects_.size()) - 1;
}

// An unknown key is recorded but does not stop the planning of the object.
void SceneBuilder::CheckKeys(const json& obj, std::initializer_list<const char*> allowed, const Source& src) {
    // Named references rather than structured bindings: older compilers cannot capture those.
    for (const auto& item : obj.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return key == k; }))
            Fail(src, At(key), "unknown key \"" + key + "\"");
    }
}

// Changes only what the JSON names, so a template's values survive where the instance is silent.
// The reference stays valid because nothing in here adds objects.
void SceneBuilder::ApplyObjectKeys(const json& obj, const Source& src, int index) {
    PlannedObject& o = objects_[index];
    const auto str = [&](const char* key, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            Fail(src, At(key), "expected a string");
    };
    str("name", o.name);
    str("tag", o.tag);
    if (auto it = obj.find("layer"); it != obj.end()) {
        // A layer that is not a string becomes -1 and so shares the error for an unknown layer
        // name.
        const int layer = it->is_string() ? Layers::Index(it->get<std::string>()) : -1;
        if (layer >= 0)
            o.layer = layer;
        else
            Fail(src, At("layer"), "unknown layer " + Excerpt(*it));
    }
    if (auto it = obj.find("active"); it != obj.end()) {
        if (it->is_boolean())
            o.active = it->get<bool>();
        else
            Fail(src, At("active"), "expected true or false");
    }
    if (auto it = obj.find("position"); it != obj.end())
        if (!JsonFieldReader::ParseVec3(*it, o.position)) Fail(src, At("position"), "expected [x, y, z]");
    if (auto it = obj.find("rotation"); it != obj.end()) {
        Vec3 degrees;
        if (JsonFieldReader::ParseVec3(*it, degrees))
            o.rotation = kmath::FromEulerDegrees(degrees);
        else
            Fail(src, At("rotation"), "expected Euler angles in degrees [x, y, z]");
    }
    // Accepts one number for the whole scale, or a list with a value for each axis.
    if (auto it = obj.find("scale"); it != obj.end()) {
        if (it->is_number())
            o.scale = Vec3(it->get<float>());
        else if (!JsonFieldReader::ParseVec3(*it, o.scale))
            Fail(src, At("scale"), "expected [x, y, z] or a number");
    }
}

// Ids are local to one use of a file. A template root with id "a", used by a scene object with id
// "b", is found as "a" from inside the template and as "b" from the scene, both leading to the
// same index.
void SceneBuilder::RegisterId(const json& obj, const Source& src, int index) {
    auto it = obj.find("id");
    if (it == obj.end()) return;
    if (!it->is_string()) {
        Fail(src, At("id"), "expected a string");
        return;
    }
    // On a duplicate, emplace leaves the first entry in place and returns false.
    if (!idTables_[src.idTable].emplace(it->get<std::string>(), index).second)
        Fail(src, At("id"), "id \"" + it->get<std::string>() + "\" is used twice in this file");
}

// Queues the instance's "fields", keyed by behaviour type, as further field sets for behaviours
// the template already planned. The first behaviour of a type takes the override.
void SceneBuilder::PlanFieldOverrides(const json& obj, const Source& src, int index, bool fromTemplate) {
    auto it = obj.find("fields");
    if (it == obj.end()) return;
    if (!fromTemplate) {
        Fail(src, At("fields"), "\"fields\" overrides a template's behaviours; this object has no template");
        return;
    }
    if (!it->is_object()) {
        Fail(src, At("fields"), "expected an object of behaviour types and their fields");
        return;
    }
    const auto& behaviours = objects_[index].behaviours;
    for (const auto& item : it->items()) {
        const std::string& type = item.key();
        const json& fields = item.value();
        auto found = std::find_if(behaviours.begin(), behaviours.end(),
                                  [&](const PlannedBehaviour& b) { return b.type == type; });
        if (found == behaviours.end()) {
            Fail(src, At("fields/" + type), "the template has no behaviour \"" + type + "\"");
            continue;
        }
        // Queued after the template's own set and read in that order, so the later value wins: 1
        // from the template and 3 from here ends as 3. The id table is that of the overriding
        // file, so its references look up its own ids.
        fieldSets_.push_back(FieldSet{index, static_cast<int>(found - behaviours.begin()), &fields,
                                      &src.document->file, At("fields/" + type), src.idTable});
    }
}

// Behaviours are created while planning so that the values pass can fill and check them before the
// world is touched. A faulty entry is skipped and the rest are still planned.
void SceneBuilder::PlanBehaviours(const json& obj, const Source& src, int index) {
    auto it = obj.find("behaviours");
    if (it == obj.end()) return;
    if (!it->is_array()) {
        Fail(src, At("behaviours"), "expected a list of behaviours");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        const std::string at = At("behaviours/" + std::to_string(i));
        if (!entry.is_object()) {
            Fail(src, at, "expected {\"type\": ..., \"fields\": {...}}");
            continue;
        }
        {
            // CheckKeys reports relative to the current path, so the entry's step is needed here;
            // the other errors in this loop use the ready-made path instead.
            const PathStep step(path_, "/behaviours/" + std::to_string(i));
            CheckKeys(entry, {"type", "enabled", "fields"}, src);
        }
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            Fail(src, at + "/type", "expected a behaviour type name");
            continue;
        }
        PlannedBehaviour planned;
        planned.type = type->get<std::string>();
        planned.behaviour = BehaviourRegistry::Create(planned.type);
        if (!planned.behaviour) {
            Fail(src, at + "/type", "unknown behaviour type \"" + planned.type + "\"");
            continue;
        }
        // Ownership moves to the object in AttachBehaviours; this plain pointer still reaches the
        // behaviour afterwards, for SetEnabled and the references pass.
        planned.instance = planned.behaviour.get();
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (enabled->is_boolean())
                planned.enabled = enabled->get<bool>();
            else
                Fail(src, at + "/enabled", "expected true or false");
        }
        auto& behaviours = objects_[index].behaviours;
        behaviours.push_back(std::move(planned));
        // The index counts the template's behaviours too: if it brought two, the first one added
        // here is number 2.
        if (auto fields = entry.find("fields"); fields != entry.end())
            fieldSets_.push_back(FieldSet{index, static_cast<int>(behaviours.size()) - 1, &*fields,
                                          &src.document->file, at + "/fields", src.idTable});
    }
}

void SceneBuilder::PlanChildren(const json& obj, const Source& src, int index) {
    auto it = obj.find("children");
    if (it == obj.end()) return;
    if (!it->is_array()) {
        Fail(src, At("children"), "expected a list of objects");
        return;
    }
    // A template's root is the object that names it, so only children go one level deeper.
    ++depth_;
    // A child that fails has recorded its error, so its result is ignored and its siblings are
    // still planned.
    for (std::size_t i = 0; i < it->size(); ++i) {
        const PathStep step(path_, "/children/" + std::to_string(i));
        PlanObject((*it)[i], src, index, kDefaultObjectName);
    }
    --depth_;
}

// Runs over the same field sets in both passes. In the values pass the list of built objects is
// still empty; in the references pass it runs parallel to the plan, so an index from an id table
// picks the right object.
void SceneBuilder::ReadFields(JsonFieldReader::Pass pass) {
    for (const FieldSet& set : fieldSets_) {
        const PlannedBehaviour& b = objects_[set.object].behaviours[set.behaviour];
        JsonFieldReader reader(*set.fields, *set.file, set.path, errors_, pass,
                               JsonFieldReader::Context{&library_, &idTables_[set.idTable], built_});
        reader.Read(*b.instance, "behaviour " + b.type);
    }
}

// ---- Building --------------------------------------------------------------

GameObject* SceneBuilder::Build(GameObject* parent) {
    // Leaves before BeginBuild; past that point both exits call EndBuild.
    if (objects_.empty()) return nullptr;
    world_.BeginBuild();
    CreateObjects(parent);
    AttachBehaviours();
    // Comes after all behaviours are attached, because a reference may ask for an object that has
    // a certain behaviour type.
    ReadFields(JsonFieldReader::Pass::References);
    if (!errors_.empty()) {
        // The objects are removed before the build ends, and EndBuild then gets an empty list
        // rather than pointers to destroyed objects.
        RemoveBuilt();
        world_.EndBuild({});
        return nullptr;
    }
    world_.EndBuild(built_);
    return built_.front();
}

// Works in plan order, so a parent's pointer is in the list before a child looks it up: root 0,
// its child 1 with parent 0, a grandchild 2 with parent 1. Objects with parent -1 go under the
// given parent, which is null for a scene.
void SceneBuilder::CreateObjects(GameObject* parent) {
    built_.reserve(objects_.size());
    for (const PlannedObject& p : objects_) {
        GameObject& o = world_.CreateObject(p.name, p.parent >= 0 ? built_[p.parent] : parent);
        o.tag = p.tag;
        o.layer = p.layer;
        o.localPosition = p.position;
        o.localRotation = p.rotation;
        o.localScale = p.scale;
        // Before any behaviour is attached, so activation has nothing to notify yet.
        o.SetActive(p.active);
        built_.push_back(&o);
    }
}

void SceneBuilder::AttachBehaviours() {
    for (std::size_t i = 0; i < objects_.size(); ++i)
        for (PlannedBehaviour& b : objects_[i].behaviours) {
            built_[i]->AddBehaviour(std::move(b.behaviour));
            if (!b.enabled) b.instance->SetEnabled(false);
        }
}

// Destroys just the objects planned without a parent, since the others hang below them. The parent
// passed in by the caller is not part of the plan and stays.
void SceneBuilder::RemoveBuilt() {
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].parent < 0) world_.DestroyImmediate(*built_[i]);
    built_.clear();
}

// ---- Errors ----------------------------------------------------------------

void SceneBuilder::Fail(const Source& src, const std::string& where, const std::string& reason) {
    Fail(src.document->file, where, reason);
}

// Only records the fault and never stops the work, which lets one run gather many; callers decide
// whether to return.
void SceneBuilder::Fail(const std::string& file, const std::string& where, const std::string& reason) {
    errors_.push_back(ContentError{file, where, reason});
}

void SceneBuilder::ReportErrors(ContentErrors& errors) {
    // A template used many times repeats its faults; each is worth saying once.
    for (const ContentError& e : errors_) {
        // Compares with the caller's list, so faults it already held are not repeated either. The
        // builder's own list stays as it is, and BuildTemplate still tests it afterwards.
        const bool seen = std::any_of(errors.begin(), errors.end(), [&](const ContentError& o) {
            return o.file == e.file && o.where == e.where && o.reason == e.reason;
        });
        if (!seen) errors.push_back(e);
    }
}
