/*
 * Checks how text tables are loaded, merged from files, looked up and formatted, and how labels
 * and an outline effect use the results. A table belongs to a world: LoadTable or LoadLocalsFile
 * fills it, and GetLocalizedString reads it or gives "NO STRING". The scene tests go through
 * content instead, where the manager has to load its table before a label looks up its key. Files
 * are written to a temporary folder that the fixture creates and removes.
 */
#include "platform/PlatformBehaviours.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Material.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/storage/WorldSaves.h"
#include "platform/ui/Label.h"
#include "presentation/DynamicFontsManager.h"
#include "presentation/LocalizationManager.h"
#include "presentation/LocalizedText.h"
#include "presentation/PresentationBehaviours.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Two parallel arrays, in which the text at a position belongs to the key at the same position.
std::string Table(const nlohmann::json& keys, const nlohmann::json& values) {
    return nlohmann::json{{"_keys", keys}, {"_values", values}}.dump();
}

struct Localization : ::testing::Test {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1}};
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    fs::path data = fs::temp_directory_path() / ("kerf-locals-" + std::to_string(::getpid()));
    Localization() {
        // An earlier process with the same id may have left files behind, and they would be merged
        // as if this test had written them.
        fs::remove_all(data);
        fs::create_directories(data);
        // Sets the folder in which LoadLocalsFile looks for "Locals"; these tests need no stored
        // preferences.
        WorldSaves::Of(engine.world()).Use(nullptr, data.string());
    }
    ~Localization() override { fs::remove_all(data); }
    // Writes keys made of the prefix and a number, with the texts "file 0", "file 1" and so on, so
    // a looked-up text shows whether it came from a file. Folders on the way are created as
    // needed.
    void WriteLocals(const fs::path& file, int entries, const std::string& prefix) {
        nlohmann::json keys = nlohmann::json::array(), values = nlohmann::json::array();
        for (int i = 0; i < entries; ++i) {
            keys.push_back(prefix + std::to_string(i));
            values.push_back("file " + std::to_string(i));
        }
        fs::create_directories(file.parent_path());
        std::ofstream(file) << Table(keys, values);
    }
};

// A key without a matching text is known and gives an empty string, while a key that was never
// listed gives "NO STRING". A table that lacks one of the two arrays still loads successfully, but
// knows no keys.
TEST_F(Localization, TableReadsParallelArrays) {
    struct Case {
        const char* what;
        std::string json;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const Case cases[] = {
        {"a key listed twice keeps its last text",
         Table({"a", "b", "a"}, {"1", "2", "3"}),
         {{"a", "3"}, {"b", "2"}}},
        {"a key past the end of the texts has no text",
         Table({"a", "b", "c"}, {"1", "2"}),
         {{"a", "1"}, {"c", ""}, {"d", "NO STRING"}}},
        {"other members are ignored", R"({"_keys": ["k"], "_values": ["v"], "lang": "en"})", {{"k", "v"}}},
        {"without texts every key is missing", R"({"_keys": ["a"]})", {{"a", "NO STRING"}}},
        {"without keys every key is missing", R"({"_values": ["1"]})", {{"a", "NO STRING"}}},
    };
    for (const Case& c : cases) {
        // Starts each case without a table, so keys from the case before cannot answer for this
        // one.
        LocalizationManager::Of(engine.world()).currentLocalization.reset();
        ASSERT_TRUE(LocalizationManager::LoadTable(engine.world(), c.json)) << c.what;
        for (const auto& [key, text] : c.expected)
            EXPECT_EQ(LocalizationManager::GetLocalizedString(engine.world(), key), text)
                << c.what << ", key " << key;
    }
}

TEST_F(Localization, ABrokenTableKeepsTheOneBefore) {
    EXPECT_EQ(LocalizationManager::GetLocalizedString(engine.world(), "a"), "NO STRING")
        << "before any table";
    // In turn: JSON that is cut off, an array at the top, a key that is a number, and strings in
    // place of the two arrays. All are refused.
    for (const char* broken : {"{\"_keys\": [\"a\"", "[1, 2]", R"({"_keys": [1], "_values": ["x"]})",
                               R"({"_keys": "a", "_values": "1"})"})
        EXPECT_FALSE(LocalizationManager::LoadTable(engine.world(), broken)) << broken;
    // Nothing from the refused tables may have been kept, even where part of the content could be
    // read.
    EXPECT_EQ(LocalizationManager::GetLocalizedString(engine.world(), "a"), "NO STRING");
    ASSERT_TRUE(LocalizationManager::LoadTable(engine.world(), Table({"a"}, {"1"})));
    EXPECT_FALSE(LocalizationManager::LoadTable(engine.world(), "not json"));
    EXPECT_EQ(LocalizationManager::GetLocalizedString(engine.world(), "a"), "1");
}

TEST_F(Localization, LocalsFileMergesAndComparesSizes) {
    nlohmann::json keys = nlohmann::json::array(), values = nlohmann::json::array();
    for (int i = 0; i < 12; ++i) {
        keys.push_back("k" + std::to_string(i));
        values.push_back("table " + std::to_string(i));
    }
    ASSERT_TRUE(LocalizationManager::LoadTable(engine.world(), Table(keys, values)));

    EXPECT_FALSE(LocalizationManager::LoadLocalsFile(engine.world(), "absent"));
    EXPECT_TRUE(fs::is_directory(data / "Locals")) << "the folder is made even when the file is missing";
    EXPECT_EQ(LocalizationManager::Of(engine.world()).currentLocalization->Count(), 12);

    // Ten entries: eight overwrite table texts, two are new.
    WriteLocals(data / "Locals" / "fr.json", 10, "k");
    std::ifstream in(data / "Locals" / "fr.json");
    nlohmann::json file = nlohmann::json::parse(in);
    // Renaming the last two keys leaves k0 to k7 to overwrite table texts. The texts "file 8" and
    // "file 9" now belong to new keys, so the table grows from 12 to 14.
    file["_keys"][8] = "extra8";
    file["_keys"][9] = "extra9";
    std::ofstream(data / "Locals" / "fr.json") << file.dump();
    // False here does not mean that nothing was loaded: the entries are merged all the same, as
    // the lookups below show. The result tells whether the file has at least as many entries as
    // the table.
    EXPECT_FALSE(LocalizationManager::LoadLocalsFile(engine.world(), "fr"))
        << "10 entries over a table of 12";
    EXPECT_EQ(LocalizationManager::GetLocalizedString(engine.world(), "k3"), "file 3");
    EXPECT_EQ(LocalizationManager::GetLocalizedString(engine.world(), "k9"), "table 9");
    EXPECT_EQ(LocalizationManager::GetLocalizedString(engine.world(), "extra9"), "file 9");
    EXPECT_EQ(LocalizationManager::Of(engine.world()).currentLocalization->Count(), 14);

    // The table holds 14 entries by now, so 14 are enough. k12 and k13 are new and bring it to 16,
    // which means the sizes are compared by the count before the merge.
    WriteLocals(data / "Locals" / "big.json", 14, "k");
    EXPECT_TRUE(LocalizationManager::LoadLocalsFile(engine.world(), "big")) << "as many entries as the table";
}

// A name may not lead out of the Locals folder or into a folder below it. Files exist at the
// places the names would lead to, so a name that was followed would bring in "bad0" and show up in
// the count.
TEST_F(Localization, LocalsFileNameMustStayInItsFolder) {
    ASSERT_TRUE(LocalizationManager::LoadTable(engine.world(), Table({"a"}, {"1"})));
    // Planted where each unsafe name would lead.
    WriteLocals(data / "outside.json", 3, "bad");
    WriteLocals(data / "Locals" / "sub" / "inner.json", 3, "bad");
    // Joining an absolute path to a folder with std::filesystem drops the folder, so such a name
    // has to be refused before the path is built.
    const fs::path absolute = data / "absolute";
    WriteLocals(absolute.string() + ".json", 3, "bad");
    for (const std::string& name : std::vector<std::string>{"../outside", "sub/inner", "sub\\inner",
                                                            absolute.string(), "..", "", "..hidden"}) {
        // Both kinds of slash are refused on every platform, as are the empty name and names that
        // start with two dots, even "..hidden", which has no slash.
        EXPECT_FALSE(LocalizationManager::IsPlainFileName(name)) << name;
        EXPECT_FALSE(LocalizationManager::LoadLocalsFile(engine.world(), name)) << name;
    }
    EXPECT_EQ(LocalizationManager::GetLocalizedString(engine.world(), "bad0"), "NO STRING");
    EXPECT_EQ(LocalizationManager::Of(engine.world()).currentLocalization->Count(), 1);
    // Single dots and hyphens inside a name are fine.
    EXPECT_TRUE(LocalizationManager::IsPlainFileName("en-GB.v2"));
}

// With no table loaded there is nothing to merge into or to be smaller than, so two entries are
// enough for a true result.
TEST_F(Localization, LocalsFileWithoutATableBecomesTheTable) {
    WriteLocals(data / "Locals" / "de.json", 2, "k");
    EXPECT_TRUE(LocalizationManager::LoadLocalsFile(engine.world(), "de"));
    EXPECT_EQ(LocalizationManager::GetLocalizedString(engine.world(), "k1"), "file 1");
}

// Placeholders may come in any order and more than once. A number without an argument, a name in
// braces and a brace that is never closed stay in the text as they are.
TEST(LocalizedFormat, FillsNumberedPlaceholders) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {"Finish in {0} turns to win {1}§", {"5", "120"}, "Finish in 5 turns to win 120§"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{2} stays, {x} too, {0", {"a"}, "{2} stays, {x} too, {0"},
        {"no placeholders", {}, "no placeholders"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalizationManager::Format(c.pattern, c.args), c.expected) << c.pattern;
}

// The first scene as content makes it: the manager loads its table before
// any label of the same scene looks its key up.
struct LocalizedScene : Localization {
    fs::path content = data / "content";
    // Hides the engine of the base fixture: in these tests the name means this pointer, whose
    // content root is the folder above.
    std::unique_ptr<Engine> engine;
    LocalizedScene() {
        fs::create_directories(content / "locales");
        std::ofstream(content / "locales" / "xx.json")
            << Table({"home_play", "common_level"}, {"PLAY", "LEVEL"});
        engine = std::make_unique<Engine>(EngineOptions{.contentRoot = content, .seed = 1});
        RegisterPlatformBehaviours();
        RegisterPresentationBehaviours();
    }
    // Runs before the base destructor, so the world is emptied and this engine freed before the
    // folder is deleted.
    ~LocalizedScene() override { engine->world().Clear(); }
    // The source is pasted into the JSON as it is, so it must not contain quotes or backslashes.
    // "Later" starts inactive to show when a label's lookup happens.
    ContentErrors Load(const std::string& source) {
        engine->content().AddScene("First", nlohmann::json::parse(R"({"objects": [
            {"name": "Localization", "behaviours": [{"type": "LocalizationManager",
                "fields": {"localizationSource": ")" + source + R"("}}]},
            {"name": "Play", "behaviours": [{"type": "Label", "fields": {"text": "home_play"}},
                                            {"type": "LocalizedText"}]},
            {"name": "Later", "active": false, "behaviours": [{"type": "Label", "fields": {"text": "common_level"}},
                                                              {"type": "LocalizedText"}]}]})"));
        return engine->world().LoadSceneNow("First");
    }
    // Looks at root objects alone. If the name is not found, the test is marked as failed and the
    // first root is returned, because a reference has to refer to something.
    GameObject& Object(const std::string& name) {
        for (GameObject* root : engine->world().Roots())
            if (root->name == name) return *root;
        ADD_FAILURE() << "no object " << name;
        return *engine->world().Roots().front();
    }
    std::string Text(const char* name) { return Object(name).Get<Label>()->text; }
};

TEST_F(LocalizedScene, LabelsShowTheirTextOnceAndForGood) {
    ASSERT_TRUE(Load("xx").empty());
    EXPECT_EQ(Text("Play"), "PLAY");
    EXPECT_EQ(Text("Later"), "common_level") << "an inactive label is looked up when it first wakes";
    Object("Later").SetActive(true);
    EXPECT_EQ(Text("Later"), "LEVEL");
    // The label's text is both the key and the place for the result. It now reads "PLAY", which is
    // not a key in the table, so updating again loses the text.
    Object("Play").Get<LocalizedText>()->UpdateText();
    EXPECT_EQ(Text("Play"), "NO STRING") << "a second update looks the text up as a key";
}

TEST_F(LocalizedScene, AMissingOrUnsafeSourceLeavesEveryTextMissing) {
    // The second source would lead back to the existing xx.json if it were followed, so "NO
    // STRING" shows that the name itself was refused. In both cases the scene loads without
    // errors.
    for (const char* source : {"absent", "../locales/xx"}) {
        engine.reset(); // a new game for each source
        engine = std::make_unique<Engine>(EngineOptions{.contentRoot = content, .seed = 1});
        ASSERT_TRUE(Load(source).empty());
        EXPECT_EQ(Text("Play"), "NO STRING") << source;
    }
}

// A wave with straight sides that repeats each second: up from 0.5 to 1 in the first half, down
// again in the second. At 1.6 it is 0.1 past the peak, which gives 0.9.
TEST(UnderlayDilation, SwingsBetweenHalfAndOneEachSecond) {
    const std::pair<float, float> cases[] = {{0, 0.5f},      {0.25f, 0.75f}, {0.5f, 1.0f},
                                             {0.75f, 0.75f}, {1.0f, 0.5f},   {1.6f, 0.9f}};
    for (const auto& [t, dilation] : cases)
        EXPECT_NEAR(DynamicFontsManager::UnderlayDilation(t), dilation, 1e-5f) << "at " << t;
}

TEST(UnderlayDilation, AnimatesTheMaterialAndStaysSingle) {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 0.25f}};
    Material glow;
    glow.outlineWidth = 0.4f;
    auto& first = engine.world().CreateObject("Fonts").Add<DynamicFontsManager>();
    first.dMat = &glow;
    GameObject& copy = engine.world().CreateObject("Fonts copy");
    copy.Add<DynamicFontsManager>();
    // A Ref turns empty when its object is destroyed, so it can be tested after the copy has gone,
    // unlike the plain reference.
    const Ref<GameObject> copyRef(&copy);
    engine.RunFrames(2);
    EXPECT_EQ(DynamicFontsManager::Of(engine.world()).instance.get(), &first);
    EXPECT_FALSE(copyRef) << "the later copy removes itself";
    // The time is read from the engine, so the expected value does not depend on which frame last
    // updated the material.
    const float t = static_cast<float>(engine.time().gameTime);
    EXPECT_NEAR(glow.GetFloat(DynamicFontsManager::kUnderlayDilate), DynamicFontsManager::UnderlayDilation(t),
                1e-5f);
    // The dilation scales the outline width set on the material: at 0.75 a width of 0.4 is drawn
    // as 0.3.
    EXPECT_NEAR(glow.DrawnOutlineWidth(), 0.4f * DynamicFontsManager::UnderlayDilation(t), 1e-5f);
    // glow is declared after the engine and so destroyed before it; emptying the world here
    // removes the behaviour that points to glow while glow still exists.
    engine.world().Clear();
}

} // namespace
