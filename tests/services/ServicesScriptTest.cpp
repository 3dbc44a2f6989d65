// The services through `kerf script`: adverts answered on screen, purchases
// answered in the dialog, the dump's "ad" field, and the event logs the run
// leaves in its data folder.
#include "../board/KerfCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Holds one finished script run: the command's result, the dumps parsed from its output in the
// order the script asked for them, and the data folder. The event logs are not held here. Log
// reads them from that folder when asked, so the folder must stay in place as long as a test uses
// the run.
struct ScriptRun {
    CommandRun run;
    std::vector<nlohmann::json> dumps;
    std::string dataDir;
    // A log file that was not written gives an empty list, because the loop finds nothing to read.
    // Each line has to be a whole JSON value: parse throws on a blank or cut-off line, which fails
    // the test.
    std::vector<nlohmann::json> Log(const char* name) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataDir + "/events/" + name);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Names keep the order of the file and are not merged, so a test can tell an event logged
    // twice from one logged once.
    std::vector<std::string> AppEventNames() const {
        std::vector<std::string> names;
        for (const auto& line : Log("app-events.jsonl"))
            names.push_back(line["name"]);
        return names;
    }
};

// Runs the given text as a script file in a new process with a data folder of its own. The process
// id keeps test programs running side by side apart, and the counter does the same for the runs of
// one program, so no run sees another's crystals, level or logs.
ScriptRun Play(const std::string& text) {
    static int n = 0;
    const std::string stem =
        testing::TempDir() + "kerf_services_" + std::to_string(::getpid()) + "_" + std::to_string(++n);
    // Process ids come round again. A folder left under the same name would hand its stored
    // progress to this run, which has to start as a new player.
    std::filesystem::remove_all(stem);
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the command opens the script.
    std::ofstream(stem + ".txt") << text;
    ScriptRun r;
    r.dataDir = stem;
    r.run = Kerf("script " + ShellQuote(stem + ".txt") + " --data-dir " + ShellQuote(stem));
    // Standard output must hold nothing but dumps, one JSON value a line, since any other text
    // makes parse throw. Messages are looked for in run.err instead.
    std::istringstream in(r.run.out);
    for (std::string line; std::getline(in, line);)
        r.dumps.push_back(nlohmann::json::parse(line));
    return r;
}

// The first level falls to one swipe right; its finish screen offers one of
// two reward boosts for a rewarded advert, drawn at random. Which one depends
// on the level's layout and the seed, so it is read off the screen once.
constexpr const char* kToTheFinishScreen = "swipe R\nwait 4\n";

// An offer with an empty tap means that neither boost button was on the finish screen. Tests have
// to check for it before adding tap to a script.
struct BoostOffer {
    std::string tap; // the script line that takes it
    std::string tag; // the advert it asks for
    // Takes the balance after the level's own payment. With 40 paid, the tripling gives 120 and
    // the other boost 140. Tripling the whole balance is right only because Play starts from a new
    // data folder with no crystals.
    int crystalsAfter(int paid) const { return tag == "triple_reward" ? 3 * paid : paid + 100; }
};

// The static is filled on first use, so the extra run happens once per test program. The answer
// holds for scripts that reach the finish screen by the same moves; other moves before it could
// lead to another draw.
const BoostOffer& OfferedBoost() {
    static const BoostOffer offer = [] {
        const ScriptRun r = Play(std::string(kToTheFinishScreen) + "dump\n");
        // If the run gave no dump, an empty object makes both lookups below miss. The result is
        // then an empty offer, which a test can report, in place of an index past the end.
        const nlohmann::json buttons = r.dumps.empty() ? nlohmann::json::object() : r.dumps[0]["buttons"];
        for (const auto& [path, tag] : {std::pair<std::string, std::string>{
                                            "UI Canvas/LevelFinished/Main/Triple Button", "triple_reward"},
                                        {"UI Canvas/LevelFinished/Main/Add100 Button", "add100_reward"}})
            if (buttons.contains(path)) return BoostOffer{"tap " + path + "\n", tag};
        return BoostOffer{};
    }();
    return offer;
}

// Uses two runs from the same start. The first closes the advert early and the second watches it
// to the end, so the difference in crystals comes from the answer alone.
TEST(ServicesScriptTest, ARewardedAdvertWatchedToTheEndGrantsAndClosedEarlyGrantsNothing) {
    const BoostOffer& boost = OfferedBoost();
    ASSERT_FALSE(boost.tap.empty()) << "the finish screen offers a boost";
    const ScriptRun closed =
        Play(std::string(kToTheFinishScreen) + "dump\n" + boost.tap + "dump\nad close\ndump\n");
    ASSERT_EQ(closed.run.exitCode, 0) << closed.run.err;
    ASSERT_EQ(closed.dumps.size(), 3u);
    // Compares the whole object, so a field added to "ad" has to be added here too.
    EXPECT_EQ(closed.dumps[0]["ad"], (nlohmann::json{{"showing", nullptr}, {"banner", false}}));
    EXPECT_EQ(closed.dumps[1]["ad"]["showing"], "rewarded:" + boost.tag);
    EXPECT_EQ(closed.dumps[2]["ad"]["showing"], nullptr);
    // The balance once the level has paid and before the boost. It also serves as the starting
    // amount for the second run, which makes the same moves but has no dump at this point.
    const int paid = closed.dumps[0]["crystals"];
    EXPECT_EQ(closed.dumps[2]["crystals"], paid);

    const ScriptRun watched = Play(std::string(kToTheFinishScreen) + boost.tap + "ad reward\ndump\n");
    ASSERT_EQ(watched.run.exitCode, 0) << watched.run.err;
    EXPECT_EQ(watched.dumps[0]["crystals"], boost.crystalsAfter(paid));
    // The list is exact: the level's events come first and the advert's follow in the order shown.
    // There is no second Level_Start because the script ends without going on to the next level.
    EXPECT_EQ(watched.AppEventNames(),
              (std::vector<std::string>{"Level_Start", "Level_Complete", "fb_mobile_level_achieved",
                                        "fb_ad_impression", "fb_rewarded_ad_open"}));
}

// An answer without an advert is reported on the error stream but does not stop the script: the
// dump after it is still made and the exit code stays 0.
TEST(ServicesScriptTest, AdvertAnswersWithNothingOnScreenChangeNothing) {
    const ScriptRun r = Play("ad reward\nad fail\ndump\n");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    EXPECT_NE(r.run.err.find("no advert is showing"), std::string::npos) << r.run.err;
    EXPECT_EQ(r.dumps[0]["crystals"], 0);
}

// One run goes through a purchase, a cancelled one, a pack of skips, and the same lasting product
// twice. The second "noads" brings up no question to answer, so it is reported on the error stream
// while the script goes on.
TEST(ServicesScriptTest, PurchasesAnsweredInTheDialog) {
    const ScriptRun r = Play("purchase crystals_500\ndump\npurchase-cancel crystals_1500\ndump\n"
                             "purchase skips_3\npurchase noads\npurchase noads\ndump\n");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0]["crystals"], 500);
    EXPECT_EQ(r.dumps[1]["crystals"], 500) << "a cancelled purchase grants nothing";
    // The dialog says what happened.
    const auto& labels = r.dumps[1]["labels"];
    // Searches the text of all labels, so the check does not depend on where in the dialog the
    // message stands.
    bool saysCancelled = false;
    for (const auto& [path, text] : labels.items())
        saysCancelled =
            saysCancelled || text.get<std::string>().find("Nothing was charged") != std::string::npos;
    EXPECT_TRUE(saysCancelled) << labels.dump();
    EXPECT_NE(r.run.err.find("purchase \"noads\": the store did not ask about it"), std::string::npos)
        << r.run.err;
    // A second process reads the data folder, which shows that the purchases were saved and did
    // not just live in the first process.
    const CommandRun prefs = Kerf("prefs --data-dir " + ShellQuote(r.dataDir));
    ASSERT_EQ(prefs.exitCode, 0);
    const nlohmann::json stored = prefs.Json();
    // The default of 0 turns a missing key into a failed comparison instead of an exception.
    EXPECT_EQ(stored.value("noads", 0), 1);
    EXPECT_EQ(stored.value("skipsCount", 0), 3);
    EXPECT_EQ(stored.value("crystals", 0), 500);
}

TEST(ServicesScriptTest, TheNetworkCanHaveNoVideoAndTheEventLogCanBeLate) {
    // With no video the finish screen offers no reward boost; the level
    // events wait for the late log and arrive once, in order.
    const ScriptRun r = Play("event-log-delay 3\nad-network unavailable\nswipe R\nwait 1\ndump\nwait 3\n"
                             "ad-network normal\ntap UI Canvas/LevelFinished/Main/Next Button\ndump\n");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_FALSE(r.dumps[0]["buttons"].contains("UI Canvas/LevelFinished/Main/Triple Button"));
    EXPECT_FALSE(r.dumps[0]["buttons"].contains("UI Canvas/LevelFinished/Main/Add100 Button"));
    // The second Level_Start belongs to the level opened by the Next button. A repeat of the first
    // three names would mean that the waiting events were sent twice.
    EXPECT_EQ(r.AppEventNames(), (std::vector<std::string>{"Level_Start", "Level_Complete",
                                                           "fb_mobile_level_achieved", "Level_Start"}));
    const auto app = r.Log("app-events.jsonl");
    EXPECT_GE(app[0]["t"].get<double>(), 3.0) << "sent when the log was ready, not when the level loaded";
}

// There are two Buy buttons on the way. The one on the product card only opens the question, and
// the one in the dialog makes the purchase, so the first dump must still show 0 crystals and the
// second 500.
TEST(ServicesScriptTest, TheCrystalShopOpensFromTheCounterAndBuysThroughItsDialog) {
    const std::string shop = "IAP Manager/IAP Store/";
    const std::string dialog = "IAP Manager/Purchase Dialog/";
    const ScriptRun r = Play("tap UI Canvas/Home/Crystals/Shop Button\n"
                             "tap " +
                             shop +
                             "Card/Product crystals_500/Buy Button\ndump\n"
                             "tap " +
                             dialog +
                             "Question/Card/Buy Button\ndump\n"
                             "tap " +
                             dialog + "Result/Card/OK Button\ntap " + shop + "Back Button\ndump\n");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0]["state"], "IAPStore");
    EXPECT_EQ(r.dumps[0]["labels"][dialog + "Question/Card/Text"], "Buy 500 crystals for $0.99?");
    EXPECT_EQ(r.dumps[0]["crystals"], 0) << "nothing before the answer";
    EXPECT_EQ(r.dumps[1]["crystals"], 500);
    EXPECT_EQ(r.dumps[1]["labels"][dialog + "Result/Card/Text"], "Purchase complete\n+500\u00a7");
    EXPECT_EQ(r.dumps[2]["state"], "Home");
}

TEST(ServicesScriptTest, AnAdvertOnScreenTakesTheSwipesTheBoardWouldHaveHad) {
    // In the first level a swipe up starts play and keeps it going; the skip
    // button (after 15 s) opens a rewarded advert. A swipe back down while it
    // shows must not reach the board: the skip it grants then completes the
    // level with the one swipe made.
    const ScriptRun r = Play("swipe U\nwait 16\ndump\ntap UI Canvas/Ingame/Skip Button\nswipe D\nwait 2\n"
                             "ad reward\nwait 3\ndump\n");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    // Stops here if play did not start, since the skip and swipe count below would then say
    // nothing about the advert.
    ASSERT_EQ(r.dumps[0]["state"], "Ingame") << "the swipe up moved the brick";
    EXPECT_EQ(r.dumps[1]["state"], "LevelFinished");
    // Starts at -1 so that a missing Level_Complete event cannot pass for a count.
    int swipes = -1;
    for (const auto& line : r.Log("app-events.jsonl"))
        if (line["name"] == "Level_Complete") swipes = line["params"]["Swipes"];
    EXPECT_EQ(swipes, 1);
}

TEST(ServicesScriptTest, ScriptLinesForTheServicesAreChecked) {
    for (const char* line :
         {"ad\n", "ad watch\n", "purchase\n", "purchase a b\n", "purchase-cancel\n", "ad-network off\n",
          "event-log-delay\n", "event-log-delay -1\n", "event-log-delay 2s\n"}) {
        const ScriptRun r = Play(line);
        EXPECT_NE(r.run.exitCode, 0) << line;
        EXPECT_NE(r.run.err.find("line 1"), std::string::npos) << line << r.run.err;
    }
}

// The dump must have a "buttons" field: operator[] on a const json does not add a missing key, and
// reading one is undefined.
bool HasButton(const nlohmann::json& dump, const std::string& path) {
    return dump["buttons"].contains(path);
}

// The waits of 4 and 42 seconds bring the clock past 45, when the first cooldown ends (15 + 30),
// so the Next button meets an interstitial. The 5.1 seconds after that outlast the countdown that
// holds back the close button.
TEST(ServicesScriptTest, AnInterstitialOffersItsCloseControlAfterTheCountdownAndThenPlaysOn) {
    const std::string close = "Timed Ads/Ad Overlay/Panel/Close Button";
    const ScriptRun r = Play(std::string(kToTheFinishScreen) +
                             "wait 42\ntap UI Canvas/LevelFinished/Main/Next Button\ndump\nwait 5.1\ndump\n"
                             "tap " +
                             close + "\nwait 1\ndump\n");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dumps[0]["ad"]["showing"], "interstitial");
    EXPECT_FALSE(HasButton(r.dumps[0], close));
    EXPECT_TRUE(HasButton(r.dumps[1], close));
    EXPECT_EQ(r.dumps[2]["ad"]["showing"], nullptr);
    EXPECT_EQ(r.dumps[2]["level"], 2) << "the next level waits for the close";
    EXPECT_EQ(r.AppEventNames().back(), "Level_Start");
}

// Closes through the button on the overlay, where the earlier test used the script's own "ad
// close". Both ways must leave the balance as it was before the advert.
TEST(ServicesScriptTest, TheRewardedCloseControlIsThereAtOnceAndGrantsNothingEarly) {
    const std::string close = "Timed Ads/Ad Overlay/Panel/Close Button";
    const ScriptRun r = Play(std::string(kToTheFinishScreen) + "dump\n" + OfferedBoost().tap + "dump\ntap " +
                             close + "\ndump\n");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_TRUE(HasButton(r.dumps[1], close));
    EXPECT_EQ(r.dumps[2]["ad"]["showing"], nullptr);
    EXPECT_EQ(r.dumps[2]["crystals"], r.dumps[0]["crystals"]);
}

} // namespace
