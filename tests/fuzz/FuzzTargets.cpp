#include "FuzzTargets.h"

#include "app/GameSetup.h"
#include "app/ScriptRunner.h"
#include "board/LevelCode.h"
#include "board/LevelFile.h"
#include "levels/LevelManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/PurchaseStore.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/WorldSaves.h"
#include "presentation/LocalizationManager.h"
#include "skins/SkinManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>

namespace fuzz {
namespace {

std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A broken promise of the code under test: stop here so the fuzzer keeps the input.
void Require(bool holds) {
    if (!holds) std::abort();
}

// One in-memory store for every run: opening one costs more than the run itself. Each run leaves it empty.
const std::shared_ptr<Prefs>& FreshMemoryStore() {
    static const std::shared_ptr<Prefs> store = std::make_shared<Prefs>();
    store->DeleteAll();
    return store;
}

// The log is quiet while fuzzing: millions of runs, most of them bad content by design.
void Quiet() {
    static const bool quiet = [] {
        Log::SetSink([](const char*, const std::string&) {});
        return true;
    }();
    (void)quiet;
}

int LevelFileReader(const std::uint8_t* data, std::size_t size) {
    Quiet();
    ContentErrors errors;
    const auto level = LevelFile::Parse(Text(data, size), "fuzz.json", errors);
    Require(level.has_value() == errors.empty());
    if (!level) return 0;
    // A level that reads must describe a board the builder can walk.
    Require(level->Width() >= 1 && level->Width() <= LevelFile::kMaxSide);
    Require(level->Height() >= 1 && level->Height() <= LevelFile::kMaxSide);
    for (const LevelFile::Edge& e : level->Edges())
        Require(level->IsInner(e.cell) && level->IsInner(e.OtherCell()));
    for (int y = 1; y <= level->Height(); ++y)
        for (int x = 1; x <= level->Width(); ++x)
            (void)level->BrickAt({x, y});
    return 0;
}

// A pasted level code: read whole or refused with a reason, never half; what reads keeps the start rules
// and has a code of its own that reads back to the same code.
int LevelCodeReader(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const LevelCode::Reading r = LevelCode::Decode(Text(data, size));
    Require(r.level.has_value() == (r.refusal == LevelCode::Refusal::None));
    Require(r.level.has_value() == r.reason.empty());
    if (!r.level) return 0;
    Require(LevelCode::BrokenStartRule(*r.level).empty());
    std::string reason;
    const auto code = LevelCode::Encode(*r.level, reason);
    Require(code.has_value());
    const LevelCode::Reading again = LevelCode::Decode(*code);
    Require(again.level.has_value());
    std::string twice;
    Require(LevelCode::Encode(*again.level, twice) == code);
    return 0;
}

// The first NUL splits the input: a scene before it, a template named "Part" after it, so that scenes
// using a template (and templates with faults) are reached too.
int SceneReader(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const std::string text = Text(data, size);
    const std::size_t split = text.find('\0');
    ContentLibrary library{""};
    library.AddScene("Fuzz", nlohmann::json(text.substr(0, split)));
    if (split != std::string::npos) library.AddTemplate("Part", nlohmann::json(text.substr(split + 1)));
    Time time;
    World world{time, library};
    const ContentErrors errors = library.BuildScene(world, "Fuzz");
    // A failed load leaves nothing behind.
    if (!errors.empty()) Require(world.Roots().empty());
    for (const ContentError& e : errors)
        (void)e.ToString();
    world.Clear();
    return 0;
}

int LocalisationTable(const std::uint8_t* data, std::size_t size) {
    Quiet();
    ContentLibrary library{""};
    Time time;
    World world{time, library};
    if (LocalizationManager::LoadTable(world, Text(data, size))) {
        (void)LocalizationManager::GetLocalizedString(world, "");
        (void)LocalizationManager::GetLocalizedString(world, "common_level");
    }
    (void)LocalizationManager::Format(Text(data, size), {"a", "b"});
    return 0;
}

int SkinIdList(const std::uint8_t* data, std::size_t size) {
    Quiet();
    SkinManager::SkinsInfo info;
    if (!SkinManager::SkinsInfo::FromText(Text(data, size), info)) return 0;
    // What reads must write back to text that reads the same.
    SkinManager::SkinsInfo again;
    Require(SkinManager::SkinsInfo::FromText(info.ToText(), again));
    Require(again.ids == info.ids);
    return 0;
}

// The stored star list and the last finished level as a save holds them: the first line is the number.
int StarRatings(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const std::string text = Text(data, size);
    const std::size_t newline = text.find('\n');
    const std::shared_ptr<Prefs>& store = FreshMemoryStore();
    if (newline != std::string::npos) {
        int lastFinished = 0;
        const std::string number = text.substr(0, std::min<std::size_t>(newline, 11));
        lastFinished = std::atoi(number.c_str());
        store->SetInt("lastFinishedLevelClassic", lastFinished);
    }
    store->SetString("levelprogress", newline == std::string::npos ? text : text.substr(newline + 1));
    ContentLibrary library{""};
    Time time;
    World world{time, library};
    WorldSaves::Of(world).Use(store, "");
    // The manager's own start-up is not what is read here: its holder stays inactive.
    GameObject& holder = world.CreateObject("LevelManager");
    holder.SetActive(false);
    LevelManager& manager = holder.Add<LevelManager>();
    manager.classicLevelsGoals.resize(8);
    manager.LoadProgress();
    for (int stars : manager.levelStars.list)
        (void)stars;
    world.Clear();
    return 0;
}

// Keys and values of every type as a player's store could hold them: each must read back exactly, and
// the listing must be JSON.
int PrefsValues(const std::uint8_t* data, std::size_t size) {
    Quiet();
    if (size < 1) return 0;
    const std::string text = Text(data + 1, size - 1);
    const std::size_t split = std::min(text.find('\0'), text.size());
    const std::string key = text.substr(0, split);
    const std::string value = split < text.size() ? text.substr(split + 1) : std::string();
    Prefs& prefs = *FreshMemoryStore();
    switch (data[0] % 3) {
    case 0:
        prefs.SetString(key, value);
        Require(prefs.GetString(key, "\x01") == value);
        break;
    case 1: {
        int number = 0;
        std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
        prefs.SetInt(key, number);
        Require(prefs.GetInt(key, number ^ 1) == number);
        Require(prefs.UpdateInt(key, 0, [](int stored) { return stored / 2; }) == number / 2);
        break;
    }
    default: {
        float number = 0;
        std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
        prefs.SetFloat(key, number);
        const float back = prefs.GetFloat(key, 0.5f);
        Require(std::isnan(number) ? std::isnan(back) : back == number);
        break;
    }
    }
    Require(prefs.HasKey(key));
    for (const Prefs::Entry& e : prefs.Dump())
        Require(nlohmann::json::accept(e.json));
    prefs.DeleteKey(key);
    Require(!prefs.HasKey(key));
    return 0;
}

// A purchase catalogue as a content pack could ship it: it reads or is refused whole, and every product
// of one that reads can be asked about.
int PurchaseCatalogue(const std::uint8_t* data, std::size_t size) {
    Quiet();
    PurchaseStore store;
    const bool read = store.InitialiseFromText(Text(data, size), "catalogue.json");
    Require(read == store.IsInitialised());
    if (!read) Require(store.Products().empty());
    for (const PurchaseStore::Product& p : store.Products()) {
        Require(!p.id.empty() && store.HasProduct(p.id));
        (void)store.LocalizedPriceText(p.id);
        (void)store.IsAvailableToPurchase(p.id);
    }
    store.Reset();
    return 0;
}

// The owned-purchases file (purchases.json): whatever is read from it, whole or not, is written back as
// a file that reads whole and the same.
int OwnedPurchases(const std::uint8_t* data, std::size_t size) {
    Quiet();
    std::vector<std::string> owned;
    (void)PurchaseStore::ReadOwnedList(Text(data, size), owned);
    std::vector<std::string> again;
    Require(PurchaseStore::ReadOwnedList(PurchaseStore::OwnedListText(owned), again));
    Require(again == owned);
    return 0;
}

// A `kerf script` file: it reads whole or is refused with one short, printable reason (a line's number,
// never the line's bytes as they came), and a script that reads holds only lines that can be played.
int Script(const std::uint8_t* data, std::size_t size) {
    Quiet();
    static const bool registered = [] {
        RegisterGameBehaviours(); // the verbs the subsystems add
        return true;
    }();
    (void)registered;
    ScriptRunner runner;
    std::istringstream in(Text(data, size));
    std::string error;
    const bool read = runner.Parse(in, error);
    if (!read) {
        Require(runner.Lines().empty() || error.starts_with("line "));
        Require(!error.empty() && error.size() < 300);
        for (const char c : error)
            Require(c >= 0x20 && c < 0x7F);
        return 0;
    }
    Require(runner.Lines().size() <= ScriptRunner::kMaxLines);
    int previous = 0;
    for (const ScriptRunner::Line& line : runner.Lines()) {
        Require(line.number > previous && !line.verb.empty());
        previous = line.number;
        if (line.verb == "wait") Require(line.amount >= 0 && line.amount <= 24 * 3600);
        if (line.verb == "frames") Require(line.amount >= 0 && line.amount <= 10'000'000);
    }
    return 0;
}

} // namespace

const std::vector<Named>& Targets() {
    static const std::vector<Named> targets = {
        {"level_file", LevelFileReader},
        {"level_code", LevelCodeReader},
        {"scene", SceneReader},
        {"localisation", LocalisationTable},
        {"skin_ids", SkinIdList},
        {"star_ratings", StarRatings},
        {"prefs_values", PrefsValues},
        {"purchase_catalogue", PurchaseCatalogue},
        {"owned_purchases", OwnedPurchases},
        {"script", Script},
    };
    return targets;
}

Target Find(const std::string& name) {
    for (const Named& t : Targets())
        if (name == t.name) return t.run;
    return nullptr;
}

} // namespace fuzz
