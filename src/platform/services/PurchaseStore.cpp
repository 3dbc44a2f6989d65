/*
 * Reads a product catalogue and carries out purchases as a question and an answer:
 * InitiatePurchase leaves a product pending, Confirm or Cancel settles it, and the outcome is
 * raised as an event. A catalogue has to be read successfully before anything can be bought, and
 * reading one also loads the list of owned products. Only products that are not consumable are
 * recorded as owned, in purchases.json in the world's save folder. Trouble with that file is noted
 * as a save problem or a warning and does not stop the store.
 */
#include "platform/services/PurchaseStore.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/DataFolderFile.h"
#include "platform/storage/WorldSaves.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace {
// The order has to follow the values of Payout::Type, because ReadPayout casts a position here to
// the enum and TypeName indexes with the enum: "Item", at position 2, becomes the type with value
// 2.
constexpr std::array<const char*, 4> kTypeNames = {"Other", "Currency", "Item", "Resource"};
constexpr double kMaxQuantity = 1'000'000'000;

// An optional member of `j`, read into `out` when present; a member of another
// kind is refused rather than thrown about.
template <typename T>
bool ReadOptional(const nlohmann::json& j, const char* key, bool (nlohmann::json::*isKind)() const noexcept,
                  const char* kind, T& out, std::string& error) {
    const auto it = j.find(key);
    // An absent member leaves `out` as the caller set it, which is how defaults work here. A JSON
    // null is present, and is refused as the wrong kind.
    if (it == j.end()) return true;
    if (!((*it).*isKind)()) {
        error = std::string("\"") + key + "\" must be " + kind;
        return false;
    }
    out = it->get<T>();
    return true;
}

bool ReadPayout(const nlohmann::json& j, PurchaseStore::Payout& out, std::string& error) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        error = "a payout needs a \"type\"";
        return false;
    }
    const std::string type = j["type"];
    const auto it = std::find(kTypeNames.begin(), kTypeNames.end(), type);
    if (it == kTypeNames.end()) {
        error = "unknown payout type \"" + type + "\"";
        return false;
    }
    out.type = static_cast<PurchaseStore::Payout::Type>(it - kTypeNames.begin());
    // Stands in until the optional "typeText" below replaces it.
    out.typeText = type;
    if (!ReadOptional(j, "subtype", &nlohmann::json::is_string, "a text", out.subtype, error) ||
        !ReadOptional(j, "typeText", &nlohmann::json::is_string, "a text", out.typeText, error) ||
        !ReadOptional(j, "quantity", &nlohmann::json::is_number, "a number", out.quantity, error))
        return false;
    // What a payout gives is added to the player's counters; a quantity beyond any pack would only
    // saturate them (1e300 crystals), so the catalogue is wrong and says so.
    if (!(out.quantity >= 0 && out.quantity <= kMaxQuantity)) {
        // Cast to an integer because std::to_string would print a double as 1000000000.000000.
        error = "\"quantity\" must be from 0 to " + std::to_string(static_cast<long long>(kMaxQuantity)) +
                ", not " + nlohmann::json(out.quantity).dump();
        return false;
    }
    return true;
}

bool ReadProduct(const nlohmann::json& j, PurchaseStore::Product& out, std::string& error) {
    if (!j.is_object() || !j.contains("id") || !j["id"].is_string() || j["id"].get<std::string>().empty()) {
        error = "a product needs an \"id\"";
        return false;
    }
    out.id = j["id"];
    if (!ReadOptional(j, "consumable", &nlohmann::json::is_boolean, "true or false", out.consumable, error) ||
        !ReadOptional(j, "titleKey", &nlohmann::json::is_string, "a text", out.titleKey, error)) {
        // ReadOptional names only the member at fault, so the product's id is put in front for
        // whoever has to find it in the catalogue.
        error = out.id + ": " + error;
        return false;
    }
    // Prices are read leniently: a "prices" that is not an object, or a text that is not a string,
    // is passed over. A faulty payout below refuses the product, and with it the whole catalogue.
    if (j.contains("prices") && j["prices"].is_object())
        for (const auto& [language, text] : j["prices"].items())
            if (text.is_string()) out.prices.emplace_back(language, text.get<std::string>());
    if (j.contains("payouts")) {
        if (!j["payouts"].is_array()) {
            error = "\"payouts\" of " + out.id + " is not a list";
            return false;
        }
        for (const auto& p : j["payouts"]) {
            PurchaseStore::Payout payout;
            if (!ReadPayout(p, payout, error)) {
                error = out.id + ": " + error;
                return false;
            }
            out.payouts.push_back(payout);
        }
    }
    return true;
}
} // namespace

PurchaseStore& PurchaseStore::Of(const World& world) {
    return world.System<PurchaseStore>();
}

const char* PurchaseStore::TypeName(Payout::Type type) {
    return kTypeNames[static_cast<std::size_t>(type)];
}

const char* PurchaseStore::FailureName(Failure failure) {
    switch (failure) {
    case Failure::Cancelled:
        return "Cancelled";
    case Failure::PaymentDeclined:
        return "PaymentDeclined";
    case Failure::AlreadyOwned:
        return "AlreadyOwned";
    case Failure::Unavailable:
        return "Unavailable";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new one is left out.
    return "Unavailable";
}

bool PurchaseStore::Initialise(const std::filesystem::path& contentRoot) {
    const std::filesystem::path path = contentRoot / "purchases" / "catalogue.json";
    std::ifstream in(path);
    if (!in) {
        Log::Error("purchase store: no catalogue at " + path.string());
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return InitialiseFromText(text, path.string());
}

bool PurchaseStore::InitialiseFromText(const std::string& catalogueText, const std::string& file) {
    const ContentLibrary::Document doc = ContentLibrary::Parse(catalogueText, file);
    if (!doc.json) {
        Log::Error("purchase store: " + ToString(doc.errors));
        return false;
    }
    const nlohmann::json& root = *doc.json;
    if (!root.is_object() || !root.contains("products") || !root["products"].is_array()) {
        Log::Error("purchase store: " + file + ": needs a \"products\" list");
        return false;
    }
    // Gathered apart and moved into products_ only once every entry has been read, so a faulty
    // catalogue leaves the earlier products, the owned list and initialised_ as they were.
    std::vector<Product> products;
    for (const auto& p : root["products"]) {
        Product product;
        std::string error;
        if (!ReadProduct(p, product, error)) {
            Log::Error("purchase store: " + file + ": " + error);
            return false;
        }
        products.push_back(std::move(product));
    }
    products_ = std::move(products);
    LoadOwned();
    initialised_ = true;
    return true;
}

bool PurchaseStore::HasProduct(const std::string& id) const {
    return FindProduct(id) != nullptr;
}

// The pointer leads into products_ and is good only until the catalogue is replaced. Should an id
// occur twice, the first product is the one found.
const PurchaseStore::Product* PurchaseStore::FindProduct(const std::string& id) const {
    for (const Product& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

bool PurchaseStore::IsOwned(const std::string& id) const {
    return std::find(owned_.begin(), owned_.end(), id) != owned_.end();
}

bool PurchaseStore::IsAvailableToPurchase(const std::string& id) const {
    const Product* p = FindProduct(id);
    // A consumable can be bought again and again, any other product only while it is not owned.
    return initialised_ && p && (p->consumable || !IsOwned(id));
}

// The store's language wins, then English, then an empty text. With prices for "en" and "de",
// language "de" gets the German text and "fr" the English one.
std::string PurchaseStore::LocalizedPriceText(const std::string& id) const {
    const Product* p = FindProduct(id);
    if (!p) return "";
    const std::string* english = nullptr;
    for (const auto& [language, text] : p->prices) {
        if (language == language_) return text;
        if (language == "en") english = &text;
    }
    return english ? *english : "";
}

void PurchaseStore::InitiatePurchase(const std::string& id) {
    const Product* p = FindProduct(id);
    if (!initialised_ || !p) {
        Log::Warning("purchase store: no product \"" + id + "\"");
        return;
    }
    // One question at a time: a second purchase replaces an unanswered one,
    // which is reported cancelled.
    if (const Product* earlier = Pending()) Fail(*earlier, Failure::Cancelled);
    if (!p->consumable && IsOwned(id)) {
        Fail(*p, Failure::AlreadyOwned);
        return;
    }
    pending_ = id;
}

void PurchaseStore::RestorePurchases() {
    // Walks a copy, because a listener may add to owned_ during the loop, for instance through
    // AdoptOwned, and that would invalidate the iterators. Owned ids that the catalogue does not
    // have are passed over but stay owned.
    const std::vector<std::string> owned = owned_;
    restoring_ = true;
    for (const std::string& id : owned)
        if (const Product* p = FindProduct(id)) {
            // Listeners get a copy, which outlives a catalogue replaced from within their
            // callback.
            const Product restored = *p;
            purchaseCompleted.Raise(restored);
        }
    restoring_ = false;
    restoreFinished.Raise();
}

const PurchaseStore::Product* PurchaseStore::Pending() const {
    // Only the id is stored, so the product is looked up afresh each time and is null if the
    // current catalogue lacks it.
    return pending_ ? FindProduct(*pending_) : nullptr;
}

void PurchaseStore::Confirm() {
    const Product* p = Pending();
    // Cleared before any event is raised, so a listener can start the next purchase from its
    // callback and keep it. `p` is unaffected, as it points into products_.
    pending_.reset();
    if (!p) return;
    if (switches.declinePayments) {
        Fail(*p, Failure::PaymentDeclined);
        return;
    }
    // Ownership is recorded and saved before the event, so listeners already find the product
    // owned. A consumable leaves no record here; what it gives is up to the listeners.
    if (!p->consumable) {
        owned_.push_back(p->id);
        SaveOwned();
    }
    const Product completed = *p;
    purchaseCompleted.Raise(completed);
}

void PurchaseStore::Cancel() {
    const Product* p = Pending();
    pending_.reset();
    if (p) Fail(*p, Failure::Cancelled);
}

void PurchaseStore::Fail(const Product& product, Failure failure) {
    // Copied for the same reason as in RestorePurchases: the reference passed in may lead into
    // products_.
    const Product failed = product;
    purchaseFailed.Raise(failed, failure);
}

void PurchaseStore::Reset() {
    // The world has to be carried over the assignment, since without it OwnedFile has no folder
    // and purchases would no longer be saved.
    const World* world = world_;
    *this = PurchaseStore();
    world_ = world;
}

// Empty when there is no world or its saves have no folder; LoadOwned and SaveOwned then leave the
// disk alone, and ownership lasts only in memory.
std::string PurchaseStore::OwnedFile() const {
    const std::string folder = world_ ? WorldSaves::Of(*world_).Folder() : std::string();
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / "purchases.json").string();
}

// A file that cannot be read as a list of owned products is kept aside for whoever wants to look into it,
// and the store starts without it; the game's own record of what it paid for gives those products back
// (AdoptOwned), so nothing bought is sold or paid twice. A folder in its place is not moved, and what is
// bought in this run cannot be kept: that is a save problem.
void PurchaseStore::LoadOwned() {
    owned_.clear();
    const std::string file = OwnedFile();
    if (file.empty()) return;
    std::string text;
    std::string error;
    switch (DataFolderFile::Read(file, text, error)) {
    case DataFolderFile::Found::Missing:
        return;
    case DataFolderFile::Found::NotAFile:
        NoteSaveProblem("purchases cannot be kept: " + error);
        return;
    case DataFolderFile::Found::Unreadable:
        KeepDamagedFileAside(file, error);
        return;
    case DataFolderFile::Found::Read:
        break;
    }
    // Fills owned_ even when it returns false. The damaged file is moved aside before SaveOwned
    // runs, because the new list is written to the same path.
    if (ReadOwnedList(text, owned_)) return;
    KeepDamagedFileAside(file, file + " is not a list of owned products");
    if (!owned_.empty()) SaveOwned(); // what could still be read is kept in a new file
}

// True only if every entry was a string. {"owned": ["a", 5, "b"]} yields "a" and "b" but returns
// false, so the caller can save those two and still keep the original. Text without such a list
// gives false and an empty `owned`.
bool PurchaseStore::ReadOwnedList(const std::string& text, std::vector<std::string>& owned) {
    owned.clear();
    const ContentLibrary::Document doc = ContentLibrary::Parse(text, "purchases.json"); // nesting bounded
    if (!doc.json) return false;
    const nlohmann::json& j = *doc.json;
    if (!j.is_object() || !j.contains("owned") || !j["owned"].is_array()) return false;
    bool whole = true;
    for (const auto& id : j["owned"]) {
        if (id.is_string())
            owned.push_back(id);
        else
            whole = false;
    }
    return whole;
}

std::string PurchaseStore::OwnedListText(const std::vector<std::string>& owned) {
    // The inner braces pair a string with a value, which makes this a JSON object, the form
    // ReadOwnedList expects. Bytes that are not valid UTF-8 are replaced; by default dump would
    // throw on them.
    return nlohmann::json{{"owned", owned}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
           "\n";
}

void PurchaseStore::KeepDamagedFileAside(const std::string& file, const std::string& why) {
    std::string error;
    const std::string kept = DataFolderFile::KeepAside(file, error);
    // An empty name means the file could not be moved, which is noted as a save problem and not
    // just a warning.
    if (kept.empty()) {
        NoteSaveProblem("purchases cannot be kept: " + why + ", and " + error);
        return;
    }
    Log::Warning("purchase store: " + why + "; kept it as " + kept + " and started a new one");
}

void PurchaseStore::AdoptOwned(const std::vector<std::string>& ids) {
    bool added = false;
    for (const std::string& id : ids) {
        const Product* p = FindProduct(id);
        // Needs the catalogue loaded, since unknown ids are skipped. An id listed twice is added
        // once: IsOwned already sees the first.
        if (!p || p->consumable || IsOwned(id)) continue;
        owned_.push_back(id);
        added = true;
    }
    // One write for the whole batch, and none when nothing was new.
    if (added) SaveOwned();
}

void PurchaseStore::SaveOwned() {
    const std::string file = OwnedFile();
    std::string error;
    // Having no file is not a problem to report, and the test comes first so that Replace is never
    // given an empty path. If writing fails, owned_ keeps its entries and the products stay owned
    // for this run.
    if (file.empty() || DataFolderFile::Replace(file, OwnedListText(owned_), error)) return;
    NoteSaveProblem("purchases cannot be kept: " + error);
}

void PurchaseStore::NoteSaveProblem(const std::string& problem) {
    if (!saveProblem_.empty()) return; // the first reason says it; the same failure repeats on every write
    saveProblem_ = problem;
    Log::Error("purchase store: " + problem);
}
