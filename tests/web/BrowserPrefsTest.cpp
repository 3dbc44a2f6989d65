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
        EM_ASM({ Module.kerfStorage = new Map(); });
        Prefs::Open("/saves");
    }
    void TearDown() override {
        Prefs::Close();
        EM_ASM({ Module.kerfStorage = new Map(); });
    }
    static int StoredItems() {
        return EM_ASM_INT({ return Module.kerfStorage.size; });
    }
};
} // namespace

TEST_F(BrowserPrefsTest, ValuesOfEachTypeSurviveCloseAndReopen) {
    Prefs::SetInt("level", 12);
    Prefs::SetFloat("volume", 0.3f);
    Prefs::SetFloat("broken", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetString("skins", "{\"brick\":[1,2]} §");
    Prefs::SetInt("level", 13);
    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("level", -1), -1); // closed: nothing is served from the old store
    Prefs::Open("/saves");
    EXPECT_EQ(Prefs::GetInt("level"), 13);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.3f);
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("broken")));
    EXPECT_EQ(Prefs::GetString("skins"), "{\"brick\":[1,2]} §");
    EXPECT_EQ(StoredItems(), 4);
    EXPECT_TRUE(Prefs::SaveProblem().empty());
}

TEST_F(BrowserPrefsTest, ReadOfAnotherTypeOrMissingKeyGivesFallbackAndASetterReplacesTheType) {
    Prefs::SetInt("n", 5);
    EXPECT_EQ(Prefs::GetFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("n", "x"), "x");
    EXPECT_TRUE(Prefs::HasKey("n"));
    EXPECT_FALSE(Prefs::HasKey("m"));
    Prefs::SetString("n", "five");
    EXPECT_EQ(Prefs::GetInt("n", -1), -1);
    Prefs::Open("/saves");
    EXPECT_EQ(Prefs::GetString("n"), "five");
}

TEST_F(BrowserPrefsTest, FoldersAreKeptApartAndDeletesAreCommitted) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::Open("/other");
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetInt("a", 9);
    Prefs::Open("/saves");
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    Prefs::DeleteKey("a");
    Prefs::Open("/saves");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    Prefs::DeleteAll();
    Prefs::Open("/saves");
    EXPECT_FALSE(Prefs::HasKey("b"));
    Prefs::Open("/other");
    EXPECT_EQ(Prefs::GetInt("a"), 9);
}

TEST_F(BrowserPrefsTest, UpdatesReadTheStoredValue) {
    EXPECT_EQ(Prefs::UpdateInt("coins", 10, [](int v) { return v + 5; }), 15);
    EXPECT_EQ(Prefs::UpdateInt("coins", 10, [](int v) { return v + 5; }), 20);
    EXPECT_EQ(Prefs::UpdateString("log", "", [](const std::string& s) { return s + "x"; }), "x");
    Prefs::Open("/saves");
    EXPECT_EQ(Prefs::GetInt("coins"), 20);
    EXPECT_EQ(Prefs::GetString("log"), "x");
}

TEST_F(BrowserPrefsTest, DumpListsEveryKeyInOrderAsJsonText) {
    Prefs::SetString("b", "say \"hi\"");
    Prefs::SetInt("a", -3);
    Prefs::SetFloat("c", 0.1f);
    Prefs::SetFloat("d", std::numeric_limits<float>::infinity());
    const std::vector<Prefs::Entry> entries = Prefs::Dump();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].json, "-3");
    EXPECT_EQ(entries[1].type, "string");
    EXPECT_EQ(entries[1].json, "\"say \\\"hi\\\"\"");
    EXPECT_EQ(entries[2].json, "0.1");
    EXPECT_EQ(entries[3].json, "null");
}

TEST_F(BrowserPrefsTest, AReadOnlyStoreChangesNothing) {
    Prefs::SetInt("kept", 1);
    std::string error;
    ASSERT_TRUE(Prefs::OpenReadOnly("/saves", error));
    EXPECT_EQ(Prefs::GetInt("kept"), 1);
    Prefs::SetInt("kept", 2);
    Prefs::SetInt("new", 3);
    Prefs::Open("/saves");
    EXPECT_EQ(Prefs::GetInt("kept"), 1);
    EXPECT_FALSE(Prefs::HasKey("new"));
}

TEST_F(BrowserPrefsTest, StorageThatRefusesWritesKeepsTheSessionPlayingAndSaysSoOnce) {
    Prefs::SetInt("before", 1);
    EM_ASM({
        const full = new Map(Module.kerfStorage);
        full.set = function() {
            throw new Error('QuotaExceededError');
        };
        Module.kerfStorage = full;
    });
    Prefs::SetInt("level", 4);
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    const std::string problem = Prefs::SaveProblem();
    EXPECT_NE(problem.find("not kept"), std::string::npos) << problem;
    Prefs::SetInt("level", 5);
    EXPECT_EQ(Prefs::SaveProblem(), problem);
    EXPECT_EQ(Prefs::GetInt("level"), 5);
}

TEST_F(BrowserPrefsTest, StorageThatCannotBeReadIsAMemoryStoreWithAProblem) {
    EM_ASM({
        Module.kerfStorage = new Map();
        Module.kerfStorage.forEach = function() {
            throw new Error('SecurityError');
        };
    });
    Prefs::Open("/saves");
    EXPECT_FALSE(Prefs::SaveProblem().empty());
    Prefs::SetInt("level", 2);
    EXPECT_EQ(Prefs::GetInt("level"), 2);
    EXPECT_EQ(StoredItems(), 0);
}

TEST_F(BrowserPrefsTest, AGroupOfValuesLandsAtItsEndAndReadsAsSetMeanwhile) {
    {
        const PrefsTransaction together;
        Prefs::SetInt("a", 1);
        {
            const PrefsTransaction inner;
            Prefs::SetInt("b", 2);
        }
        EXPECT_EQ(Prefs::GetInt("b"), 2);
        EXPECT_EQ(StoredItems(), 0); // nothing of the group is stored alone
        Prefs::DeleteKey("a");
    }
    EXPECT_EQ(StoredItems(), 1);
    Prefs::Open("/saves");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
}

TEST_F(BrowserPrefsTest, ADamagedValueIsKeptBesideItsReplacement) {
    Prefs::SetString("skins", "{broken");
    const std::string kept = Prefs::ReplaceDamagedValue("skins", "skin state", "{}");
    EXPECT_EQ(kept.rfind("skins.corrupt-", 0), 0u) << kept;
    Prefs::Open("/saves");
    EXPECT_EQ(Prefs::GetString("skins"), "{}");
    EXPECT_EQ(Prefs::GetString(kept), "{broken");
}
