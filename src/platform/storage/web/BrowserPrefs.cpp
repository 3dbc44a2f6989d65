// The preferences store of the browser build: the same interface as the desktop's SQLite store, kept
// in the page's localStorage, one item a key ("kerf/<data folder>/<key>" holding "i:", "f:" or "s:"
// and the value). localStorage writes before it returns, so every setter is committed when it returns
// as on the desktop; IndexedDB (through IDBFS) would keep a write only after a later asynchronous sync.
// Reads are served from a copy kept in memory, which also carries a session whose storage is full or
// blocked (private windows): the game plays on and SaveProblem says why nothing is kept.
#include "platform/storage/Prefs.h"

#include "platform/core/FloatText.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefsTransaction.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <optional>

// clang-format off
// The page's storage, or under node (the tests) a stand-in kept for the life of the process. Each call
// answers 1 when done and 0 when the browser refused (quota, a blocked store).
EM_JS(int, kerf_storage_available, (), {
    try {
        if (typeof localStorage !== 'undefined') {
            const probe = '__kerf_probe__';
            localStorage.setItem(probe, probe);
            localStorage.removeItem(probe);
        }
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, kerf_storage_set, (const char* key, const char* value), {
    const store = typeof localStorage !== 'undefined' ? localStorage : (Module.kerfStorage = Module.kerfStorage || new Map());
    try {
        if (store instanceof Map) store.set(UTF8ToString(key), UTF8ToString(value));
        else store.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, kerf_storage_remove, (const char* key), {
    const store = typeof localStorage !== 'undefined' ? localStorage : (Module.kerfStorage = Module.kerfStorage || new Map());
    try {
        if (store instanceof Map) store.delete(UTF8ToString(key));
        else store.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});
// Every item under `prefix` as one JSON object of names (without the prefix) and values; null when the
// storage cannot be read.
EM_JS(char*, kerf_storage_list, (const char* prefixText), {
    const prefix = UTF8ToString(prefixText);
    const found = {};
    try {
        if (typeof localStorage === 'undefined') {
            (Module.kerfStorage = Module.kerfStorage || new Map()).forEach(function(v, k) {
                if (k.startsWith(prefix)) found[k.substring(prefix.length)] = v;
            });
        } else {
            for (let i = 0; i < localStorage.length; ++i) {
                const k = localStorage.key(i);
                if (k !== null && k.startsWith(prefix)) found[k.substring(prefix.length)] = localStorage.getItem(k);
            }
        }
    } catch (e) {
        return 0;
    }
    const text = JSON.stringify(found);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

namespace {

struct Value {
    char type = 'i'; // 'i' int, 'f' float, 's' string
    int i = 0;
    float f = 0;
    std::string s;
};

struct Store {
    std::string prefix; // empty: kept in memory only
    bool readOnly = false;
    std::map<std::string, Value> values;
    std::string saveProblem;
    // Inside a group of values the writes wait for its end and then land in one go (no value is
    // stored alone), with nothing from the page in between: a write with no value is a delete.
    int groupDepth = 0;
    std::map<std::string, std::optional<std::string>> pending;
};

std::string Encode(const Value& v) {
    switch (v.type) {
    case 'i':
        return "i:" + std::to_string(v.i);
    case 'f':
        return "f:" + FloatText::Shortest(v.f);
    default:
        return "s:" + v.s;
    }
}

bool Decode(const std::string& text, Value& v) {
    if (text.size() < 2 || text[1] != ':') return false;
    const std::string body = text.substr(2);
    v.type = text[0];
    if (v.type == 's') {
        v.s = body;
        return true;
    }
    if (v.type == 'f') {
        if (body == "nan") return v.f = std::numeric_limits<float>::quiet_NaN(), true;
        if (body == "inf" || body == "-inf")
            return v.f = body[0] == '-' ? -std::numeric_limits<float>::infinity()
                                        : std::numeric_limits<float>::infinity(),
                   true;
        const std::optional<double> d = FloatText::ParseDouble(body);
        if (d) v.f = static_cast<float>(*d);
        return d.has_value();
    }
    if (v.type != 'i') return false;
    const std::optional<double> d = FloatText::ParseDouble(body);
    if (!d || *d != std::floor(*d) || *d < std::numeric_limits<int>::min() ||
        *d > std::numeric_limits<int>::max())
        return false;
    v.i = static_cast<int>(*d);
    return true;
}

// The first failure of the session is logged and kept for the player's notice; later ones add nothing.
void Fail(Store& store, const std::string& why) {
    if (!store.saveProblem.empty()) return;
    store.saveProblem = why;
    Log::Error("Preferences are not kept: " + why);
}

void Persist(Store& store, const std::string& key, const std::optional<std::string>& text) {
    if (store.prefix.empty() || store.readOnly) return;
    if (store.groupDepth > 0) {
        store.pending[key] = text;
        return;
    }
    const std::string item = store.prefix + key;
    if (text ? !kerf_storage_set(item.c_str(), text->c_str()) : !kerf_storage_remove(item.c_str()))
        Fail(store, "the browser's storage is full or blocked; this session's progress is not kept");
}

void Write(Store& store, const std::string& key, const Value& v) {
    store.values[key] = v;
    Persist(store, key, Encode(v));
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

const Value* Find(const Store& store, const std::string& key, char type) {
    auto it = store.values.find(key);
    return it != store.values.end() && it->second.type == type ? &it->second : nullptr;
}

// Loads every value under the folder's prefix; false when the storage cannot be read at all.
bool Load(Store& store) {
    char* listed = kerf_storage_list(store.prefix.c_str());
    if (!listed) return false;
    const nlohmann::json items = nlohmann::json::parse(listed, nullptr, false);
    std::free(listed);
    if (!items.is_object()) return false;
    for (const auto& [key, text] : items.items()) {
        Value v;
        if (text.is_string() && Decode(text.get<std::string>(), v))
            store.values[key] = v;
        else
            Log::Warning("Preferences: the stored value of \"" + key + "\" cannot be read; it is left out");
    }
    return true;
}

std::string Prefix(const std::string& dataDir) {
    return "kerf/" + dataDir + "/";
}

} // namespace

struct Prefs::State : Store {};

Prefs::Prefs() : state_(std::make_unique<State>()) {}
Prefs::~Prefs() = default;

bool Prefs::Open(const std::string& dataDir) {
    auto store = std::make_unique<State>();
    store->prefix = Prefix(dataDir);
    if (!kerf_storage_available() || !Load(*store)) {
        store->values.clear();
        store->prefix.clear();
        Fail(*store, "the browser's storage is blocked; this session's progress is not kept");
    }
    state_ = std::move(store);
    return true;
}

bool Prefs::OpenReadOnly(const std::string& dataDir, std::string& error) {
    auto store = std::make_unique<State>();
    store->prefix = Prefix(dataDir);
    store->readOnly = true;
    const bool ok = Load(*store);
    if (!ok) error = "the browser's storage cannot be read";
    state_ = std::move(store);
    return ok;
}

void Prefs::OpenInMemory() {
    state_ = std::make_unique<State>();
}

void Prefs::Close() {
    OpenInMemory();
}

int Prefs::GetInt(const std::string& key, int fallback) {
    const Value* v = Find(*state_, key, 'i');
    return v ? v->i : fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) {
    const Value* v = Find(*state_, key, 'f');
    return v ? v->f : fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    const Value* v = Find(*state_, key, 's');
    return v ? v->s : fallback;
}

void Prefs::SetInt(const std::string& key, int value) {
    Value v;
    v.i = value;
    Write(*state_, key, v);
}

void Prefs::SetFloat(const std::string& key, float value) {
    Value v;
    v.type = 'f';
    v.f = value;
    Write(*state_, key, v);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.type = 's';
    v.s = value;
    Write(*state_, key, v);
}

// One thread runs the page and one tab writes its storage (the page holds the lock), so a read and
// the write after it cannot be split by another writer.
int Prefs::UpdateInt(const std::string& key, int fallback, const std::function<int(int)>& change) {
    const int result = change(GetInt(key, fallback));
    SetInt(key, result);
    return result;
}

std::string Prefs::UpdateString(const std::string& key, const std::string& fallback,
                                const std::function<std::string(const std::string&)>& change) {
    const std::string result = change(GetString(key, fallback));
    SetString(key, result);
    return result;
}

const std::string& Prefs::SaveProblem() const {
    return state_->saveProblem;
}

bool Prefs::HasKey(const std::string& key) {
    return state_->values.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
    Store& store = *state_;
    if (store.values.erase(key) > 0) Persist(store, key, std::nullopt);
}

void Prefs::DeleteAll() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : state_->values)
        keys.push_back(key);
    for (const std::string& key : keys)
        DeleteKey(key);
}

void Prefs::BeginTransaction() {
    ++state_->groupDepth;
}

void Prefs::EndTransaction() {
    Store& store = *state_;
    if (store.groupDepth == 0 || --store.groupDepth > 0) return;
    std::map<std::string, std::optional<std::string>> pending;
    pending.swap(store.pending);
    for (const auto& [key, text] : pending)
        Persist(store, key, text);
}

// As the desktop's store does it: the damaged text is kept under a name of its own beside the key.
std::string Prefs::ReplaceDamagedValue(const std::string& key, const std::string& what,
                                       const std::string& replacement) {
    const PrefsTransaction together(*this);
    const std::string copy = key + ".corrupt-" + Timestamp();
    std::string name = copy;
    for (int n = 2; HasKey(name); ++n)
        name = copy + "-" + std::to_string(n);
    SetString(name, GetString(key));
    SetString(key, replacement);
    Log::Warning("Saved " + what + " \"" + key + "\" could not be read; kept it as \"" + name +
                 "\" and started again");
    return name;
}

std::vector<Prefs::Entry> Prefs::Dump() {
    std::vector<Entry> entries;
    for (const auto& [key, v] : state_->values) {
        if (v.type == 'i')
            entries.push_back({key, "int", std::to_string(v.i)});
        else if (v.type == 'f')
            entries.push_back({key, "float", std::isfinite(v.f) ? FloatText::Shortest(v.f) : "null"});
        else
            entries.push_back(
                {key, "string",
                 nlohmann::json(v.s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
    }
    return entries;
}
