#pragma once
// Sets the named fields of a behaviour (or of anything with a `Fields`
// method) from one JSON object of a content file. A value of the wrong type
// and a key the target does not have are recorded as content errors with the
// file and the JSON path of the value; the field then keeps what it had.
//
// Content is read in two passes, because an object may refer to one that
// comes later in its file: the values pass sets every plain value and checks
// that referenced ids exist, the references pass (once all objects exist)
// sets only the references.
#include "platform/core/ContentError.h"
#include "platform/core/FieldVisitor.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class ContentLibrary;

class JsonFieldReader : public FieldVisitor {
  public:
    enum class Pass { Values, References };

    // What "ref" ids of one file name: the index of an object in `objects`.
    // In the values pass `objects` may still be empty.
    using IdTable = std::unordered_map<std::string, int>;
    struct Context {
        ContentLibrary* library = nullptr; // materials and templates; null: none known
        const IdTable* ids = nullptr;
        std::span<GameObject* const> objects;
    };

    JsonFieldReader(const nlohmann::json& fields, std::string file, std::string path, ContentErrors& errors,
                    Pass pass, Context context);

    // Reads `target.Fields` and then reports the keys it never asked for.
    template <class T> void Read(T& target, const std::string& ownerName) {
        if (!CheckIsObject()) return;
        target.Fields(*this);
        ReportUnknownFields(ownerName);
    }

    // Shared value parsers, also for other content readers.
    static bool ParseRgba(const nlohmann::json& j, Rgba& out);
    static bool ParseVec3(const nlohmann::json& j, Vec3& out);

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vec2i& v) override;
    void Field(const char* name, Vec2& v) override;
    void Field(const char* name, Vec3& v) override;
    void Field(const char* name, Rgba& v) override;
    void Field(const char* name, std::vector<int>& v) override;
    void Field(const char* name, std::vector<float>& v) override;
    void Field(const char* name, std::vector<std::string>& v) override;
    void Field(const char* name, std::vector<Rgba>& v) override;
    void Field(const char* name, TemplateRef& v) override;
    void Field(const char* name, std::vector<TemplateRef>& v) override;
    void Field(const char* name, Ref<GameObject>& v) override;
    void Field(const char* name, std::vector<Ref<GameObject>>& v) override;
    void Field(const char* name, Material*& v) override;
    using FieldVisitor::Field;

  protected:
    void RecordListField(const char* name, const RecordList& list) override;
    void EnumField(const char* name, int& v, std::span<const char* const> names, int first) override;
    void EnumListField(const char* name, std::vector<int>& v, std::span<const char* const> names,
                       int first) override;
    void BehaviourField(const char* name, Ref<GameObject>& v, bool (*hasType)(GameObject&)) override;

  private:
    // The value of a field in this pass, or null when this pass leaves it alone.
    const nlohmann::json* ValueFor(const char* name, bool isReference);
    template <class T, class Parse> void ReadValue(const char* name, T& v, const char* expected, Parse parse);
    template <class T, class Parse>
    void ReadList(const char* name, std::vector<T>& v, const char* expected, Parse parse);
    bool ParseTemplateRef(const nlohmann::json& j, TemplateRef& out, const std::string& where);
    bool ParseEnum(const nlohmann::json& j, int& out, std::span<const char* const> names, int first,
                   const std::string& where);
    // Resolves {"ref": "id"} (or null) to an object; false after recording why not.
    bool ParseRef(const nlohmann::json& j, GameObject*& out, const std::string& where);
    bool FollowChildPath(GameObject*& out, const std::string& id, const std::string& path,
                         const std::string& where);
    bool CheckIsObject();
    void ReportUnknownFields(const std::string& ownerName);
    void Fail(const std::string& where, const std::string& reason);
    std::string PathOf(const char* name) const;

    const nlohmann::json& fields_;
    std::string file_;
    std::string path_;
    ContentErrors& errors_;
    Pass pass_;
    Context context_;
    std::vector<std::string> visited_;
};
