/*
 * Holds the skin catalogue, what the player owns and wears, and the rules for unlocking, saving
 * and showing it. The static functions reach the live manager through the world's State and fall
 * back to neutral values while there is none. At creation the catalogue is read first, then the
 * saved state, then ids of an older order are converted. Later changes edit the manager's lists,
 * store them with SaveSkins and, when a skin is put on, finish in ApplySkins. Ids are positions in
 * the catalogue lists, and -1 stands for the default brick or trail.
 */
#include "skins/SkinManager.h"

#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "board/FinishHole.h"
#include "board/Saw.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Material.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/PrefsTransaction.h"
#include "presentation/SoundManager.h"
#include "skins/SkinRecord.h"
#include "skins/SkinStoreButton.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

// Pages are derived from ids by division, so page 0 holds ids 0 to 8 and page 1 holds 9 to 17. The
// page queries and the random unlock all rely on this size.
constexpr int kPageSize = 9;

// The old catalogue order kept 36 palette skins before today's first one
// and the premium skin at 54; their ids moved down by 27.
constexpr int kOldRefundedLast = 36;
constexpr int kOldOffset = 27;
constexpr int kOldPremiumIndex = 54;
// Crystals given back for each owned palette skin that the new order no longer has.
constexpr int kRefundPerSkin = 150;

// Null until a manager has run OnCreate, which is why the static functions below test it before
// use.
SkinManager* M(World& world) {
    return SkinManager::Of(world).instance.get();
}

// Reads the record held by a catalogue object. An empty reference or an object without a record
// gives the fallback, so the caller still gets one entry per object.
template <class Record> Record RecordOf(const Ref<GameObject>& object, const Record& fallback) {
    GameObject* o = object.get();
    if (!o) return fallback;
    auto* holder = o->Get<SkinRecord<Record>>();
    return holder ? holder->record : fallback;
}

// Null for an index outside the list. That is ordinary input here, since -1 means the default
// skin, and callers choose their own fallback.
template <class Record> const Record* At(const std::vector<Record>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// Keeps an id from being listed twice. UnlockedInPage counts entries, so a duplicate would make a
// page look fuller than it is.
void AddUnique(SkinManager::SkinsInfo& info, int id) {
    if (!info.Contains(id)) info.ids.push_back(id);
}

void Remove(SkinManager::SkinsInfo& info, int id) {
    info.ids.erase(std::remove(info.ids.begin(), info.ids.end(), id), info.ids.end());
}

// Counts the unlocked ids in the page's half-open range: for page 1 that is 9 up to but not
// including 18. The default id -1 falls in no page from 0 up.
int UnlockedInPage(const SkinManager::SkinsInfo& unlocked, int page) {
    return static_cast<int>(std::count_if(unlocked.ids.begin(), unlocked.ids.end(), [&](int id) {
        return id >= page * kPageSize && id < (page + 1) * kPageSize;
    }));
}

int StillLockedByPage(const SkinManager::SkinsInfo& unlocked, int count, int page) {
    // A partly filled last page counts as having nothing locked. With 20 skins there are two full
    // pages, so page 2 gives 0 although ids 18 and 19 exist.
    if (page < 0 || page >= count / kPageSize) return 0;
    return kPageSize - UnlockedInPage(unlocked, page);
}

// One algorithm for the three kinds. Only ids that name a catalogue entry
// are picked: the page after the last full one may reach past the end, and
// an id there would show the default look and keep a new mark for ever.
int UnlockRandomOnPage(SkinManager::SkinsInfo& unlocked, SkinManager::SkinsInfo& fresh, int count,
                       int pageIndex) {
    const int fullPages = count / kPageSize;
    int page = pageIndex;
    // A page outside the full ones, such as -1, means the first full page that still has a locked
    // skin. If there is none, the search goes to the remainder: with 20 skins and both full pages
    // owned, page becomes 2.
    if (page < 0 || page >= fullPages) {
        page = fullPages;
        for (int p = 0; p < fullPages; ++p)
            if (UnlockedInPage(unlocked, p) < kPageSize) {
                page = p;
                break;
            }
    }
    const int first = page * kPageSize;
    // Cuts the range at the end of the catalogue: for page 2 of 20 skins it is 18 to 20, not 18 to
    // 27.
    const int end = std::min(first + kPageSize, count);
    std::vector<int> locked;
    for (int i = first; i < end; ++i)
        if (!unlocked.Contains(i)) locked.push_back(i);
    // Nothing left on the chosen page: both lists stay as they were, and SavedIfUnlocked takes the
    // -1 as a reason not to save.
    if (locked.empty()) return -1;
    const int pick = locked[static_cast<std::size_t>(Random::Range(0, static_cast<int>(locked.size())))];
    // The pick was locked a moment ago, so adding it directly makes no duplicate here. The second
    // list gives it its new mark until the skin is selected.
    unlocked.ids.push_back(pick);
    fresh.ids.push_back(pick);
    return pick;
}

// Collects the catalogue ids that are not unlocked and whose type equals the given one, or differs
// from it when ofType is false.
std::vector<int> LockedOfType(const SkinManager& m, BrickSkinProperties::SkinType type, bool ofType) {
    std::vector<int> ids;
    for (int i = 0; i < static_cast<int>(m.allBrickSkins.size()); ++i) {
        const bool matches = m.allBrickSkins[static_cast<std::size_t>(i)].skinType == type;
        if (matches == ofType && !m.unlockedBrickSkins.Contains(i)) ids.push_back(i);
    }
    return ids;
}

// The list must not be empty: the draw indexes it directly, so callers check first.
int PickOne(const std::vector<int>& ids) {
    return ids[static_cast<std::size_t>(Random::Range(0, static_cast<int>(ids.size())))];
}

void ReadList(Prefs& prefs, const char* key, SkinManager::SkinsInfo& info) {
    // A missing key leaves the list the manager already has, which serves as the default.
    if (!prefs.HasKey(key)) return;
    // A damaged list is kept aside under another key and replaced by the defaults at once, so it is
    // copied once, not at every start until the next save.
    if (!SkinManager::SkinsInfo::FromText(prefs.GetString(key), info))
        prefs.ReplaceDamagedValue(key, "skin list", info.ToText());
}

void ReadInt(Prefs& prefs, const char* key, int& value) {
    if (prefs.HasKey(key)) value = prefs.GetInt(key, value);
}

} // namespace

// ---- Id lists ---------------------------------------------------------------------------

std::string SkinManager::SkinsInfo::ToText() const {
    return nlohmann::json{{"ids", ids}}.dump();
}

// Reads the form ToText writes, such as {"ids":[-1,3]}. The result is all or nothing: one bad
// entry rejects the whole text and leaves out unchanged.
bool SkinManager::SkinsInfo::FromText(const std::string& text, SkinsInfo& out) {
    // With exceptions switched off, broken text gives a discarded value, which the is_object test
    // below turns down.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("ids") || !j["ids"].is_array()) return false;
    SkinsInfo parsed;
    for (const nlohmann::json& id : j["ids"]) {
        if (!id.is_number_integer()) return false;
        // Read wide first so the range can be checked: 3000000000 is refused here instead of being
        // cut to some other int.
        const auto v = id.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        parsed.ids.push_back(static_cast<int>(v));
    }
    out = std::move(parsed);
    return true;
}

bool SkinManager::SkinsInfo::Contains(int id) const {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// ---- Life steps -------------------------------------------------------------------------

SkinManager::State& SkinManager::Of(World& world) {
    return world.System<State>();
}

void SkinManager::Fields(FieldVisitor& v) {
    v.Field("activeBrickSkin", activeBrickSkin);
    v.Field("activeMeshSkin", activeMeshSkin);
    v.Field("lastNonSpecialSkin", lastNonSpecialSkin);
    v.Field("premiumSkinIndex", premiumSkinIndex);
    v.Field("activeSawSkin", activeSawSkin);
    v.Field("activeTrailSkin", activeTrailSkin);
    // The content's skin lists are lists of objects and go into the object fields; ReadCatalogue
    // turns them into the records that the rest of the code uses.
    v.Field("allBrickSkins", brickSkinObjects_);
    v.Field("allSawSkins", sawSkinObjects_);
    v.Field("allTrailSkins", trailSkinObjects_);
    v.Field("defaultBrickSkin", defaultBrickSkinObject_);
    v.Field("defaultTrailSkin", defaultTrailSkinObject_);
    v.Field("premiumTrailSkin", premiumTrailSkinObject_);
    v.Field("brickMaterial", brickMaterial);
    v.Field("legendarySkinsIDs", legendarySkinsIDs);
}

// Rebuilds the record lists from the catalogue objects. A missing object still adds an empty
// record, because skipping it would shift the ids of all skins after it.
void SkinManager::ReadCatalogue() {
    allBrickSkins.clear();
    for (const Ref<GameObject>& o : brickSkinObjects_)
        allBrickSkins.push_back(RecordOf(o, BrickSkinProperties{}));
    allSawSkins.clear();
    for (const Ref<GameObject>& o : sawSkinObjects_)
        allSawSkins.push_back(RecordOf(o, SawSkinProperties{}));
    allTrailSkins.clear();
    for (const Ref<GameObject>& o : trailSkinObjects_)
        allTrailSkins.push_back(RecordOf(o, TrailSkinProperties{}));
    defaultBrickSkin = RecordOf(defaultBrickSkinObject_, defaultBrickSkin);
    defaultTrailSkin = RecordOf(defaultTrailSkinObject_, defaultTrailSkin);
    premiumTrailSkin = RecordOf(premiumTrailSkinObject_, premiumTrailSkin);
}

void SkinManager::OnCreate() {
    State& s = Of(world());
    // The first manager stays for the whole run; a later copy stays inert.
    if (s.instance && s.instance.get() != this) {
        SetEnabled(false);
        return;
    }
    // Set before the steps below, since LoadSkins, CheckForPremium and CheckOrderVersion are
    // static and find their data through the State.
    s.instance = Ref<SkinManager>(this);
    world().KeepAcrossLoads(gameObject());
    // The order matters: LoadSkins looks up a skin's type in the catalogue, and CheckOrderVersion
    // converts the ids that LoadSkins has just read.
    ReadCatalogue();
    LoadSkins(world());
    CheckForPremium(world());
    CheckOrderVersion(world());
    world().System<Board>().onBoardBuilt.AddListener([this] { DressBuiltBoard(); }, this);
}

void SkinManager::OnDestroy() {
    world().System<Board>().onBoardBuilt.RemoveListenersOf(this);
}

// A level's bricks are built: the skins go on, and the saw skin's cutting
// particles replace the level's own.
void SkinManager::DressBuiltBoard() {
    ApplySkins(world(), false);
    const SawSkinProperties saw = GetCurrentSawSkin(world());
    BrickCutGame* game = BrickCutGame::Instance(world());
    // A saw skin without particles of its own leaves the level's prefab in place.
    if (game && !saw.particlesPrefab.empty()) game->particlesPrefab = saw.particlesPrefab;
}

void SkinManager::OnPause() {
    State& s = Of(world());
    if (s.instance.get() == this) SaveSkins(world());
}

void SkinManager::OnQuit() {
    State& s = Of(world());
    if (s.instance.get() == this) SaveSkins(world());
}

// Puts a skin's texture on the shared material and remembers what lay there before skins. The
// material must exist; ApplySkins checks that before the call.
void SkinManager::PutBrickTexture(const std::string& texture) {
    // A skin without a texture of its own (the default one) shows the
    // level's palette, which the level put on the material before any skin;
    // whatever else put a texture there since the last skin counts as that.
    Material& material = *brickMaterial;
    // Say the level puts P and then skin S goes on: P differs from the last skin texture and
    // becomes the base. Going back to the default finds S, which is the last one, so the base
    // stays P and P returns. If a new level puts Q, Q becomes the base.
    if (material.mainTexture != lastSkinTexture_) baseTexture_ = material.mainTexture;
    material.mainTexture = texture.empty() ? baseTexture_ : texture;
    lastSkinTexture_ = material.mainTexture;
}

// Lets code that changes the brick material itself, such as the premium shimmer, declare its
// texture as a skin's, so that it is not kept as the base.
void SkinManager::NoteSkinTexture(World& world, const std::string& texture) {
    if (M(world)) M(world)->lastSkinTexture_ = texture;
}

// ---- Catalogue lookups ------------------------------------------------------------------

int SkinManager::BrickSkinsCount(World& world) {
    return M(world) ? static_cast<int>(M(world)->allBrickSkins.size()) : 0;
}
int SkinManager::SawSkinsCount(World& world) {
    return M(world) ? static_cast<int>(M(world)->allSawSkins.size()) : 0;
}
int SkinManager::TrailSkinsCount(World& world) {
    return M(world) ? static_cast<int>(M(world)->allTrailSkins.size()) : 0;
}

BrickSkinProperties SkinManager::GetBrickSkinByIndex(World& world, int index) {
    if (!M(world)) return BrickSkinProperties{};
    const BrickSkinProperties* skin = At(M(world)->allBrickSkins, index);
    // An index outside the catalogue, -1 included, shows the default brick. Saws have no separate
    // default record, so their lookup below gives an empty one.
    return skin ? *skin : M(world)->defaultBrickSkin;
}

SawSkinProperties SkinManager::GetSawSkinByIndex(World& world, int index) {
    if (!M(world)) return SawSkinProperties{};
    const SawSkinProperties* skin = At(M(world)->allSawSkins, index);
    return skin ? *skin : SawSkinProperties{};
}

TrailSkinProperties SkinManager::GetTrailSkinByIndex(World& world, int index) {
    if (!M(world)) return TrailSkinProperties{};
    const TrailSkinProperties* skin = At(M(world)->allTrailSkins, index);
    return skin ? *skin : M(world)->defaultTrailSkin;
}

bool SkinManager::IsBrickSkinUnlocked(World& world, int index) {
    return M(world) && M(world)->unlockedBrickSkins.Contains(index);
}
bool SkinManager::IsSawSkinUnlocked(World& world, int index) {
    return M(world) && M(world)->unlockedSawSkins.Contains(index);
}
bool SkinManager::IsTrailSkinUnlocked(World& world, int index) {
    return M(world) && M(world)->unlockedTrailSkins.Contains(index);
}
bool SkinManager::IsNewBrick(World& world, int index) {
    return M(world) && M(world)->newBrickSkins.Contains(index);
}
bool SkinManager::IsNewSaw(World& world, int index) {
    return M(world) && M(world)->newSawSkins.Contains(index);
}
bool SkinManager::IsNewTrail(World& world, int index) {
    return M(world) && M(world)->newTrailSkins.Contains(index);
}

bool SkinManager::NewSkinsAvailable(World& world) {
    const SkinManager* m = M(world);
    return m &&
           (!m->newBrickSkins.ids.empty() || !m->newSawSkins.ids.empty() || !m->newTrailSkins.ids.empty());
}

int SkinManager::ActiveBrickSkin(World& world) {
    // Without a manager, bricks and trails report -1, the default look, while saws report 0, the
    // first saw in the catalogue.
    return M(world) ? M(world)->activeBrickSkin : -1;
}
int SkinManager::ActiveMeshSkin(World& world) {
    return M(world) ? M(world)->activeMeshSkin : 0;
}
int SkinManager::ActiveSawSkin(World& world) {
    return M(world) ? M(world)->activeSawSkin : 0;
}
int SkinManager::ActiveTrailSkin(World& world) {
    return M(world) ? M(world)->activeTrailSkin : -1;
}
int SkinManager::PremiumSkinIndex(World& world) {
    return M(world) ? M(world)->premiumSkinIndex : 0;
}

float SkinManager::FreeSkinProgress(World& world) {
    State& s = Of(world);
    // Clamped for the reader alone; the stored gauge is left as it is.
    return std::clamp(s.freeSkinProgress, 0.0f, 1.0f);
}

// ---- Saved state ------------------------------------------------------------------------

void SkinManager::LoadSkins(World& world) {
    State& s = Of(world);
    SkinManager* m = M(world);
    if (!m) return;
    Prefs& prefs = Prefs::Of(world);
    ReadInt(prefs, "lastnonspecialskin", m->lastNonSpecialSkin);
    // The selection is read only along with the list it belongs to, so a save without the list
    // keeps the defaults of both.
    if (prefs.HasKey("skins")) {
        ReadList(prefs, "skins", m->unlockedBrickSkins);
        ReadInt(prefs, "skinselected", m->activeBrickSkin);
        ReadInt(prefs, "meshskinselected", m->activeMeshSkin);
    }
    if (prefs.HasKey("freeskinprogress"))
        s.freeSkinProgress = prefs.GetFloat("freeskinprogress", s.freeSkinProgress);
    ReadList(prefs, "newskins", m->newBrickSkins);
    if (prefs.HasKey("sawskins")) {
        ReadList(prefs, "sawskins", m->unlockedSawSkins);
        ReadInt(prefs, "sawskinselected", m->activeSawSkin);
    }
    ReadList(prefs, "newsawskins", m->newSawSkins);
    if (prefs.HasKey("trailskins")) {
        ReadList(prefs, "trailskins", m->unlockedTrailSkins);
        ReadInt(prefs, "trailskinselected", m->activeTrailSkin);
    }
    ReadList(prefs, "newtrailskins", m->newTrailSkins);
    // This id stands in for the worn skin on levels that do not show it, so it must not name a
    // special skin; 0 takes its place.
    if (GetBrickSkinByIndex(world, m->lastNonSpecialSkin).skinType ==
        BrickSkinProperties::SkinType::SpecialSkin)
        m->lastNonSpecialSkin = 0;
}

// Writes the complete state under the keys LoadSkins reads. The unlock and select functions call
// it after each change, so a new saved field has to be added to both methods.
void SkinManager::SaveSkins(World& world) {
    State& s = Of(world);
    const SkinManager* m = M(world);
    if (!m) return;
    Prefs& prefs = Prefs::Of(world);
    const PrefsTransaction together(prefs); // a kill keeps the whole state of one moment, never half of two
    prefs.SetString("skins", m->unlockedBrickSkins.ToText());
    prefs.SetInt("skinselected", m->activeBrickSkin);
    prefs.SetInt("meshskinselected", m->activeMeshSkin);
    prefs.SetFloat("freeskinprogress", s.freeSkinProgress);
    prefs.SetString("newskins", m->newBrickSkins.ToText());
    prefs.SetInt("lastnonspecialskin", m->lastNonSpecialSkin);
    prefs.SetString("sawskins", m->unlockedSawSkins.ToText());
    prefs.SetInt("sawskinselected", m->activeSawSkin);
    prefs.SetString("newsawskins", m->newSawSkins.ToText());
    prefs.SetString("trailskins", m->unlockedTrailSkins.ToText());
    prefs.SetInt("trailskinselected", m->activeTrailSkin);
    prefs.SetString("newtrailskins", m->newTrailSkins.ToText());
}

// Brings saved ids from the old catalogue order to the current one, then repairs selections that
// name something not owned. It works on the loaded lists, so it has to run after LoadSkins.
void SkinManager::CheckOrderVersion(World& world) {
    SkinManager* m = M(world);
    if (!m) return;
    const int stored =
        Prefs::Of(world).HasKey("lastskinsversion") ? Prefs::Of(world).GetInt("lastskinsversion", -1) : -1;
    // Version 0 marks the old order. A save without the key reads as -1 and skips the conversion.
    if (stored == 0) {
        // The converted list starts with -1, so the default skin is owned from the start.
        SkinsInfo converted{{-1}};
        m->newBrickSkins.ids.clear();
        int refunded = 0;
        // Old ids 1 to 36 are refunded, and higher ones move down by 27, so 37 becomes 10.
        // Negative ones are mirrored to the front, -1 to 0 and -3 to 2. Id 0 matches no branch and
        // is dropped.
        for (int id : m->unlockedBrickSkins.ids) {
            if (id >= 1 && id <= kOldRefundedLast)
                ++refunded;
            else if (id > kOldRefundedLast)
                converted.ids.push_back(id - kOldOffset);
            else if (id < 0)
                converted.ids.push_back(-id - 1);
        }
        // A worn mesh skin, or a brick skin up to 36, has no place in the new order and gives way
        // to the default.
        if (m->activeMeshSkin >= 1 || m->activeBrickSkin <= kOldRefundedLast)
            m->activeBrickSkin = -1;
        else if (m->activeBrickSkin == kOldPremiumIndex)
            m->activeBrickSkin = m->premiumSkinIndex;
        else
            m->activeBrickSkin -= kOldOffset;
        // Three refunded skins, for example, give 450 crystals.
        if (refunded > 0) MoneyManager::AddCrystals(world, kRefundPerSkin * refunded);
        m->unlockedBrickSkins = std::move(converted);
    }
    if (m->lastNonSpecialSkin >= 10) m->lastNonSpecialSkin = 0;
    // Runs for saves of any version: a selection that is not in its list of owned skins goes back
    // to the default, which is 0 for saws and -1 for bricks and trails.
    if (!m->unlockedBrickSkins.Contains(m->activeBrickSkin)) m->activeBrickSkin = -1;
    if (!m->unlockedSawSkins.Contains(m->activeSawSkin)) m->activeSawSkin = 0;
    if (!m->unlockedTrailSkins.Contains(m->activeTrailSkin)) m->activeTrailSkin = -1;
    Prefs::Of(world).SetInt("lastskinsversion", skinsOrderVersion);
}

// ---- Queries of the rules ---------------------------------------------------------------

int SkinManager::NormalLockedSkinsCount(World& world) {
    return M(world)
               ? static_cast<int>(LockedOfType(*M(world), BrickSkinProperties::SkinType::Normal, true).size())
               : 0;
}

int SkinManager::SpecialLockedSkinsCount(World& world) {
    return M(world) ? static_cast<int>(
                          LockedOfType(*M(world), BrickSkinProperties::SkinType::SpecialSkin, true).size())
                    : 0;
}

int SkinManager::UnlockedPaletteSkinsCount(World& world) {
    if (!M(world)) return 0;
    const auto& ids = M(world)->unlockedBrickSkins.ids;
    // Leaves out negative ids, so the default skin -1 is not counted.
    return static_cast<int>(std::count_if(ids.begin(), ids.end(), [](int id) { return id >= 0; }));
}

int SkinManager::GetStillLockedBrickSkinsByPage(World& world, int pageIndex) {
    return M(world) ? StillLockedByPage(M(world)->unlockedBrickSkins, BrickSkinsCount(world), pageIndex) : 0;
}
int SkinManager::GetStillLockedSawSkinsByPage(World& world, int pageIndex) {
    return M(world) ? StillLockedByPage(M(world)->unlockedSawSkins, SawSkinsCount(world), pageIndex) : 0;
}
int SkinManager::GetStillLockedTrailSkinsByPage(World& world, int pageIndex) {
    return M(world) ? StillLockedByPage(M(world)->unlockedTrailSkins, TrailSkinsCount(world), pageIndex) : 0;
}

int SkinManager::GetRandomLockedID(World& world, bool special) {
    if (!M(world)) return -1;
    // With special false this draws from the locked skins of every other type, not just the normal
    // ones.
    const std::vector<int> ids = LockedOfType(*M(world), BrickSkinProperties::SkinType::SpecialSkin, special);
    return ids.empty() ? -1 : PickOne(ids);
}

BrickSkinProperties SkinManager::GetCurrentBrickSkin(World& world, bool ignoreSpecialRestriction) {
    const SkinManager* m = M(world);
    if (!m || m->allBrickSkins.empty()) return BrickSkinProperties{};
    // A selection of -1 or past the catalogue gives no record and shows the default skin.
    const BrickSkinProperties* active = At(m->allBrickSkins, m->activeBrickSkin);
    if (!active) return m->defaultBrickSkin;
    using Mode = LevelManager::GameMode;
    const Mode mode = LevelManager::CurrentGameMode(world);
    // Levels divisible by 5, outside the three listed modes, show lastNonSpecialSkin in place of
    // the worn one: level 15 does, level 16 does not. Callers that pass ignoreSpecialRestriction
    // as true skip this rule.
    const bool fixedSkinLevel = LevelManager::CurrentLevel(world) % 5 == 0 &&
                                mode != Mode::BonusSwipesLimit && mode != Mode::BonusTimeLimit &&
                                mode != Mode::ButtonsAndBoosters;
    if (!ignoreSpecialRestriction && fixedSkinLevel) return GetBrickSkinByIndex(world, m->lastNonSpecialSkin);
    return *active;
}

SawSkinProperties SkinManager::GetCurrentSawSkin(World& world) {
    const SkinManager* m = M(world);
    if (!m || m->allSawSkins.empty()) return SawSkinProperties{};
    // An unlocked id past the catalogue (only a page unlock of old data
    // could make one) shows the default saw too.
    const SawSkinProperties* active = At(m->allSawSkins, m->activeSawSkin);
    if (!m->unlockedSawSkins.Contains(m->activeSawSkin) || !active) return m->allSawSkins.front();
    return *active;
}

TrailSkinProperties SkinManager::GetCurrentTrailSkin(World& world) {
    const SkinManager* m = M(world);
    if (!m || m->allTrailSkins.empty()) return TrailSkinProperties{};
    if (const TrailSkinProperties* active = At(m->allTrailSkins, m->activeTrailSkin)) return *active;
    // With no trail chosen, the trail follows the brick. Passing false applies the same level rule
    // as for the brick, so a premium brick that the level hides does not bring its trail.
    return GetCurrentBrickSkin(world, false).skinType == BrickSkinProperties::SkinType::Premium
               ? m->premiumTrailSkin
               : m->defaultTrailSkin;
}

std::string SkinManager::GetIAPID(World& world, int index) {
    if (!M(world)) return {};
    for (const IAPSkinID& entry : M(world)->legendarySkinsIDs)
        if (entry.id == index) return entry.iapID;
    // An empty string means that the skin is not tied to a purchase.
    return {};
}

// ---- Changes ------------------------------------------------------------------------------

// Every change below is saved at once rather than at pause or quit: a skin is often bought with crystals,
// which are stored the moment they are spent, and a kill must not keep the one without the other. The
// callers that spend wrap both in one PrefsTransaction.
void SkinManager::UnlockBrickByIndex(World& world, int index) {
    if (!M(world)) return;
    // Adds no new mark, unlike the random unlocks: skins given by index do not appear in the new
    // lists.
    AddUnique(M(world)->unlockedBrickSkins, index);
    SaveSkins(world);
}
void SkinManager::UnlockSawByIndex(World& world, int index) {
    if (!M(world)) return;
    AddUnique(M(world)->unlockedSawSkins, index);
    SaveSkins(world);
}
void SkinManager::UnlockTrailByIndex(World& world, int index) {
    if (!M(world)) return;
    AddUnique(M(world)->unlockedTrailSkins, index);
    SaveSkins(world);
}

int SkinManager::UnlockRandomBrickSkin(World& world, int pageIndex) {
    SkinManager* m = M(world);
    if (!m) return -1;
    // UnlockRandomOnPage edits both lists in place, and the wrapper saves them if something was
    // drawn. A negative page lets it choose the page.
    return SavedIfUnlocked(world, UnlockRandomOnPage(m->unlockedBrickSkins, m->newBrickSkins,
                                                     BrickSkinsCount(world), pageIndex));
}
int SkinManager::UnlockRandomSawSkin(World& world, int pageIndex) {
    SkinManager* m = M(world);
    if (!m) return -1;
    return SavedIfUnlocked(
        world, UnlockRandomOnPage(m->unlockedSawSkins, m->newSawSkins, SawSkinsCount(world), pageIndex));
}
int SkinManager::UnlockRandomTrailSkin(World& world, int pageIndex) {
    SkinManager* m = M(world);
    if (!m) return -1;
    return SavedIfUnlocked(world, UnlockRandomOnPage(m->unlockedTrailSkins, m->newTrailSkins,
                                                     TrailSkinsCount(world), pageIndex));
}

// Skips the write when the draw found nothing, since a failed draw leaves the lists unchanged, and
// passes the id through.
int SkinManager::SavedIfUnlocked(World& world, int unlocked) {
    if (unlocked >= 0) SaveSkins(world);
    return unlocked;
}

int SkinManager::UnlockRandomSpecial(World& world) {
    if (!M(world)) return 0;
    const std::vector<int> ids = LockedOfType(*M(world), BrickSkinProperties::SkinType::SpecialSkin, true);
    if (ids.empty()) return 0;
    const int pick = PickOne(ids);
    UnlockBrickByIndex(world, pick);
    return pick;
}

int SkinManager::GenerateSpecialOfferID(World& world) {
    State& s = Of(world);
    // Cleared first, so an old offer does not outlive a draw that finds nothing. The pick is kept
    // in the State but not unlocked here.
    s.nextSpecialOffer = -1;
    if (!M(world)) return s.nextSpecialOffer;
    const std::vector<int> ids = LockedOfType(*M(world), BrickSkinProperties::SkinType::SpecialOffer, true);
    if (!ids.empty()) s.nextSpecialOffer = PickOne(ids);
    return s.nextSpecialOffer;
}

int SkinManager::TryUnlockFreeSkin(World& world) {
    const PrefsTransaction together(Prefs::Of(world)); // the gauge and the skin it paid for
    const int unlocked = AdvanceFreeSkinGauge(world);
    // Saved even when no skin was unlocked, because the gauge has moved.
    SaveSkins(world);
    return unlocked;
}

// Adds a tenth to the gauge and gives a skin when it is full, after about ten calls. The result is
// 0 while it fills, a brick's id as it is, or a saw's id negated, so saw 3 comes back as -3.
int SkinManager::AdvanceFreeSkinGauge(World& world) {
    State& s = Of(world);
    s.freeSkinProgress += 0.1f;
    if (s.freeSkinProgress < 1.0f) return 0;
    // Subtracting keeps what went over the full mark for the next round, where a reset to zero
    // would lose it.
    s.freeSkinProgress -= 1.0f;
    // A saw comes up one time in ten, and only while at least four saws of the first page are
    // locked, so the draw has candidates there.
    if (GetStillLockedSawSkinsByPage(world, 0) >= 4 && Random::Value() < 0.1f)
        return -UnlockRandomSawSkin(world, -1);
    return UnlockRandomBrickSkin(world, -1);
}

bool SkinManager::UnlockIAPBrickSkin(World& world, const std::string& id) {
    if (!M(world)) return false;
    for (const IAPSkinID& entry : M(world)->legendarySkinsIDs) {
        if (entry.iapID != id) continue;
        const int index = entry.id;
        // A restore reports skins the player owns already: the one worn stays
        // worn, and a skin owned before does not take its place.
        const bool given = !IsBrickSkinUnlocked(world, index);
        // SaveSkins runs inside both calls below; the outer transaction keeps the new skin and its
        // selection in one commit.
        const PrefsTransaction together(Prefs::Of(world));
        UnlockBrickByIndex(world, index);
        if (given) EquipBrickSkin(world, index, false);
        SkinStoreButton::UpdateButtonsAll(world, false);
        return given;
    }
    return false;
}

void SkinManager::CheckForPremium(World& world) {
    // The presence of the key decides, whatever value it holds.
    Of(world).isPremiumUser = Prefs::Of(world).HasKey("premium");
}

// Stores the key first, because CheckForPremium takes the flag from it.
void SkinManager::ActivatePremium(World& world) {
    Prefs::Of(world).SetInt("premium", 1);
    CheckForPremium(world);
}

void SkinManager::SelectBrickSkin(World& world, int index, bool ignoreSpecialRestriction) {
    SkinManager* m = M(world);
    if (!m) return;
    // Choosing the worn skin again takes it off: with 4 worn, selecting 4 gives -1 and selecting 7
    // gives 7. An owned id outside the catalogue changes nothing.
    if (m->unlockedBrickSkins.Contains(index)) {
        if (index == m->activeBrickSkin)
            m->activeBrickSkin = -1;
        else if (index >= 0 && index < BrickSkinsCount(world))
            m->activeBrickSkin = index;
    }
    // The new mark goes even when the selection did not change, since the player has now touched
    // the tile.
    Remove(m->newBrickSkins, index);
    SaveSkins(world);
    ApplySkins(world, ignoreSpecialRestriction);
}

// Puts a skin on without the toggle of SelectBrickSkin. That method is called only for a skin not
// worn yet; for the worn one it would switch back to the default, so this path just clears the
// mark, saves and applies.
void SkinManager::EquipBrickSkin(World& world, int index, bool ignoreSpecialRestriction) {
    SkinManager* m = M(world);
    if (!m) return;
    if (index == -1) {
        // The default skin, always owned: a tile of its own wears it.
        m->activeBrickSkin = -1;
    } else if (index != m->activeBrickSkin) {
        SelectBrickSkin(world, index, ignoreSpecialRestriction);
        return;
    }
    Remove(m->newBrickSkins, index);
    SaveSkins(world);
    ApplySkins(world, ignoreSpecialRestriction);
}

void SkinManager::SelectSawSkin(World& world, int index, bool ignoreSpecialRestriction) {
    SkinManager* m = M(world);
    if (!m) return;
    // Saws have no toggle: choosing the worn one keeps it, and a locked or unknown id leaves the
    // present saw on.
    if (index >= 0 && index < SawSkinsCount(world) && m->unlockedSawSkins.Contains(index))
        m->activeSawSkin = index;
    Remove(m->newSawSkins, index);
    SaveSkins(world);
    ApplySkins(world, ignoreSpecialRestriction);
}

void SkinManager::SelectTrailSkin(World& world, int index, bool ignoreSpecialRestriction) {
    SkinManager* m = M(world);
    if (!m) return;
    if (m->unlockedTrailSkins.Contains(index)) {
        const bool outside = index < 0 || index >= TrailSkinsCount(world);
        // Selecting the worn trail again, or an owned id outside the catalogue, returns to -1,
        // where the trail follows the brick.
        m->activeTrailSkin = (index == m->activeTrailSkin || outside) ? -1 : index;
    }
    Remove(m->newTrailSkins, index);
    SaveSkins(world);
    ApplySkins(world, ignoreSpecialRestriction);
}

// Shows the current selection on the board. The visible skins come from the GetCurrent functions,
// not from the stored ids, so level rules and fallbacks apply. It replaces what earlier skins left
// and can be called again after any change.
void SkinManager::ApplySkins(World& world, bool ignoreSpecialRestriction) {
    SkinManager* m = M(world);
    if (!m) return;
    const BrickSkinProperties brick = GetCurrentBrickSkin(world, ignoreSpecialRestriction);
    if (m->brickMaterial) m->PutBrickTexture(brick.texture);
    Board& board = world.System<Board>();
    FinishHole::UpdateParticlesColor(world, brick.particlesColor);
    // A skin without a mesh puts the default mesh back; otherwise the bricks would keep the shape
    // of the skin worn before.
    if (!brick.mesh.empty())
        board.ApplyMeshSkinAll(brick.mesh, m->activeBrickSkin == -1);
    else
        board.ApplyMeshSkinAll(m->defaultBrickSkin.mesh, true);
    board.UpdateCustomSkinActions(brick.customActions);
    const SawSkinProperties saw = GetCurrentSawSkin(world);
    for (Saw* s : world.FindAll<Saw>())
        s->ApplySkin(saw);
    board.SetSliceSpeedMultiplier(saw.sliceSpeed);
    const TrailSkinProperties trail = GetCurrentTrailSkin(world);
    board.ApplyTrailSkinAll(trail.particlesPrefab);
    // A coloured trail takes the particle colour of the brick shown, so this follows the trail
    // change.
    if (trail.colored) board.UpdateParticlesColor(brick.particlesColor);
    // A saw skin without a sound, or whose clip does not load, makes no change to the saw sound.
    if (!saw.sliceSound.empty())
        if (AudioClipPtr clip = AudioClip::Load(saw.sliceSound))
            SoundManager::ChangeSawSound(world, clip, saw.soundLooped, saw.soundLoopTime);
}
