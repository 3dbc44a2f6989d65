// The saved skin state: what a first start holds and writes, the id-list
// text, what a restart keeps, and the conversion of the older catalogue
// order with its refund.
#include "SkinsFixture.h"

#include "levels/MoneyManager.h"
#include "platform/storage/Prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace {

using Info = SkinManager::SkinsInfo;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class SkinStateTest : public SkinsFixture {};

// The defaults are -1 for the brick and trail lists, 0 for the saw list and 0.5 for the gauge.
// They live in memory only: the dump holds a single entry, so a start that also wrote its default
// lists would fail here.
TEST_F(SkinStateTest, AFirstStartHoldsTheDefaultsAndWritesOnlyTheOrderVersion) {
    Start();
    EXPECT_EQ(Unlocked(), std::vector<int>{-1});
    EXPECT_EQ(Manager().unlockedSawSkins.ids, std::vector<int>{0});
    EXPECT_EQ(Manager().unlockedTrailSkins.ids, std::vector<int>{-1});
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), -1);
    EXPECT_EQ(SkinManager::ActiveSawSkin(engine.world()), 0);
    EXPECT_EQ(SkinManager::ActiveTrailSkin(engine.world()), -1);
    EXPECT_FLOAT_EQ(SkinManager::FreeSkinProgress(engine.world()), 0.5f);
    EXPECT_FALSE(SkinManager::NewSkinsAvailable(engine.world()));
    const auto entries = prefs().Dump();
    // An ASSERT, because the next line indexes entries[0], which must not be reached with an empty
    // dump.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "lastskinsversion");
    EXPECT_EQ(prefs().GetInt("lastskinsversion"), 1);
}

// Crystals are stored the moment they are spent; the skin they bought must be too, or a kill keeps the
// one without the other. Every change is saved at once, in the keys and format of the pause.
TEST_F(SkinStateTest, EveryUnlockSelectionAndGaugeStepIsSavedAtOnce) {
    // All steps run in one world without a restart or a quit, so a value found in the store was
    // written by the change itself. Their order matters: each skin is unlocked before it is
    // selected, and the random saw unlock comes after the exact check of the saw list.
    Start();
    // One change, the key it must write and the text expected there. The name goes into the trace
    // of a failure.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* key;
        // Left empty when the result is random and cannot be written down beforehand; then only
        // the presence of the key is checked in the loop.
        std::string stored;
    };
    // The expected lists build on the defaults: unlocking brick 4 turns [-1] into [-1,4], saw 2
    // turns [0] into [0,2]. The gauge moves one step of 0.1, from 0.5 to 0.6.
    const std::vector<Step> steps = {
        {"unlock by index", [this] { SkinManager::UnlockBrickByIndex(engine.world(), 4); }, "skins",
         R"({"ids":[-1,4]})"},
        {"select", [this] { SkinManager::SelectBrickSkin(engine.world(), 4, true); }, "skinselected", "4"},
        {"saw unlock", [this] { SkinManager::UnlockSawByIndex(engine.world(), 2); }, "sawskins",
         R"({"ids":[0,2]})"},
        {"saw select", [this] { SkinManager::SelectSawSkin(engine.world(), 2, true); }, "sawskinselected",
         "2"},
        {"trail unlock", [this] { SkinManager::UnlockTrailByIndex(engine.world(), 1); }, "trailskins",
         R"({"ids":[-1,1]})"},
        {"trail select", [this] { SkinManager::SelectTrailSkin(engine.world(), 1, true); },
         "trailskinselected", "1"},
        {"random unlock", [this] { SkinManager::UnlockRandomSawSkin(engine.world(), 0); }, "newsawskins", ""},
        {"gauge", [this] { SkinManager::TryUnlockFreeSkin(engine.world()); }, "freeskinprogress", "0.6"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(prefs().HasKey(step.key));
        if (step.stored.empty()) continue;
        const auto entries = prefs().Dump();
        const auto it =
            std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == step.key; });
        // Stops before the iterator is read if the key is missing from the dump.
        ASSERT_NE(it, entries.end());
        // The dump gives values as JSON text, so the number 4 reads 4, while a stored string comes
        // back in quotes with its inner quotes escaped. Both forms are accepted, which lets one
        // column serve numbers and id lists.
        const std::string json = nlohmann::json(step.stored).dump();
        EXPECT_TRUE(it->json == step.stored || it->json == json) << it->json;
    }
    // The random unlock is checked here instead: whatever skin was drawn, the saved text must
    // equal the list the manager holds now.
    EXPECT_EQ(prefs().GetString("newsawskins"), Manager().newSawSkins.ToText());
}

// Covers both directions of the list format, then texts that must be refused: empty text, a bare
// array, ids as a string, a fraction, a wrong key and a text cut short.
TEST_F(SkinStateTest, IdListsReadBackAsWritten) {
    for (const std::vector<int>& ids : {std::vector<int>{}, {-1}, {-1, 4, 12}, {0, 7, -3}}) {
        const std::string text = Info{ids}.ToText();
        // Starts with 99 so that a reader which appended to the target, or left it alone for an
        // empty list, would be noticed.
        Info back{{99}};
        ASSERT_TRUE(Info::FromText(text, back)) << text;
        EXPECT_EQ(back.ids, ids) << text;
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Info{{-1, 4, 12}}.ToText()), R"({"ids":[-1,4,12]})");
    EXPECT_EQ(Info{}.ToText(), R"({"ids":[]})");
    for (const char* bad :
         {"", "[1,2]", R"({"ids":"1"})", R"({"ids":[1.5]})", R"({"id":[1]})", "{\"ids\":[1,"}) {
        // A refused text must leave the target as it was, so a caller can fill in a default first
        // and then try to read over it.
        Info kept{{5}};
        EXPECT_FALSE(Info::FromText(bad, kept)) << bad;
        EXPECT_EQ(kept.ids, std::vector<int>{5}) << bad;
    }
}

TEST_F(SkinStateTest, ARestartKeepsWhatWasUnlockedSelectedAndNew) {
    Start();
    SkinManager::UnlockBrickByIndex(engine.world(), 2);
    SkinManager::SelectBrickSkin(engine.world(), 2, true);
    // This local hides the fixture's member of the same name for the rest of the test. Restart()
    // below is a member function and still uses the engine holder.
    const int fresh = SkinManager::UnlockRandomBrickSkin(engine.world(), 0);
    SkinManager::UnlockSawByIndex(engine.world(), 3);
    SkinManager::SelectSawSkin(engine.world(), 3, true);
    SkinManager::UnlockTrailByIndex(engine.world(), 5);
    SkinManager::SelectTrailSkin(engine.world(), 5, true);
    SkinManager::UnlockRandomTrailSkin(engine.world(), 0);
    SkinManager::TryUnlockFreeSkin(engine.world());
    // Copies, not references: Restart destroys the world and the manager in it, and the lists must
    // outlive both for the comparison.
    const Info unlocked = Manager().unlockedBrickSkins, newBricks = Manager().newBrickSkins;
    const Info newTrails = Manager().newTrailSkins;
    Restart();
    EXPECT_EQ(Manager().unlockedBrickSkins.ids, unlocked.ids);
    EXPECT_EQ(Manager().newBrickSkins.ids, newBricks.ids);
    EXPECT_TRUE(SkinManager::IsNewBrick(engine.world(), fresh));
    EXPECT_EQ(Manager().unlockedSawSkins.ids, (std::vector<int>{0, 3}));
    EXPECT_EQ(Manager().newTrailSkins.ids, newTrails.ids);
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), 2);
    EXPECT_EQ(SkinManager::ActiveSawSkin(engine.world()), 3);
    EXPECT_EQ(SkinManager::ActiveTrailSkin(engine.world()), 5);
    // One gauge step before the restart, 0.5 + 0.1, must not fall back to the starting 0.5.
    EXPECT_FLOAT_EQ(SkinManager::FreeSkinProgress(engine.world()), 0.6f);
}

// Saved keys before the start, and what the manager holds after it.
struct StartCase {
    const char* name;
    // Keys a case does not list stay absent, which is not the same as a stored 0: a missing
    // version converts nothing, a version of 0 does.
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::pair<std::string, int>> ints;
    // Compared as a vector, so the order of the ids counts too.
    std::vector<int> unlocked;
    int brick;
    int saw;
    // Counted on top of the 100 crystals each case starts with.
    int crystalsGained;
    // 3 is the catalogue's own value and means the saved one was absent; 0 is the fallback for a
    // saved index that is refused.
    int lastNonSpecial;
};

// Conversion from order 0, traced on [3,20,40,-1,-5,0]: 3 and 20 are dropped for 150 crystals
// each, 300 together; 40 loses an offset of 27 and becomes 13; negative ids become their bitwise
// complement, so -1 gives 0 and -5 gives 4. The default -1 stands first, which makes [-1,13,0,4].
TEST_F(SkinStateTest, StartTablesConvertTheOldOrderAndValidateSelections) {
    // A selection is converted like the list and then has to be in it: 40 becomes 13 and stays, 45
    // would be 18, which is not unlocked, and falls back to -1. A selected 54 is special: it
    // becomes the premium index 7, although an unlocked 54 becomes 27. A meshskinselected of 2
    // drops the brick selection even though 13 is unlocked.
    const std::vector<StartCase> cases = {
        {"order 0: refunds, offsets, complements",
         {{"skins", R"({"ids":[3,20,40,-1,-5,0]})"}, {"newskins", R"({"ids":[40]})"}},
         {{"lastskinsversion", 0}, {"skinselected", 40}, {"meshskinselected", 0}},
         {-1, 13, 0, 4},
         13,
         0,
         300,
         3},
        {"order 0: a selection that does not survive",
         {{"skins", R"({"ids":[3,20,40,-1,-5,0]})"}},
         {{"lastskinsversion", 0}, {"skinselected", 45}},
         {-1, 13, 0, 4},
         -1,
         0,
         300,
         3},
        {"order 0: the old premium skin becomes today's",
         {{"skins", R"({"ids":[-1,54,-8]})"}},
         {{"lastskinsversion", 0}, {"skinselected", 54}},
         {-1, 0, 27, 7},
         7,
         0,
         0,
         3},
        {"order 0: the old premium skin, not unlocked today",
         {{"skins", R"({"ids":[-1]})"}},
         {{"lastskinsversion", 0}, {"skinselected", 54}},
         {-1, 0},
         -1,
         0,
         0,
         3},
        {"order 0: an old mesh skin selected",
         {{"skins", R"({"ids":[40]})"}},
         {{"lastskinsversion", 0}, {"skinselected", 40}, {"meshskinselected", 2}},
         {-1, 13},
         -1,
         0,
         0,
         3},
        {"order 1: nothing converted",
         {{"skins", R"({"ids":[-1,3,40]})"}},
         {{"lastskinsversion", 1}, {"skinselected", 3}},
         {-1, 3, 40},
         3,
         0,
         0,
         3},
        {"no version: nothing converted",
         {{"skins", R"({"ids":[-1,3]})"}},
         {{"skinselected", 3}},
         {-1, 3},
         3,
         0,
         0,
         3},
        {"a selection without its list is ignored",
         {},
         {{"skinselected", 4}, {"sawskinselected", 2}},
         {-1},
         -1,
         0,
         0,
         3},
        {"an empty saw list: no saw unlocked, selection 0",
         {{"sawskins", R"({"ids":[]})"}},
         {{"sawskinselected", 3}},
         {-1},
         -1,
         0,
         0,
         3},
        {"a fixed-skin level skin past 9 falls back", {}, {{"lastnonspecialskin", 12}}, {-1}, -1, 0, 0, 0},
        {"a special skin cannot be the fixed-skin level skin",
         {},
         {{"lastnonspecialskin", 2}},
         {-1},
         -1,
         0,
         0,
         0},
        {"a saved list that is not an id list keeps the default",
         {{"skins", "not a list"}},
         {{"skinselected", 3}},
         {-1},
         -1,
         0,
         0,
         3},
    };
    Catalogue catalogue;
    // The S at index 2 is what makes the saved lastnonspecialskin of 2 invalid in its case.
    catalogue.bricks = "NNSNNNNNNNNNNNNNNNNNNNNNNNNNNNNN";
    // The saved id -8 converts to this index, so the selected 54 is unlocked in one premium case
    // and not in the other.
    catalogue.premiumSkinIndex = 7;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives the engine, so keys of the case before must be cleared by hand.
        prefs().DeleteAll();
        // Replaces only the engine. The fixture's Restart would also load the scene, and the
        // manager would read the store before this case's keys are in it.
        fresh.Restart();
        // Set before the start, because the refund is added while the manager loads: 100 becomes
        // 400 in the first case.
        MoneyManager::SetCrystals(engine.world(), 100);
        for (const auto& [key, value] : c.strings)
            prefs().SetString(key, value);
        for (const auto& [key, value] : c.ints)
            prefs().SetInt(key, value);
        Start(catalogue);
        EXPECT_EQ(Unlocked(), c.unlocked);
        EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), c.brick);
        EXPECT_EQ(SkinManager::ActiveSawSkin(engine.world()), c.saw);
        EXPECT_EQ(MoneyManager::Crystals(engine.world()), 100 + c.crystalsGained);
        EXPECT_EQ(Manager().lastNonSpecialSkin, c.lastNonSpecial);
        EXPECT_EQ(prefs().GetInt("lastskinsversion"), 1);
    }
}

// The list is cut off in the middle. Unlike a first start, which writes no lists, this one writes
// the default over the damaged text.
TEST_F(SkinStateTest, ADamagedListIsKeptAsideOnceAndReplacedByTheDefault) {
    prefs().SetString("sawskins", "{\"ids\":[0,3");
    Start();
    EXPECT_EQ(prefs().GetString("sawskins"), R"({"ids":[0]})");
    // The second start finds a readable list, so it must not add another copy.
    Restart();
    std::vector<std::string> copies;
    // The copy's key has a suffix the test does not know, so it is found by its prefix.
    for (const Prefs::Entry& e : prefs().Dump())
        if (e.key.starts_with("sawskins.corrupt-")) copies.push_back(prefs().GetString(e.key));
    EXPECT_EQ(copies, std::vector<std::string>{"{\"ids\":[0,3"});
}

TEST_F(SkinStateTest, AConversionClearsTheNewListAndIsNotRepeated) {
    // 3 is refunded with 150 crystals and 40 becomes 13.
    prefs().SetString("skins", R"({"ids":[3,40]})");
    prefs().SetString("newskins", R"({"ids":[40]})");
    prefs().SetInt("lastskinsversion", 0);
    MoneyManager::SetCrystals(engine.world(), 0);
    Catalogue catalogue;
    // Parentheses, not braces, give twenty letters. Twenty bricks make the converted index 13 a
    // real entry of the catalogue.
    catalogue.bricks = std::string(20, 'N');
    Start(catalogue);
    // The new mark on 40 is dropped, not carried over to 13.
    EXPECT_TRUE(Manager().newBrickSkins.ids.empty());
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 150);
    // The first start stored version 1, which is what holds the second one back. Converting again
    // would turn the -1 now in the list into an extra 0.
    Restart(catalogue);
    EXPECT_EQ(Unlocked(), (std::vector<int>{-1, 13}));
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 150) << "the refund is paid once";
}

// The default catalogue has nine bricks, so 8 is the last valid index and 9 the first beyond it.
// Brick and trail lookups fall back to the default records of the scene.
TEST_F(SkinStateTest, LookupsOutsideTheCatalogueFallBackToDefaults) {
    Start();
    EXPECT_EQ(SkinManager::GetBrickSkinByIndex(engine.world(), -1).uiSprite, "defaultBrick");
    EXPECT_EQ(SkinManager::GetBrickSkinByIndex(engine.world(), 9).uiSprite, "defaultBrick");
    EXPECT_EQ(SkinManager::GetBrickSkinByIndex(engine.world(), 8).uiSprite, "brick8");
    EXPECT_EQ(SkinManager::GetTrailSkinByIndex(engine.world(), -1).uiSprite, "defaultTrail");
    // Saws have no default record in the scene, so a lookup past the end gives a value with the
    // type's own defaults and no sprite.
    const SawSkinProperties none = SkinManager::GetSawSkinByIndex(engine.world(), 12);
    EXPECT_TRUE(none.uiSprite.empty());
    EXPECT_FLOAT_EQ(none.sliceSpeed, 0.1f);
    EXPECT_FLOAT_EQ(none.soundLoopTime, 0.25f);
    EXPECT_EQ(none.cost, 0);
}

} // namespace
