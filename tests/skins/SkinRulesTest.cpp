// Unlocking and selection: store pages, random unlocks and their fairness,
// the free-skin gauge, the every-fifth-level skin, selecting twice, the
// premium trail, offers and purchases by product.
#include "SkinsFixture.h"

#include "levels/LevelManager.h"
#include "platform/storage/Prefs.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using Mode = LevelManager::GameMode;

// Checks the rules of SkinManager on small made-up catalogues, whose brick skins are spelled as a
// string with one letter for each skin's type. Every test calls Start with its catalogue before it
// touches the manager; after that it unlocks, selects or buys through SkinManager's static calls
// and reads the result back through them. Where a starting position matters, the tests write the
// manager's sets and gauge directly, which skips the rules that the calls apply.
class SkinRulesTest : public SkinsFixture {
  protected:
    // The end is not included: UnlockRange(0, 9) completes page 0 and leaves skin 9 locked.
    void UnlockRange(int from, int to) {
        for (int i = from; i < to; ++i)
            SkinManager::UnlockBrickByIndex(engine.world(), i);
    }
    static Catalogue Bricks(std::string types) {
        Catalogue c;
        c.bricks = std::move(types);
        return c;
    }
};

TEST_F(SkinRulesTest, OnlyFullPagesCountAndTheLastOneIsReachedThroughTheScan) {
    // Both counts hold two full pages, 18 skins, with 2 or 5 left over. The leftover skins are
    // locked, yet page 2 must report none.
    for (const int count : {20, 23}) {
        SCOPED_TRACE(std::to_string(count) + " brick skins");
        fresh.Restart();
        prefs().OpenInMemory(); // a first start each time: the last round's unlocks were saved
        Start(Bricks(std::string(static_cast<std::size_t>(count), 'N')));
        EXPECT_EQ(SkinManager::GetStillLockedBrickSkinsByPage(engine.world(), 0), 9);
        EXPECT_EQ(SkinManager::GetStillLockedBrickSkinsByPage(engine.world(), 1), 9);
        EXPECT_EQ(SkinManager::GetStillLockedBrickSkinsByPage(engine.world(), 2), 0) << "page 2 is not full";
        EXPECT_EQ(SkinManager::GetStillLockedBrickSkinsByPage(engine.world(), -1), 0);
        UnlockRange(0, 9);
        EXPECT_EQ(SkinManager::GetStillLockedBrickSkinsByPage(engine.world(), 0), 0);
        EXPECT_EQ(SkinManager::UnlockRandomBrickSkin(engine.world(), 0), -1)
            << "a complete page unlocks nothing";
        // Page -1 asks for the scan instead of a named page. Page 0 is complete by now, so the
        // winner has to come from 9 to 17.
        const int fromScan = SkinManager::UnlockRandomBrickSkin(engine.world(), -1);
        EXPECT_GE(fromScan, 9);
        EXPECT_LT(fromScan, 18) << "the first page with a locked skin";
        UnlockRange(9, 18);
        // Pages 0 and 1 complete: the page after them, only as far as the catalogue goes.
        std::vector<int> got;
        // Each win unlocks its skin, so the loop runs dry and ends at the first negative result.
        // With 20 skins it collects 18 and 19, with 23 it collects 18 to 22.
        for (int id; (id = SkinManager::UnlockRandomBrickSkin(engine.world(), -1)) >= 0;)
            got.push_back(id);
        std::sort(got.begin(), got.end());
        std::vector<int> expected;
        for (int i = 18; i < count; ++i)
            expected.push_back(i);
        EXPECT_EQ(got, expected);
        // Only random wins are marked new, not the skins from UnlockRange. The one more is the
        // skin the scan gave on page 1: with 20 skins, 2 + 1 = 3.
        EXPECT_EQ(Manager().newBrickSkins.ids.size(), expected.size() + 1);
    }
}

TEST_F(SkinRulesTest, ARandomPageUnlockGivesEveryLockedSlotTheSameChance) {
    Start(Bricks(std::string(18, 'N')));
    UnlockRange(0, 9);
    // Page 1 with only 10 and 13 locked, reached through the scan.
    for (int i : {9, 11, 12, 14, 15, 16, 17})
        SkinManager::UnlockBrickByIndex(engine.world(), i);
    // A copy, put back before each draw so that every round starts with the same two locked skins.
    const SkinManager::SkinsInfo before = Manager().unlockedBrickSkins;
    std::map<int, int> hits;
    const int draws = 4000;
    for (int n = 0; n < draws; ++n) {
        Manager().unlockedBrickSkins = before;
        Manager().newBrickSkins.ids.clear();
        const int id = SkinManager::UnlockRandomBrickSkin(engine.world(), -1);
        ++hits[id];
        // ASSERT rather than EXPECT, so that a fault stops the test at once instead of being
        // reported thousands of times.
        ASSERT_TRUE(SkinManager::IsBrickSkinUnlocked(engine.world(), id));
        ASSERT_TRUE(SkinManager::IsNewBrick(engine.world(), id));
    }
    ASSERT_EQ(hits.size(), 2u);
    // Half of 4000 draws is 2000, with 160 allowed either way. Chance alone strays by about 32, so
    // the margin is wide for a fair draw and still narrow for a biased one.
    EXPECT_NEAR(hits[10], draws / 2, draws * 0.04);
    EXPECT_NEAR(hits[13], draws / 2, draws * 0.04);

    // Six locked slots of a named page, the same.
    Manager().unlockedBrickSkins = SkinManager::SkinsInfo{{-1, 0, 4, 8}};
    hits.clear();
    for (int n = 0; n < 6 * 1000; ++n) {
        Manager().unlockedBrickSkins = SkinManager::SkinsInfo{{-1, 0, 4, 8}};
        ++hits[SkinManager::UnlockRandomBrickSkin(engine.world(), 0)];
    }
    ASSERT_EQ(hits.size(), 6u);
    for (const auto& [id, count] : hits) {
        // The unlocked slots 0, 4 and 8 are the multiples of four on page 0, so a remainder of
        // zero would mean that a skin already owned was won.
        EXPECT_NE(id % 4, 0) << id;
        EXPECT_NEAR(count, 1000, 120) << "slot " << id;
    }
}

TEST_F(SkinRulesTest, TheGaugeUnlocksOnTheFifthFinishAndThenEveryTenth) {
    Start(Bricks(std::string(54, 'N')));
    std::vector<int> wins;
    for (int call = 1; call <= 45; ++call) {
        const int won = SkinManager::TryUnlockFreeSkin(engine.world());
        EXPECT_LE(SkinManager::FreeSkinProgress(engine.world()), 1.0f);
        if (won != 0) wins.push_back(call);
    }
    // The gauge moves by a tenth a call. A first win on call 5 therefore means that it starts half
    // full; from then on a whole gauge, ten calls, lies between wins.
    EXPECT_EQ(wins, (std::vector<int>{5, 15, 25, 35, 45}));

    // From 0.9 one step fills the gauge, which wins and leaves nothing over; from 0.8 it only
    // reaches 0.9. The sums are of floats, hence the small tolerance.
    SkinManager::Of(engine.world()).freeSkinProgress = 0.9f;
    EXPECT_NE(SkinManager::TryUnlockFreeSkin(engine.world()), 0);
    EXPECT_NEAR(SkinManager::Of(engine.world()).freeSkinProgress, 0.0f, 1e-6f);
    SkinManager::Of(engine.world()).freeSkinProgress = 0.8f;
    EXPECT_EQ(SkinManager::TryUnlockFreeSkin(engine.world()), 0);
    EXPECT_NEAR(SkinManager::Of(engine.world()).freeSkinProgress, 0.9f, 1e-6f);
}

TEST_F(SkinRulesTest, AFullGaugeGivesASawSkinOneTimeInTen) {
    Start(Bricks(std::string(54, 'N')));
    int saws = 0, bricks = 0;
    const int draws = 3000;
    for (int n = 0; n < draws; ++n) {
        // Each round starts from the same position: all bricks locked but the default, all saws
        // but 0, and a gauge at 0.95 that the next step of 0.1 is sure to fill.
        Manager().unlockedBrickSkins = SkinManager::SkinsInfo{{-1}};
        Manager().unlockedSawSkins = SkinManager::SkinsInfo{{0}};
        SkinManager::Of(engine.world()).freeSkinProgress = 0.95f;
        const int won = SkinManager::TryUnlockFreeSkin(engine.world());
        // The sign tells the kind: -3 is saw 3, while 3 is brick 3. Saw 0, whose sign would be
        // lost, is owned in every round and cannot be won.
        if (won < 0) {
            ++saws;
            ASSERT_TRUE(SkinManager::IsSawSkinUnlocked(engine.world(), -won));
        } else {
            ++bricks;
            ASSERT_TRUE(SkinManager::IsBrickSkinUnlocked(engine.world(), won));
            ASSERT_LT(won, 9) << "the first page with a locked skin";
        }
    }
    // One in ten of 3000 is 300, with 60 allowed either way.
    EXPECT_NEAR(saws, draws / 10, draws * 0.02);
    // Fewer than four locked saws on the first page: bricks only.
    saws = 0;
    // Saws 0 to 5 are owned, so 6, 7 and 8 are left: three, just below the four needed. If the one
    // in ten still held, some 50 of the 500 rounds would give a saw.
    for (int n = 0; n < 500; ++n) {
        Manager().unlockedBrickSkins = SkinManager::SkinsInfo{{-1}};
        Manager().unlockedSawSkins = SkinManager::SkinsInfo{{0, 1, 2, 3, 4, 5}};
        SkinManager::Of(engine.world()).freeSkinProgress = 0.95f;
        if (SkinManager::TryUnlockFreeSkin(engine.world()) < 0) ++saws;
    }
    EXPECT_EQ(saws, 0);
}

// One row of the table below; expectedSprite is compared with the uiSprite of the skin shown,
// which tells the skins of the test catalogue apart.
struct FifthLevelCase {
    int level;
    Mode mode;
    int selected; // unlocked and selected first, -1 for none
    bool ignoreRestriction;
    const char* expectedSprite;
};

TEST_F(SkinRulesTest, EveryFifthLevelShowsTheFixedSkin) {
    Start(Bricks(std::string(9, 'N')));
    // Levels 0, 10 and 15 are multiples of five and show brick3 in Classic and SwipeLimit; level
    // 11 is not. The other three modes keep the chosen skin even on level 10, and so does
    // ignoreRestriction. In the last row nothing is selected, and then the default shows instead
    // of the fixed skin.
    const std::vector<FifthLevelCase> cases = {
        {10, Mode::Classic, 7, false, "brick3"},          {10, Mode::Classic, 7, true, "brick7"},
        {11, Mode::Classic, 7, false, "brick7"},          {0, Mode::Classic, 7, false, "brick3"},
        {15, Mode::SwipeLimit, 7, false, "brick3"},       {10, Mode::ButtonsAndBoosters, 7, false, "brick7"},
        {10, Mode::BonusSwipesLimit, 7, false, "brick7"}, {10, Mode::BonusTimeLimit, 7, false, "brick7"},
        {10, Mode::Classic, -1, false, "defaultBrick"},
    };
    SkinManager::UnlockBrickByIndex(engine.world(), 7);
    for (const FifthLevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " mode " + LevelManager::ModeName(c.mode));
        LevelManager::SetCurrentGameMode(engine.world(), c.mode);
        LevelManager::SetCurrentLevel(engine.world(), c.level);
        // Written directly, because SelectBrickSkin would take skin 7 off again when the next row
        // selects it once more.
        Manager().activeBrickSkin = c.selected;
        EXPECT_EQ(SkinManager::GetCurrentBrickSkin(engine.world(), c.ignoreRestriction).uiSprite,
                  c.expectedSprite);
    }
}

TEST_F(SkinRulesTest, SelectingTwice) {
    Start(Bricks(std::string(9, 'N')));
    SkinManager::UnlockBrickByIndex(engine.world(), 7);
    SkinManager::UnlockSawByIndex(engine.world(), 3);
    SkinManager::UnlockTrailByIndex(engine.world(), 2);
    // Skin 5 is marked new but stays locked, so that the loss of its mark can be told apart from
    // being selected.
    Manager().newBrickSkins.ids = {7, 5};
    SkinManager::SelectBrickSkin(engine.world(), 7, true);
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), 7);
    EXPECT_FALSE(SkinManager::IsNewBrick(engine.world(), 7));
    SkinManager::SelectBrickSkin(engine.world(), 7, true);
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), -1)
        << "the selected skin again returns to the default";
    SkinManager::SelectBrickSkin(engine.world(), 7, true);
    SkinManager::SelectBrickSkin(engine.world(), -1, true);
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), 7) << "the default's own index changes nothing";
    SkinManager::SelectBrickSkin(engine.world(), 5, true);
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), 7) << "a locked skin is not selected";
    EXPECT_FALSE(SkinManager::IsNewBrick(engine.world(), 5)) << "but its new mark goes";

    // Saws differ from bricks and trails here: a second selection does not take them off.
    SkinManager::SelectSawSkin(engine.world(), 3, true);
    SkinManager::SelectSawSkin(engine.world(), 3, true);
    EXPECT_EQ(SkinManager::ActiveSawSkin(engine.world()), 3) << "a saw stays selected";
    SkinManager::SelectSawSkin(engine.world(), 4, true);
    EXPECT_EQ(SkinManager::ActiveSawSkin(engine.world()), 3);

    SkinManager::SelectTrailSkin(engine.world(), 2, true);
    EXPECT_EQ(SkinManager::ActiveTrailSkin(engine.world()), 2);
    // For trails -1 does take off the one worn, where for bricks it changes nothing.
    SkinManager::SelectTrailSkin(engine.world(), -1, true);
    EXPECT_EQ(SkinManager::ActiveTrailSkin(engine.world()), -1) << "the fallback trail's index returns to it";
    SkinManager::SelectTrailSkin(engine.world(), 2, true);
    SkinManager::SelectTrailSkin(engine.world(), 2, true);
    EXPECT_EQ(SkinManager::ActiveTrailSkin(engine.world()), -1);
}

TEST_F(SkinRulesTest, WithoutATrailThePremiumBrickSkinBringsThePremiumTrail) {
    Start(Bricks("NNNNPNNNN"));
    // Level 3 is no multiple of five, so the brick skin selected is also the one shown, and the
    // trail can follow it.
    LevelManager::SetCurrentLevel(engine.world(), 3);
    EXPECT_EQ(SkinManager::GetCurrentTrailSkin(engine.world()).uiSprite, "defaultTrail");
    SkinManager::UnlockBrickByIndex(engine.world(), 4);
    SkinManager::SelectBrickSkin(engine.world(), 4, true);
    EXPECT_EQ(SkinManager::GetCurrentTrailSkin(engine.world()).uiSprite, "premiumTrail");
    SkinManager::UnlockTrailByIndex(engine.world(), 6);
    SkinManager::SelectTrailSkin(engine.world(), 6, true);
    EXPECT_EQ(SkinManager::GetCurrentTrailSkin(engine.world()).uiSprite, "trail6") << "a chosen trail wins";
    // A second selection takes trail 6 off, so that on level 5 the trail depends on the brick skin
    // alone.
    SkinManager::SelectTrailSkin(engine.world(), 6, true);
    LevelManager::SetCurrentLevel(engine.world(), 5);
    EXPECT_EQ(SkinManager::GetCurrentTrailSkin(engine.world()).uiSprite, "defaultTrail")
        << "on a fixed-skin level the premium skin is not shown, nor its trail";
}

TEST_F(SkinRulesTest, SpecialSkinsOffersAndProducts) {
    // By index: 1 and 2 are special, 3 and 4 are offers with a product each, and 0, 5 and 8 are
    // the three normal ones counted below.
    Catalogue c = Bricks("NSSOONMPN");
    c.legendary = {{3, "skin.legend.a"}, {4, "skin.legend.b"}};
    Start(c);
    EXPECT_EQ(SkinManager::NormalLockedSkinsCount(engine.world()), 3);
    EXPECT_EQ(SkinManager::SpecialLockedSkinsCount(engine.world()), 2);
    std::map<int, int> specials, others;
    // With 600 draws over at most seven skins, one that qualifies is practically certain to turn
    // up, so the size of each map is the number of skins that qualify.
    for (int n = 0; n < 600; ++n) {
        ++specials[SkinManager::GetRandomLockedID(engine.world(), true)];
        ++others[SkinManager::GetRandomLockedID(engine.world(), false)];
    }
    EXPECT_EQ(specials.size(), 2u);
    EXPECT_TRUE(specials.count(1) && specials.count(2));
    EXPECT_EQ(others.size(), 7u) << "every other type qualifies";
    EXPECT_FALSE(others.count(1) || others.count(2));
    EXPECT_EQ(Unlocked(), std::vector<int>{-1}) << "drawing an id unlocks nothing";

    const int first = SkinManager::UnlockRandomSpecial(engine.world());
    const int second = SkinManager::UnlockRandomSpecial(engine.world());
    EXPECT_EQ(std::set<int>({first, second}), std::set<int>({1, 2}));
    // Nothing left is 0 here but -1 from GetRandomLockedID, so a caller cannot test both results
    // in the same way.
    EXPECT_EQ(SkinManager::UnlockRandomSpecial(engine.world()), 0) << "none left";
    EXPECT_EQ(SkinManager::GetRandomLockedID(engine.world(), true), -1);
    EXPECT_FALSE(SkinManager::IsNewBrick(engine.world(), first));

    const int offer = SkinManager::GenerateSpecialOfferID(engine.world());
    EXPECT_TRUE(offer == 3 || offer == 4);
    // Generating an offer also stores it: this reads back the same skin instead of drawing
    // another.
    EXPECT_EQ(SkinManager::NextSpecialOfferSkin(engine.world()), offer);
    EXPECT_EQ(SkinManager::GetIAPID(engine.world(), 4), "skin.legend.b");
    EXPECT_EQ(SkinManager::GetIAPID(engine.world(), 5), "");
    SkinManager::UnlockIAPBrickSkin(engine.world(), "SKIN.LEGEND.A");
    EXPECT_FALSE(SkinManager::IsBrickSkinUnlocked(engine.world(), 3)) << "product identifiers match exactly";
    SkinManager::UnlockIAPBrickSkin(engine.world(), "skin.legend.a");
    SkinManager::UnlockIAPBrickSkin(engine.world(), "skin.legend.b");
    EXPECT_TRUE(SkinManager::IsBrickSkinUnlocked(engine.world(), 3));
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), 4) << "a bought skin is selected";
    EXPECT_EQ(SkinManager::GenerateSpecialOfferID(engine.world()), -1);
    EXPECT_EQ(SkinManager::NextSpecialOfferSkin(engine.world()), -1);
    // The two specials and the two bought skins; the default, -1, is unlocked too but not counted.
    EXPECT_EQ(SkinManager::UnlockedPaletteSkinsCount(engine.world()), 4);
}

// Grants and equip controls wear a skin; unlike a store tile's selection
// they never take off the skin already worn, and a restore (a product
// reported again) changes nothing the player owns already.
TEST_F(SkinRulesTest, AGrantedSkinStaysWornAndARestoreKeepsTheWornSkin) {
    Catalogue c = Bricks("NNNOONNNN");
    c.legendary = {{3, "skin.legend.a"}, {4, "skin.legend.b"}};
    Start(c);
    SkinManager::UnlockBrickByIndex(engine.world(), 2);
    SkinManager::EquipBrickSkin(engine.world(), 2, false);
    // Selecting twice would return to the default; equipping twice must not, since a grant can be
    // reported more than once.
    SkinManager::EquipBrickSkin(engine.world(), 2, false);
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), 2) << "a second grant of the worn skin";
    SkinManager::EquipBrickSkin(engine.world(), -1, false);
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), -1) << "the default, worn from its own tile";
    SkinManager::EquipBrickSkin(engine.world(), 5, false);
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), -1) << "a locked skin is not worn";

    SkinManager::UnlockIAPBrickSkin(engine.world(), "skin.legend.a");
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), 3) << "bought: worn";
    SkinManager::UnlockIAPBrickSkin(engine.world(), "skin.legend.a");
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), 3) << "restored while worn: still worn";
    // Buying the second product puts skin 4 on, so the player's own choice of 2 has to come after
    // it. Only then do the two repeated reports show whether they disturb that choice.
    SkinManager::UnlockIAPBrickSkin(engine.world(), "skin.legend.b");
    SkinManager::SelectBrickSkin(engine.world(), 2, true);
    SkinManager::UnlockIAPBrickSkin(engine.world(), "skin.legend.a");
    SkinManager::UnlockIAPBrickSkin(engine.world(), "skin.legend.b");
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), 2)
        << "a restore of owned skins leaves the choice alone";
}

TEST_F(SkinRulesTest, PremiumIsKeptAsAPresentKey) {
    Start();
    EXPECT_FALSE(SkinManager::Of(engine.world()).isPremiumUser);
    SkinManager::ActivatePremium(engine.world());
    EXPECT_TRUE(SkinManager::Of(engine.world()).isPremiumUser);
    EXPECT_EQ(prefs().GetInt("premium"), 1);
    // After the restart the flag has to come from the stored key, as nothing activates premium a
    // second time.
    Restart();
    EXPECT_TRUE(SkinManager::Of(engine.world()).isPremiumUser);
}

} // namespace
