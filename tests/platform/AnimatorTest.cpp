/*
 * Checks how an Animator turns controller JSON into movement of named child objects. Parameters
 * and triggers decide which state applies, and Advance both chooses the state and moves the
 * targets towards its pose. The first tests feed clips in as text and step time by hand; a step of
 * zero lets a state change without using up any time. The later ones write controller files to
 * temporary folders and let engine frames load them, covering shared reading across threads,
 * refused names and malformed content.
 */
#include "platform/render/Animator.h"
#include "../support/Threads.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// The text opens with a comment line, which the parser has to accept. The two poses are 2 units
// apart and each move takes 0.5 seconds, so 0.25 seconds covers 1 unit.
const char* kDoor = R"(// A door that sinks when open.
{
  "states": [
    { "name": "Open", "when": [ { "parameter": "isOpen", "is": true } ], "ease": "linear",
      "duration": 0.5, "targets": { "Leaf": { "position": [0, -1, 0] } } },
    { "name": "Closed", "when": [ { "parameter": "isOpen", "is": false } ], "ease": "linear",
      "duration": 0.5, "targets": { "Leaf": { "position": [0, 1, 0] } } }
  ]
})";

// Bump needs both the trigger and direction 2. Rest has no conditions, so it can apply at any time
// and is where the plate settles, yet Bump must win when its own conditions hold. Scale is keyed
// only at 0.3, while position is also keyed at 0.1.
const char* kPress = R"({
  "states": [
    { "name": "Bump", "when": [ { "trigger": "press" }, { "parameter": "direction", "equals": 2 } ], "ease": "linear",
      "keys": [ { "time": 0.1, "targets": { "Plate": { "position": [0, 1, 0] } } },
                { "time": 0.3, "targets": { "Plate": { "position": [0, 0, 0], "scale": [2, 2, 2] } } } ] },
    { "name": "Rest", "when": [], "duration": 0.2, "targets": { "Plate": { "scale": [1, 1, 1] } } }
  ]
})";

struct Animation : ::testing::Test {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 0.1f}};
    // A destructor's body runs before the members are destroyed, so the objects go while the
    // engine is still whole.
    ~Animation() override { engine.world().Clear(); }
    // The child's name must match the one under "targets" in the clips, or nothing would move. The
    // world owns both objects; the caller only borrows the pointer and reference.
    Animator& Make(const char* clips, const char* child, GameObject** childOut) {
        GameObject& root = engine.world().CreateObject("Model");
        *childOut = &engine.world().CreateObject(child, &root);
        auto& a = root.Add<Animator>();
        std::vector<std::string> errors;
        a.SetController(Animator::ParseController(clips, "clips.json", errors));
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        return a;
    }
};

TEST_F(Animation, TheFirstPoseIsShownAtOnceThenChangesAreAnimated) {
    GameObject* leaf = nullptr;
    Animator& door = Make(kDoor, "Leaf", &leaf);
    // Only 0.1 of the 0.5 seconds has passed, yet the leaf is already at 1: the first state is
    // taken up without a blend.
    door.Advance(0.1f);
    EXPECT_EQ(door.CurrentState(), "Closed");
    EXPECT_FLOAT_EQ(leaf->localPosition.y, 1) << "a door that starts closed is closed from the first frame";
    door.SetBool("isOpen", true);
    door.Advance(0.0f);
    door.Advance(0.25f);
    EXPECT_EQ(door.CurrentState(), "Open");
    EXPECT_NEAR(leaf->localPosition.y, 0, 1e-5f) << "half way down";
    // Only 0.25 seconds of the move were left, so this long step must stop at the target and not
    // run past it.
    door.Advance(1.0f);
    EXPECT_FLOAT_EQ(leaf->localPosition.y, -1);
    // Closing half way through opening starts from where the leaf is.
    door.SetBool("isOpen", false);
    door.Advance(0.0f);
    door.Advance(0.25f);
    // The leaf set out from -1 towards 1, so half of the 0.5 seconds brings it to 0.
    EXPECT_NEAR(leaf->localPosition.y, 0, 1e-5f);
}

TEST_F(Animation, ATriggerPlaysItsKeysOnceAndIsConsumed) {
    GameObject* plate = nullptr;
    Animator& hole = Make(kPress, "Plate", &plate);
    hole.Advance(0.1f);
    EXPECT_EQ(hole.CurrentState(), "Rest");
    hole.SetTrigger("press");
    hole.Advance(0.0f);
    EXPECT_EQ(hole.CurrentState(), "Rest") << "the other condition does not hold";
    // The trigger was not used up by the failed attempt above. It is still waiting, so setting the
    // direction is enough to start Bump, and entering the state clears it.
    hole.SetInteger("direction", 2);
    hole.Advance(0.0f);
    EXPECT_EQ(hole.CurrentState(), "Bump");
    EXPECT_FALSE(hole.IsTriggerSet("press"));
    hole.Advance(0.05f);
    EXPECT_NEAR(plate->localPosition.y, 0.5f, 1e-5f);
    hole.Advance(0.05f);
    EXPECT_NEAR(plate->localPosition.y, 1.0f, 1e-5f);
    // The clip is now at 0.2, half way between the keys at 0.1 and 0.3. Position falls from 1 to 0
    // and reads 0.5. Scale blends over that same stretch, from 1 to 2, and reads 1.5; a blend from
    // time 0 would give about 1.67.
    hole.Advance(0.1f);
    EXPECT_NEAR(plate->localPosition.y, 0.5f, 1e-5f);
    EXPECT_NEAR(plate->localScale.x, 1.5f, 1e-5f) << "a channel first keyed later blends from the entry pose";
    hole.Advance(0.1f);
    EXPECT_EQ(hole.CurrentState(), "Bump") << "played to its end before another state is chosen";
    // Bump ended exactly at 0.3 in the step before, and the next step, even one of no length,
    // makes the change to Rest.
    hole.Advance(0.0f);
    EXPECT_EQ(hole.CurrentState(), "Rest");
    hole.Advance(0.2f);
    EXPECT_FLOAT_EQ(plate->localScale.x, 1.0f);
}

TEST_F(Animation, ClipsAreReadFromTheControllerFileOnce) {
    const auto root = std::filesystem::temp_directory_path() / ("kerf-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "animations");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // engine reads it.
    std::ofstream(root / "animations" / "door.json") << kDoor;
    {
        Engine e(EngineOptions{.contentRoot = root, .seed = 1, .headlessFrameTime = 0.1f});
        GameObject& model = e.world().CreateObject("Door Model");
        GameObject& leaf = e.world().CreateObject("Leaf", &model);
        auto& a = model.Add<Animator>();
        a.controller = "door";
        // The parameter is set before the controller has been loaded and must still count: the
        // first frame shows the leaf open at -1, not on its way there.
        a.SetBool("isOpen", true);
        e.RunFrames(1);
        EXPECT_FLOAT_EQ(leaf.localPosition.y, -1);
        GameObject& other = e.world().CreateObject("Missing");
        auto& b = other.Add<Animator>();
        b.controller = "no such clips";
        e.RunFrames(2); // a missing file is reported and the object left alone
        EXPECT_EQ(b.CurrentState(), "");
    }
    std::filesystem::remove_all(root);
}

// Levels are loaded by worlds on other threads too (the solver's workers, a hint's search, levels
// solved side by side): each first reading of a controller file fills the shared table while
// other threads read and fill it. Many files read for the first time from several threads at once;
// each animator must end up with its own file's clips.
TEST(AnimationFiles, WorldsOnSeveralThreadsReadNewControllerFilesAtTheSameTime) {
    SKIP_WITHOUT_THREADS();
    const auto root =
        std::filesystem::temp_directory_path() / ("kerf-anim-threads-" + std::to_string(::getpid()));
    constexpr int kFiles = 300, kThreads = 6;
    std::filesystem::create_directories(root / "animations");
    // File number f moves its leaf to height f, so a leaf's position tells which file its animator
    // was given.
    for (int f = 0; f < kFiles; ++f)
        std::ofstream(root / "animations" / ("lift" + std::to_string(f) + ".json"))
            << R"({"states": [{"name": "Up", "when": [], "duration": 0.1, "targets": {"Leaf": {"position": [0, )"
            << f << R"(, 0]}}}]})";
    std::atomic<int> wrong{0};
    auto loadAll = [&](int offset) {
        Engine e(EngineOptions{.contentRoot = root, .seed = 1, .headlessFrameTime = 0.1f});
        std::vector<GameObject*> leaves(kFiles);
        for (int i = 0; i < kFiles; ++i) {
            // 7 and 300 share no factor, so i * 7 visits every file once and no entry of leaves
            // stays null. The offset shifts the start: thread 0 begins at file 0, thread 1 at 53,
            // then 60.
            const int f = (i * 7 + offset * 53) % kFiles; // each thread in its own order
            GameObject& model = e.world().CreateObject("Model");
            leaves[static_cast<std::size_t>(f)] = &e.world().CreateObject("Leaf", &model);
            model.Add<Animator>().controller = "lift" + std::to_string(f);
        }
        // Three frames of 0.1 seconds outlast the 0.1 second clip. Whole numbers up to 299 are
        // exact in a float, so the heights can be compared with !=.
        e.RunFrames(3);
        for (int f = 0; f < kFiles; ++f)
            if (leaves[static_cast<std::size_t>(f)]->localPosition.y != static_cast<float>(f)) ++wrong;
        e.world().Clear();
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(loadAll, t);
    // All threads must be done before the count is read and the folder they read from is removed.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    std::filesystem::remove_all(root);
}

// The controller name comes from content and becomes a path; only plain names inside the animations
// folder are read, and what a warning says never repeats a file's bytes.
TEST(AnimationFiles, OnlyPlainControllerNamesAreReadAndWarningsKeepFilesToThemselves) {
    const auto root =
        std::filesystem::temp_directory_path() / ("kerf-anim-names-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "content" / "animations");
    std::ofstream(root / "secret.json") << "SECRET-BYTES of a file that is not ours";
    // The marker text stands in a file that may be opened, so a parse message quoting its input
    // would show up in the search at the end.
    std::ofstream(root / "content" / "animations" / "garbled.json") << "SECRET-BYTES { not json";
    std::ofstream(root / "content" / "animations" / "typed.json") << R"({"states": [{"name": 5}]})";
    std::vector<std::string> warnings;
    Log::SetSink([&](const char*, const std::string& line) { warnings.push_back(line); });
    {
        Engine e(EngineOptions{.contentRoot = root / "content", .seed = 1, .headlessFrameTime = 0.1f});
        // The absolute name would reach the file outside the content folder once ".json" is added.
        // The length of 2 keeps the zero byte in the third name, which would otherwise end at "x".
        const std::string names[] = {
            "../secret", (root / "secret").string(), std::string("x\0", 2), "..\\secret", "garbled", "typed"};
        for (const std::string& name : names) {
            GameObject& model = e.world().CreateObject("Model");
            model.Add<Animator>().controller = name;
        }
        e.RunFrames(2);
        for (GameObject* model : e.world().Roots())
            EXPECT_EQ(model->Get<Animator>()->CurrentState(), "");
    }
    // The sink holds a reference to the local list, so it is removed before the first ASSERT,
    // which can leave the function early.
    Log::SetSink({});
    // Six names over two frames give six warnings, so a failed load is reported once and not on
    // each frame. The checks below rely on the warnings coming in the order the animators were
    // made.
    ASSERT_EQ(warnings.size(), 6u);
    for (int i = 0; i < 4; ++i)
        EXPECT_THAT(warnings[i], ::testing::HasSubstr("not a plain animation name"));
    EXPECT_THAT(warnings[4], ::testing::HasSubstr("garbled.json"));
    EXPECT_THAT(warnings[5], ::testing::HasSubstr("wrong type"));
    for (const std::string& w : warnings)
        EXPECT_EQ(w.find("SECRET"), std::string::npos) << w;
    std::filesystem::remove_all(root);
}

TEST(AnimationFiles, BadClipsAreReportedWithTheFile) {
    std::vector<std::string> errors;
    EXPECT_FALSE(Animator::ParseController("{ \"states\": 3 }", "bad.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad.json"), std::string::npos);
    errors.clear();
    Animator::ParseController(R"({ "states": [ { "when": [ { "parameter": "x" } ],
        "targets": { "A": { "colour": [1, 2, 3] } } } ] })",
                              "odd.json", errors);
    // Both errors come from a single parse, so reading goes on after the first problem. The list
    // was cleared beforehand to keep the earlier error out of this count.
    EXPECT_EQ(errors.size(), 2u);
}

TEST(AnimationFiles, TheShippedControllersParse) {
    for (const char* name : {"door", "spikes", "button", "hole"}) {
        std::ifstream in(std::filesystem::path(KERF_CONTENT_DIR) / "animations" /
                         (std::string(name) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> errors;
        const auto clips = Animator::ParseController(text.str(), name, errors);
        // A file that cannot be opened leaves the text empty, so it fails here under its name. The
        // pointer is tested first because a failed parse gives no clips to look into.
        EXPECT_TRUE(clips && !clips->states.empty() && errors.empty()) << name;
    }
}

} // namespace
