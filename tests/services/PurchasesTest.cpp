/*
 * Buys products from a small test catalogue and checks what reaches the purse, the skip count, the
 * saved preferences and the shop's buttons. A purchase runs from the store through the listener's
 * event to the manager, which pays it out; refused ones come back through the store's failure
 * event instead. The tests at the end use a bare store with no engine, to check the game's own
 * catalogue and the refusal of broken ones. The log sink is global to the process, so a test that
 * sets one takes it off again.
 */
#include "ServicesFixture.h"

#include "levels/MoneyManager.h"
#include "platform/core/Log.h"
#include "platform/services/PurchaseStore.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "services/IAPManager.h"
#include "services/TimedAds.h"

#include <filesystem>
#include <limits>

namespace {

using Payout = PurchaseStore::Payout;
using Type = Payout::Type;

// Builds on the shared services scene and adds a shop by hand: a listener, a manager and two
// buttons under one root object.
class PurchasesTest : public ServicesFixture {
  protected:
    void SetUp() override {
        Start();
        GameObject& root = engine.world().CreateObject("IAP Manager");
        auto& noAds = engine.world().CreateObject("No Ads", &root).Add<Button>();
        auto& premium = engine.world().CreateObject("Premium", &root).Add<Button>();
        // The store reads the catalogue when the listener is turned on.
        auto& listener = root.Add<PurchaseListener>();
        // Loaded after the listener is added, so that the test's products are the ones on sale.
        ASSERT_TRUE(PurchaseStore::Of(engine.world()).InitialiseFromText(kCatalogue, "test catalogue"));
        manager = &root.Add<IAPManager>();
        manager->listener = Ref<PurchaseListener>(&listener);
        manager->noAdsButton = Ref<Button>(&noAds);
        manager->premiumPackButton = Ref<Button>(&premium);
        // Joins the two ends: without this the store would complete a purchase and the manager
        // would not hear of it through this event. The lambda looks up the manager when it is
        // called.
        listener.onPurchaseComplete.AddListener([this](const auto& p) { manager->OnPurchaseComplete(p); });
    }

    // Takes a purchase through both steps, the request and the player's confirmation. Tests that
    // need it left pending or refused call the store directly.
    void Buy(const std::string& id) {
        PurchaseStore::Of(engine.world()).InitiatePurchase(id);
        PurchaseStore::Of(engine.world()).Confirm();
    }

    // "pack" is the plain case and "odd" has fractions to cut off. "coins" pairs types and
    // subtypes that must pay nothing, such as Crystals under Item. The two products marked as not
    // consumable can be owned, and "premium" carries prices in two languages.
    static constexpr const char* kCatalogue = R"({ "products": [
      { "id": "pack", "payouts": [ { "type": "Currency", "subtype": "Crystals", "quantity": 500 },
                                   { "type": "Item", "subtype": "LevelSkip", "quantity": 3 } ] },
      { "id": "odd", "payouts": [ { "type": "Currency", "subtype": "Crystals", "quantity": 2.9 },
                                  { "type": "Item", "subtype": "LevelSkip", "quantity": 1.99 } ] },
      { "id": "coins", "payouts": [ { "type": "Currency", "subtype": "Coins", "quantity": 100 },
                                    { "type": "Resource", "subtype": "Crystals", "quantity": 100 },
                                    { "type": "Item", "subtype": "Crystals", "quantity": 100 } ] },
      { "id": "noads", "consumable": false, "payouts": [ { "type": "Other", "subtype": "NoAds", "quantity": 1 } ] },
      { "id": "premium", "consumable": false, "prices": { "en": "$9.99", "de": "9,99 €" },
        "payouts": [ { "type": "Currency", "subtype": "Crystals", "quantity": 3000 },
                     { "type": "Item", "subtype": "LevelSkip", "quantity": 2 } ] }
    ] })";

    // Points into the world, which owns the component; set by SetUp for each test.
    IAPManager* manager = nullptr;
};

// Fractions are dropped, not rounded: 2.9 crystals pay 2 and 1.99 skips pay 1.
TEST_F(PurchasesTest, PayoutsAreGrantedByKindWithQuantitiesTruncated) {
    struct Case {
        const char* product;
        int crystals, skips;
    };
    for (const Case c : {Case{"pack", 500, 3}, Case{"odd", 2, 1}, Case{"coins", 0, 0}}) {
        // Purse and skips add up over the loop, so each product is judged by the difference it
        // makes.
        const int crystals = MoneyManager::Crystals(engine.world());
        const int skips = TimedAds::SkipsCount(engine.world());
        Buy(c.product);
        EXPECT_EQ(MoneyManager::Crystals(engine.world()) - crystals, c.crystals) << c.product;
        EXPECT_EQ(TimedAds::SkipsCount(engine.world()) - skips, c.skips) << c.product;
    }
    // The saved count is the sum over the three products: 3 + 1 + 0.
    EXPECT_EQ(prefs().GetInt("skipsCount"), 4);
}

// A pack bought on a purse or a skip count near the top of an int fills it; it never wraps round
// to a negative count.
TEST_F(PurchasesTest, PayoutsOnAFullPurseSaturateInsteadOfWrapping) {
    constexpr int kTop = std::numeric_limits<int>::max();
    // The pack's 500 crystals would go 400 past the top of an int, and its 3 skips 2 past it, so
    // both counts have to be clamped.
    MoneyManager::SetCrystals(engine.world(), kTop - 100);
    TimedAds::SetSkipsCount(engine.world(), kTop - 1);
    Buy("pack");
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), kTop);
    EXPECT_EQ(prefs().GetInt("crystals"), kTop);
    EXPECT_EQ(TimedAds::SkipsCount(engine.world()), kTop);
    // Buys once more with both already full, where there is no room left at all.
    Buy("pack");
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), kTop);
}

// A preference key marks the premium crystals as claimed. It covers the crystals alone, so other
// payouts of the same product are granted again when the store reports it again.
TEST_F(PurchasesTest, PremiumCrystalsOncePerInstallationOtherPayoutsEachTime) {
    Buy("premium");
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 3000);
    EXPECT_EQ(TimedAds::SkipsCount(engine.world()), 2);
    EXPECT_TRUE(prefs().HasKey("premiumgemsclaimed"));
    // The premium pack turns off both buttons, whereas "noads" leaves the premium one on.
    EXPECT_FALSE(manager->noAdsButton->IsInteractable());
    EXPECT_FALSE(manager->premiumPackButton->IsInteractable());
    // The store reports it again (restored): no crystals, the skips again.
    PurchaseStore::Of(engine.world()).RestorePurchases();
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 3000);
    // Two skips from the purchase and two from the restore.
    EXPECT_EQ(TimedAds::SkipsCount(engine.world()), 4);
}

TEST_F(PurchasesTest, NoAdsTurnsInterstitialsOffAndItsButton) {
    Buy("noads");
    EXPECT_TRUE(prefs().HasKey("noads"));
    EXPECT_FALSE(TimedAds::Of(engine.world()).adsEnabled);
    EXPECT_FALSE(manager->noAdsButton->IsInteractable());
    EXPECT_TRUE(manager->premiumPackButton->IsInteractable());
    // Owned now: it cannot be bought again.
    EXPECT_FALSE(PurchaseStore::Of(engine.world()).IsAvailableToPurchase("noads"));
    std::vector<PurchaseStore::Failure> failures;
    PurchaseStore::Of(engine.world())
        .purchaseFailed.AddListener(
            [&](const PurchaseStore::Product&, PurchaseStore::Failure f) { failures.push_back(f); });
    // No confirmation is needed here: an owned product is refused at the request, before anything
    // is pending.
    PurchaseStore::Of(engine.world()).InitiatePurchase("noads");
    EXPECT_EQ(failures, std::vector<PurchaseStore::Failure>{PurchaseStore::Failure::AlreadyOwned});
}

// Covers two ways out of a purchase, the player cancelling and the payment being declined. Both
// must report the product with its reason and leave purse, skips and ownership untouched.
TEST_F(PurchasesTest, CancelledOrDeclinedPurchasesGrantNothingAndSaySo) {
    std::vector<std::string> failures;
    PurchaseStore::Of(engine.world())
        .purchaseFailed.AddListener([&](const PurchaseStore::Product& p, PurchaseStore::Failure f) {
            failures.push_back(p.id + ":" + PurchaseStore::FailureName(f));
        });
    PurchaseStore::Of(engine.world()).InitiatePurchase("pack");
    // The request alone leaves the purchase waiting, which gives Cancel something to cancel.
    ASSERT_NE(PurchaseStore::Of(engine.world()).Pending(), nullptr);
    PurchaseStore::Of(engine.world()).Cancel();
    PurchaseStore::Of(engine.world()).switches.declinePayments = true;
    Buy("premium");
    EXPECT_EQ(failures, (std::vector<std::string>{"pack:Cancelled", "premium:PaymentDeclined"}));
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 0);
    EXPECT_EQ(TimedAds::SkipsCount(engine.world()), 0);
    // A declined payment must not mark the crystals as claimed, since that key stands for a payout
    // that was made.
    EXPECT_FALSE(prefs().HasKey("premiumgemsclaimed"));
    EXPECT_TRUE(PurchaseStore::Of(engine.world()).IsAvailableToPurchase("premium"))
        << "not owned after a decline";
}

// The product's id comes first, then one line for each payout. The kind is printed twice and the
// subtype not at all, so LevelSkip shows as "Item Item 3".
TEST_F(PurchasesTest, PayoutsAreLoggedInCatalogueOrder) {
    std::vector<std::string> lines;
    Log::SetSink([&](const char*, const std::string& line) { lines.push_back(line); });
    Buy("pack");
    // The sink holds a reference to a local vector, so it has to be gone before the test returns.
    Log::SetSink({});
    EXPECT_EQ(lines,
              (std::vector<std::string>{"pack", "Payout: Currency Currency 500", "Payout: Item Item 3"}));
}

TEST_F(PurchasesTest, PriceTextsFollowTheLanguageWithEnglishAsFallback) {
    PurchaseStore& store = PurchaseStore::Of(engine.world());
    EXPECT_EQ(store.LocalizedPriceText("premium"), "$9.99");
    store.SetLanguage("de");
    EXPECT_EQ(store.LocalizedPriceText("premium"), "9,99 €");
    // The catalogue has no "pt" price, so the English one is shown. An unknown product gives an
    // empty text rather than an error.
    store.SetLanguage("pt");
    EXPECT_EQ(store.LocalizedPriceText("premium"), "$9.99");
    EXPECT_EQ(store.LocalizedPriceText("nothing"), "");
}

// Holds the shipped catalogue to a list of payouts. A new kind of payout in the catalogue fails
// here until it is added to the list.
TEST(PurchaseCatalogue, TheGamesCatalogueLoadsAndPaysOnlyWhatTheGameGrants) {
    PurchaseStore store;
    ASSERT_TRUE(store.Initialise(KERF_CONTENT_DIR));
    const std::vector<std::pair<Type, std::string>> understood = {{Type::Currency, "Crystals"},
                                                                  {Type::Item, "LevelSkip"},
                                                                  {Type::Item, "PremiumSkin"},
                                                                  {Type::Item, "Legendary Skin"},
                                                                  {Type::Other, "NoAds"}};
    for (const char* id : {"premium", "noads", "crystals_500", "skips_3"})
        EXPECT_TRUE(store.HasProduct(id)) << id;
    for (const auto& product : store.Products()) {
        EXPECT_FALSE(store.LocalizedPriceText(product.id).empty()) << product.id;
        EXPECT_FALSE(product.payouts.empty()) << product.id;
        // Type and subtype are compared as a pair, so Crystals listed under Item would fail
        // although both words occur in the list.
        for (const Payout& p : product.payouts)
            EXPECT_NE(std::find(understood.begin(), understood.end(), std::make_pair(p.type, p.subtype)),
                      understood.end())
                << product.id << " pays " << p.subtype;
    }
}

TEST(PurchaseCatalogue, AnOutOfRangeQuantityIsRefusedNamingTheFileTheProductAndTheField) {
    PurchaseStore store;
    std::vector<std::string> lines;
    Log::SetSink([&](const char*, const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(store.InitialiseFromText(
        R"({"products": [{"id": "huge", "payouts": [{"type": "Currency", "subtype": "Crystals", "quantity": 1e300}]}]})",
        "content/purchases/catalogue.json"));
    // Taken off before the assertion below, which may return early and would leave the sink
    // pointing at a dead vector.
    Log::SetSink({});
    // Exactly one line is expected, and the count is checked first because the next line reads
    // element 0.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "purchase store: content/purchases/catalogue.json: huge: \"quantity\" must be from 0 to "
              "1000000000, not 1e+300");
}

// The texts range from JSON that does not parse, through a missing id and an unknown payout type,
// to members of the wrong kind and amounts out of range. One bad product is enough to refuse the
// whole catalogue.
TEST(PurchaseCatalogue, ABrokenCatalogueLeavesTheStoreClosed) {
    PurchaseStore store;
    for (const char* text :
         {"{", R"({"products": 3})", R"({"products": [{"payouts": []}]})",
          R"({"products": [{"id": "x", "payouts": [{"type": "Gold"}]}]})",
          // Members of the wrong kind are refused, not thrown about.
          R"({"products": [{"id": "x", "consumable": "no"}]})",
          R"({"products": [{"id": "x", "titleKey": 7}]})",
          R"({"products": [{"id": "x", "payouts": [{"type": "Currency", "quantity": "10"}]}]})",
          R"({"products": [{"id": "x", "payouts": [{"type": "Item", "subtype": ["a"]}]}]})",
          // Quantities no counter could hold, or that would take away.
          R"({"products": [{"id": "x", "payouts": [{"type": "Currency", "quantity": 1e300}]}]})",
          R"({"products": [{"id": "x", "payouts": [{"type": "Currency", "quantity": -5}]}]})"}) {
        // Starts each text from a closed store, so that no result depends on the text before it.
        store.Reset();
        EXPECT_FALSE(store.InitialiseFromText(text, "bad")) << text;
        EXPECT_FALSE(store.IsInitialised());
        // Most of the texts name a product "x", so a half-loaded catalogue would show up as a
        // pending purchase.
        store.InitiatePurchase("x");
        EXPECT_EQ(store.Pending(), nullptr);
    }
}

} // namespace
