#pragma once
// How content sets the named fields of a behaviour: each behaviour lists its
// fields in `Fields(FieldVisitor&)`, and the content reader (or any other
// visitor, such as a printer) visits them by name.
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class Behaviour;
class GameObject;
class Material;

// A template named in content, instantiated with World::Instantiate.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2i& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Rgba& v) = 0;
    virtual void Field(const char* name, std::vector<int>& v) = 0;
    virtual void Field(const char* name, std::vector<float>& v) = 0;
    virtual void Field(const char* name, std::vector<std::string>& v) = 0;
    virtual void Field(const char* name, std::vector<Rgba>& v) = 0;
    virtual void Field(const char* name, TemplateRef& v) = 0;
    virtual void Field(const char* name, std::vector<TemplateRef>& v) = 0;
    // Another object of the same scene or template, by its "id".
    virtual void Field(const char* name, Ref<GameObject>& v) = 0;
    virtual void Field(const char* name, std::vector<Ref<GameObject>>& v) = 0;
    // A shared material by name (content/materials).
    virtual void Field(const char* name, Material*& v) = 0;

    // An enum written in content by one of `names` (names[i] is value
    // first + i) or by its number.
    template <class E>
    requires std::is_enum_v<E>
    void Field(const char* name, E& v, std::span<const char* const> names, int first = 0) {
        int i = static_cast<int>(v);
        EnumField(name, i, names, first);
        v = static_cast<E>(i);
    }
    // An enum written by the names its declaration gives its values.
    template <class E>
    requires std::is_enum_v<E>
    void Field(const char* name, E& v) { Field(name, v, kEnumNames<E>, kEnumFirst<E>); }
    template <class E>
    requires std::is_enum_v<E>
    void Field(const char* name, std::vector<E>& v) { Field(name, v, kEnumNames<E>, kEnumFirst<E>); }
    template <class E>
    requires std::is_enum_v<E>
    void Field(const char* name, std::vector<E>& v, std::span<const char* const> names, int first = 0) {
        std::vector<int> ints;
        for (E e : v)
            ints.push_back(static_cast<int>(e));
        EnumListField(name, ints, names, first);
        v.clear();
        for (int i : ints)
            v.push_back(static_cast<E>(i));
    }
    // A list of records, written in content as an array of objects whose
    // keys are the fields the record names in its own `Fields`. A member an
    // object leaves out keeps the record's default; the list as a whole is
    // replaced, or kept as it was when any element is wrong.
    template <class R>
    requires requires(R& r, FieldVisitor& v) { r.Fields(v); } && std::is_default_constructible_v<R>
    void Field(const char* name, std::vector<R>& v) {
        std::vector<R> fresh;
        bool started = false;
        RecordList list{
            v.size(),
            [&](std::size_t n) {
                fresh.clear();
                fresh.resize(n);
                started = true;
            },
            [&](std::size_t i, FieldVisitor& fields) { (started ? fresh : v)[i].Fields(fields); },
            [&] { v = std::move(fresh); },
        };
        RecordListField(name, list);
    }
    // A behaviour of type T on the referenced object.
    template <class T>
    requires std::is_base_of_v<Behaviour, T>
    void Field(const char* name, Ref<T>& v) {
        // Starts from the current value so that a field the content leaves
        // out keeps it, while a null clears a reference a template set.
        Ref<GameObject> obj(v ? &v->gameObject() : nullptr);
        BehaviourField(name, obj, [](GameObject& o) { return o.template Get<T>() != nullptr; });
        GameObject* o = obj.get();
        v = o ? Ref<T>(o->template Get<T>()) : Ref<T>();
    }

  protected:
    // A record list seen without its record type.
    struct RecordList {
        std::size_t size; // records the list holds now
        // Makes `n` default records to fill, apart from the list.
        std::function<void(std::size_t n)> start;
        // Visits the fields of record `i`: of the new records once started,
        // else of the list's own.
        std::function<void(std::size_t i, FieldVisitor& fields)> visit;
        // The new records replace the list.
        std::function<void()> commit;
    };
    virtual void RecordListField(const char* name, const RecordList& list) = 0;
    virtual void EnumField(const char* name, int& v, std::span<const char* const> names, int first) = 0;
    virtual void EnumListField(const char* name, std::vector<int>& v, std::span<const char* const> names,
                               int first) = 0;
    // `hasType` tells whether an object carries the behaviour asked for.
    virtual void BehaviourField(const char* name, Ref<GameObject>& v, bool (*hasType)(GameObject&)) = 0;
};
