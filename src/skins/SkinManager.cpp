#include "skins/SkinManager.h"

#include "board/Brick.h"
#include "board/FinishHole.h"
#include "board/Saw.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/content/Material.h"
#include "presentation/SoundManager.h"

#include <algorithm>
#include <string>

namespace {

// Lets a record's own field list be read from keys "<prefix>.<field>" of the
// manager's content, since content fields are flat.
class PrefixedFields : public FieldVisitor {
  public:
    PrefixedFields(FieldVisitor& inner, std::string prefix) : inner_(inner), prefix_(std::move(prefix)) {}

    void Field(const char* name, bool& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, int& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, float& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, std::string& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, Vec2i& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, Vec2& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, Vec3& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, Rgba& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, std::vector<int>& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, std::vector<float>& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, std::vector<std::string>& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, std::vector<Rgba>& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, TemplateRef& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, std::vector<TemplateRef>& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, Ref<GameObject>& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, std::vector<Ref<GameObject>>& v) override { inner_.Field(Key(name), v); }
    void Field(const char* name, Material*& v) override { inner_.Field(Key(name), v); }
    using FieldVisitor::Field;

  protected:
    enum class AnyEnum : int {};
    void EnumField(const char* name, int& v, std::span<const char* const> names, int first) override {
        auto e = static_cast<AnyEnum>(v);
        inner_.Field(Key(name), e, names, first);
        v = static_cast<int>(e);
    }
    void EnumListField(const char* name, std::vector<int>& v, std::span<const char* const> names,
                       int first) override {
        std::vector<AnyEnum> list;
        for (int i : v)
            list.push_back(static_cast<AnyEnum>(i));
        inner_.Field(Key(name), list, names, first);
        v.clear();
        for (AnyEnum e : list)
            v.push_back(static_cast<int>(e));
    }
    void BehaviourField(const char* name, Ref<GameObject>& v, bool (*)(GameObject&)) override {
        inner_.Field(Key(name), v);
    }

  private:
    const char* Key(const char* name) {
        key_ = prefix_ + "." + name;
        return key_.c_str();
    }
    FieldVisitor& inner_;
    std::string prefix_;
    std::string key_;
};

template <class Record> void VisitRecord(FieldVisitor& v, const char* prefix, Record& record) {
    PrefixedFields prefixed(v, prefix);
    record.Fields(prefixed);
}

} // namespace

void SkinManager::Fields(FieldVisitor& v) {
    v.Field("activeBrickSkin", activeBrickSkin);
    v.Field("activeMeshSkin", activeMeshSkin);
    v.Field("lastNonSpecialSkin", lastNonSpecialSkin);
    v.Field("premiumSkinIndex", premiumSkinIndex);
    v.Field("activeSawSkin", activeSawSkin);
    v.Field("activeTrailSkin", activeTrailSkin);
    VisitRecord(v, "defaultBrickSkin", defaultBrickSkin);
    VisitRecord(v, "defaultTrailSkin", defaultTrailSkin);
    VisitRecord(v, "premiumTrailSkin", premiumTrailSkin);
    if (allSawSkins.empty()) allSawSkins.emplace_back();
    VisitRecord(v, "allSawSkins.0", allSawSkins.front());
    v.Field("brickMaterial", brickMaterial);
}

void SkinManager::OnCreate() {
    // The first manager stays for the whole run; a later copy stays inert.
    if (instance && instance.get() != this) return;
    instance = Ref<SkinManager>(this);
    world().KeepAcrossLoads(gameObject());
}

BrickSkinProperties SkinManager::GetCurrentBrickSkin(bool /*ignoreSpecialRestriction*/) {
    const SkinManager* m = instance.get();
    if (!m || m->allBrickSkins.empty()) return BrickSkinProperties{};
    if (m->activeBrickSkin < 0 || m->activeBrickSkin >= static_cast<int>(m->allBrickSkins.size()))
        return m->defaultBrickSkin;
    return m->allBrickSkins[static_cast<std::size_t>(m->activeBrickSkin)];
}

SawSkinProperties SkinManager::GetCurrentSawSkin() {
    const SkinManager* m = instance.get();
    if (!m || m->allSawSkins.empty()) return SawSkinProperties{};
    const bool unlocked = std::find(m->unlockedSawSkins.begin(), m->unlockedSawSkins.end(),
                                    m->activeSawSkin) != m->unlockedSawSkins.end();
    if (!unlocked || m->activeSawSkin < 0 || m->activeSawSkin >= static_cast<int>(m->allSawSkins.size()))
        return m->allSawSkins.front();
    return m->allSawSkins[static_cast<std::size_t>(m->activeSawSkin)];
}

TrailSkinProperties SkinManager::GetCurrentTrailSkin() {
    const SkinManager* m = instance.get();
    if (!m || m->allTrailSkins.empty()) return TrailSkinProperties{};
    if (m->activeTrailSkin >= 0 && m->activeTrailSkin < static_cast<int>(m->allTrailSkins.size()))
        return m->allTrailSkins[static_cast<std::size_t>(m->activeTrailSkin)];
    return GetCurrentBrickSkin(false).skinType == BrickSkinProperties::SkinType::Premium
               ? m->premiumTrailSkin
               : m->defaultTrailSkin;
}

void SkinManager::ApplySkins(bool ignoreSpecialRestriction) {
    SkinManager* m = instance.get();
    if (!m) return;
    const BrickSkinProperties brick = GetCurrentBrickSkin(ignoreSpecialRestriction);
    // Empty references in a record are skipped, so a sparse record never
    // blanks what the scene already shows.
    if (m->brickMaterial && !brick.texture.empty()) m->brickMaterial->mainTexture = brick.texture;
    FinishHole::UpdateParticlesColor(brick.particlesColor);
    if (!brick.mesh.empty())
        Brick::ApplyMeshSkinAll(brick.mesh, m->activeBrickSkin == -1);
    else
        Brick::ApplyMeshSkinAll(m->defaultBrickSkin.mesh, true);
    Brick::UpdateCustomSkinActions(brick.customActions);
    const SawSkinProperties saw = GetCurrentSawSkin();
    for (Saw* s : Engine::Current().world().FindAll<Saw>())
        s->ApplySkin(saw);
    Brick::SetSliceSpeedMultiplier(saw.sliceSpeed);
    const TrailSkinProperties trail = GetCurrentTrailSkin();
    Brick::ApplyTrailSkinAll(trail.particlesPrefab);
    if (trail.colored) Brick::UpdateParticlesColor(brick.particlesColor);
    if (!saw.sliceSound.empty())
        if (AudioClipPtr clip = AudioClip::Load(saw.sliceSound))
            SoundManager::ChangeSawSound(clip, saw.soundLooped, saw.soundLoopTime);
}
