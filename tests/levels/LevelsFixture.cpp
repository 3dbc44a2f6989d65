#include "LevelsFixture.h"

#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/Brick.h"
#include "levels/CouponsManager.h"
#include "levels/MoneyManager.h"
#include "platform/render/Animator.h"
#include "platform/services/AppEventLog.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/ProgressEventLog.h"
#include "screens/UICanvas.h"
#include "services/TimedAds.h"

#include <fstream>
#include <iterator>

LevelsFixture::LevelsFixture() {
    RegisterGameBehaviours();
    // The moves these tests make are raised by hand, with no level built;
    // the board takes them as a built one would.
    board().isInitialized = true;
}

LevelsFixture::~LevelsFixture() {
    engine.world().Clear();
}

void LevelsFixture::StartCatalogue(const std::function<void(nlohmann::json&)>& edit, bool runStartUp) {
    if (edit) {
        std::ifstream in(std::string(KERF_TEST_DATA) + "/scenes/Catalogue.json");
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        nlohmann::json scene = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
        edit(scene["objects"][0]["behaviours"][0]["fields"]);
        engine.content().AddScene("Edited Catalogue", scene);
    }
    const ContentErrors errors = engine.world().LoadSceneNow(edit ? "Edited Catalogue" : "Catalogue");
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    ASSERT_NE(LevelManager::Instance(engine.world()), nullptr);
    // The screens' start-up loads the first unfinished level one frame
    // after the first scene, as when the app starts.
    if (runStartUp) engine.RunFrames(2);
}

LevelManager& LevelsFixture::Manager() const {
    return *LevelManager::Instance(engine.world());
}

std::string LevelsFixture::LoadedScene() {
    // The frame lets a requested load take place before the name is read.
    engine.RunFrames(1);
    return engine.world().SceneName();
}

void LevelsFixture::Move() {
    const bool first = board().movesCount == 0;
    ++board().movesCount;
    if (first) {
        board().firstMoveTime = Time::GameTime();
        board().onFirstMove.Raise();
    }
    board().onNewTurn.Raise();
}

void LevelsFixture::Moves(int count) {
    for (int i = 0; i < count; ++i)
        Move();
}

void LevelsFixture::FinishClassic(int level, int moves) {
    LevelManager::LoadLevel(engine.world(), level);
    board().movesCount = moves;
    LevelManager::FinishCurrent(engine.world());
}

std::string LevelsFixture::Text(const Ref<Label>& label) const {
    const Label* l = label.get();
    return l ? l->text : "<no label>";
}

int LevelsFixture::StarsShown() const {
    const Animator* a = Manager().ingameStarsIndicatorAnimator.get();
    return a ? a->GetInteger("stars") : -1;
}
