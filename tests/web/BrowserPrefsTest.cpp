// The browser build's preferences store, under node: the same promises as the desktop's store, kept
// in a stand-in for localStorage that lives as long as the process (tests can make it refuse).
#include "platform/storage/Prefs.h"
#include "platform/storage/PrefsTransaction.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
class BrowserPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before Open, which already reads the storage.
        EM_ASM({ Module.kerfStorage = new Map(); });
        prefs.Open("/saves");
    }
    void TearDown() override {
        prefs.Close();
        // A new map also removes the throwing functions some tests put on the old one. The store
        // is closed first, while its own map is still in place.
        EM_ASM({ Module.kerfStorage = new Map(); });
    }
    // Counts the items of the whole map, whichever folder they belong to.
    static int StoredItems() {
        return EM_ASM_INT({ return Module.kerfStorage.size; });
    }
    Prefs prefs;
};
} // namespace

// Five sets but four stored items, because the second level replaces the first: 13 is read back,
// not 12.
TEST_F(BrowserPrefsTest, ValuesOfEachTypeSurviveCloseAndReopen) {
    prefs.SetInt("level", 12);
    prefs.SetFloat("volume", 0.3f);
    // NaN is unequal to itself, so it is checked with isnan further down.
    prefs.SetFloat("broken", std::numeric_limits<float>::quiet_NaN());
    prefs.SetString("skins", "{\"brick\":[1,2]} §");
    prefs.SetInt("level", 13);
    prefs.Close();
    EXPECT_EQ(prefs.GetInt("level", -1), -1); // closed: nothing is served from the old store
    prefs.Open("/saves");
    EXPECT_EQ(prefs.GetInt("level"), 13);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.3f);
    EXPECT_TRUE(std::isnan(prefs.GetFloat("broken")));
    EXPECT_EQ(prefs.GetString("skins"), "{\"brick\":[1,2]} §");
    EXPECT_EQ(StoredItems(), 4);
    EXPECT_TRUE(prefs.SaveProblem().empty());
}

// Values are not converted between types: with 5 stored as an int, a float read gives its fallback
// 1.5 and not 5.0, although HasKey still says the key is there.
TEST_F(BrowserPrefsTest, ReadOfAnotherTypeOrMissingKeyGivesFallbackAndASetterReplacesTheType) {
    prefs.SetInt("n", 5);
    EXPECT_EQ(prefs.GetFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("n", "x"), "x");
    EXPECT_TRUE(prefs.HasKey("n"));
    EXPECT_FALSE(prefs.HasKey("m"));
    prefs.SetString("n", "five");
    EXPECT_EQ(prefs.GetInt("n", -1), -1);
    // Opening again reads the values back from the storage, which shows that the change was stored
    // and not just remembered.
    prefs.Open("/saves");
    EXPECT_EQ(prefs.GetString("n"), "five");
}

TEST_F(BrowserPrefsTest, FoldersAreKeptApartAndDeletesAreCommitted) {
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.Open("/other");
    EXPECT_FALSE(prefs.HasKey("a"));
    prefs.SetInt("a", 9);
    prefs.Open("/saves");
    EXPECT_EQ(prefs.GetInt("a"), 1);
    prefs.DeleteKey("a");
    prefs.Open("/saves");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.HasKey("b"));
    // Clears the open folder only; the 9 under /other is still there at the end.
    prefs.DeleteAll();
    prefs.Open("/saves");
    EXPECT_FALSE(prefs.HasKey("b"));
    prefs.Open("/other");
    EXPECT_EQ(prefs.GetInt("a"), 9);
}

TEST_F(BrowserPrefsTest, UpdatesReadTheStoredValue) {
    // The fallback counts only while the key is missing: 10 + 5 gives 15, and the next call starts
    // from the stored 15 and gives 20.
    EXPECT_EQ(prefs.UpdateInt("coins", 10, [](int v) { return v + 5; }), 15);
    EXPECT_EQ(prefs.UpdateInt("coins", 10, [](int v) { return v + 5; }), 20);
    EXPECT_EQ(prefs.UpdateString("log", "", [](const std::string& s) { return s + "x"; }), "x");
    prefs.Open("/saves");
    EXPECT_EQ(prefs.GetInt("coins"), 20);
    EXPECT_EQ(prefs.GetString("log"), "x");
}

// Keys are set as b, a, c, d and must come out sorted. The float 0.1f is written as 0.1 without
// the digits of its rounding, and infinity, which JSON cannot express, becomes null.
TEST_F(BrowserPrefsTest, DumpListsEveryKeyInOrderAsJsonText) {
    prefs.SetString("b", "say \"hi\"");
    prefs.SetInt("a", -3);
    prefs.SetFloat("c", 0.1f);
    prefs.SetFloat("d", std::numeric_limits<float>::infinity());
    const std::vector<Prefs::Entry> entries = prefs.Dump();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].json, "-3");
    EXPECT_EQ(entries[1].type, "string");
    EXPECT_EQ(entries[1].json, "\"say \\\"hi\\\"\"");
    EXPECT_EQ(entries[2].json, "0.1");
    EXPECT_EQ(entries[3].json, "null");
}

// Setters may be called on a read-only store without failing. That nothing was written shows only
// after the folder is opened for writing again.
TEST_F(BrowserPrefsTest, AReadOnlyStoreChangesNothing) {
    prefs.SetInt("kept", 1);
    std::string error;
    ASSERT_TRUE(prefs.OpenReadOnly("/saves", error));
    EXPECT_EQ(prefs.GetInt("kept"), 1);
    prefs.SetInt("kept", 2);
    prefs.SetInt("new", 3);
    prefs.Open("/saves");
    EXPECT_EQ(prefs.GetInt("kept"), 1);
    EXPECT_FALSE(prefs.HasKey("new"));
}

TEST_F(BrowserPrefsTest, StorageThatRefusesWritesKeepsTheSessionPlayingAndSaysSoOnce) {
    prefs.SetInt("before", 1);
    // The copy keeps the item already stored and overrides only set, so reading goes on working
    // while each write throws.
    EM_ASM({
        const full = new Map(Module.kerfStorage);
        full.set = function() {
            throw new Error('QuotaExceededError');
        };
        Module.kerfStorage = full;
    });
    prefs.SetInt("level", 4);
    EXPECT_EQ(prefs.GetInt("level"), 4);
    const std::string problem = prefs.SaveProblem();
    EXPECT_NE(problem.find("not kept"), std::string::npos) << problem;
    prefs.SetInt("level", 5);
    // The second refused write must leave the report as it was, not add to it.
    EXPECT_EQ(prefs.SaveProblem(), problem);
    EXPECT_EQ(prefs.GetInt("level"), 5);
}

// Here the reading inside Open throws. The map's set would still work, yet nothing is written to
// it: the session stays in memory and the item count stays 0.
TEST_F(BrowserPrefsTest, StorageThatCannotBeReadIsAMemoryStoreWithAProblem) {
    EM_ASM({
        Module.kerfStorage = new Map();
        Module.kerfStorage.forEach = function() {
            throw new Error('SecurityError');
        };
    });
    prefs.Open("/saves");
    EXPECT_FALSE(prefs.SaveProblem().empty());
    prefs.SetInt("level", 2);
    EXPECT_EQ(prefs.GetInt("level"), 2);
    EXPECT_EQ(StoredItems(), 0);
}

// The end of the inner group stores nothing; only the end of the outer one does. Reads inside the
// group already see the new values.
TEST_F(BrowserPrefsTest, AGroupOfValuesLandsAtItsEndAndReadsAsSetMeanwhile) {
    {
        const PrefsTransaction together(prefs);
        prefs.SetInt("a", 1);
        {
            const PrefsTransaction inner(prefs);
            prefs.SetInt("b", 2);
        }
        EXPECT_EQ(prefs.GetInt("b"), 2);
        EXPECT_EQ(StoredItems(), 0); // nothing of the group is stored alone
        // Set and deleted within one group, so a never reaches the storage and b is the only item
        // left.
        prefs.DeleteKey("a");
    }
    EXPECT_EQ(StoredItems(), 1);
    prefs.Open("/saves");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("b"), 2);
}

TEST_F(BrowserPrefsTest, ADamagedValueIsKeptBesideItsReplacement) {
    prefs.SetString("skins", "{broken");
    const std::string kept = prefs.ReplaceDamagedValue("skins", "skin state", "{}");
    // A find from the end limited to position 0 is a test for the prefix. The returned key is the
    // one the damaged text was moved to.
    EXPECT_EQ(kept.rfind("skins.corrupt-", 0), 0u) << kept;
    prefs.Open("/saves");
    EXPECT_EQ(prefs.GetString("skins"), "{}");
    EXPECT_EQ(prefs.GetString(kept), "{broken");
}
