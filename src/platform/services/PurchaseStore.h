#pragma once
// Our own purchase store. Its catalogue (product identifiers, price texts
// per language, payouts) is content: purchases/catalogue.json. A purchase
// asks the player first: the confirm dialog shows the pending product and
// answers with Confirm or Cancel. A completed purchase is reported with the
// product and its payouts; a cancelled or failed one is reported with the
// reason and grants nothing. Products that are not consumable stay owned
// (kept in purchases.json in the world's data folder; only in memory for a
// world that was handed no saves, or a store made on its own) and cannot be
// bought again. Each world has its own, reached through Of.
#include "platform/core/Event.h"
#include "platform/core/WorldSystem.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class World;

class PurchaseStore : public WorldSystem {
  public:
    struct Payout {
        enum class Type { Other = 0, Currency = 1, Item = 2, Resource = 3 };
        Type type = Type::Other;
        std::string subtype;
        std::string typeText;
        double quantity = 0;
    };
    struct Product {
        std::string id;
        bool consumable = true;
        // A localisation key of the product's name, for the dialog.
        std::string titleKey;
        // Price text by language code; "en" is the fallback.
        std::vector<std::pair<std::string, std::string>> prices;
        std::vector<Payout> payouts;
    };
    enum class Failure { Cancelled, PaymentDeclined, AlreadyOwned, Unavailable };

    struct Switches {
        // Every confirmed purchase fails as a declined payment.
        bool declinePayments = false;
    };

    // A store on its own, that keeps what is owned in memory only.
    PurchaseStore() = default;
    // The store of `world`, whose data folder keeps what is owned.
    explicit PurchaseStore(const World& world) : world_(&world) {}
    static PurchaseStore& Of(const World& world);
    static const char* TypeName(Payout::Type type);
    static const char* FailureName(Failure failure);

    // Reads the catalogue under `contentRoot`; problems go to the log and
    // leave the store uninitialised (no product can be bought then).
    bool Initialise(const std::filesystem::path& contentRoot);
    // A catalogue given as JSON text, for tests; false with the reason logged.
    bool InitialiseFromText(const std::string& catalogueText, const std::string& file);
    bool IsInitialised() const { return initialised_; }

    bool HasProduct(const std::string& id) const;
    const Product* FindProduct(const std::string& id) const;
    const std::vector<Product>& Products() const { return products_; }
    bool IsAvailableToPurchase(const std::string& id) const;
    bool IsOwned(const std::string& id) const;
    const std::vector<std::string>& Owned() const { return owned_; }
    // Products the game has paid out count as owned even when the file that kept them was lost or
    // damaged: a product that is not consumable is never sold twice.
    void AdoptOwned(const std::vector<std::string>& ids);
    // Empty while every owned product is kept in the data folder; otherwise why not.
    const std::string& SaveProblem() const { return saveProblem_; }
    // The owned list as `purchases.json` keeps it: {"owned": [ids]}. False for any other text, with the
    // ids that could still be read in `owned`.
    static bool ReadOwnedList(const std::string& text, std::vector<std::string>& owned);
    static std::string OwnedListText(const std::vector<std::string>& owned);
    // The price text in the language set with SetLanguage, else in English.
    std::string LocalizedPriceText(const std::string& id) const;
    void SetLanguage(const std::string& code) { language_ = code; }

    // Starts a purchase: the product waits for the player's answer.
    void InitiatePurchase(const std::string& id);

    // Reports every owned product again as completed (a new device, or the
    // player asking): their payouts are granted again by the game's rules.
    void RestorePurchases();
    // True while RestorePurchases reports the owned products; `restoreFinished`
    // follows the last, so that what a restore gave can be told as one.
    bool Restoring() const { return restoring_; }
    Event<> restoreFinished;

    // ---- The confirm dialog's side ------------------------------------------------
    const Product* Pending() const;
    void Confirm();
    void Cancel();

    Event<const Product&> purchaseCompleted;
    Event<const Product&, Failure> purchaseFailed;

    Switches switches;
    // Forgets catalogue, ownership and listeners (not its world), for tests.
    void Reset();

  private:
    void Fail(const Product& product, Failure failure);
    void LoadOwned();
    void SaveOwned();
    void KeepDamagedFileAside(const std::string& file, const std::string& why);
    void NoteSaveProblem(const std::string& problem);
    std::string OwnedFile() const;

    const World* world_ = nullptr;
    bool initialised_ = false;
    bool restoring_ = false;
    std::vector<Product> products_;
    std::vector<std::string> owned_;
    std::optional<std::string> pending_;
    std::string language_ = "en";
    std::string saveProblem_;
};
