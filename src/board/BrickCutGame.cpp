#include "board/BrickCutGame.h"

#include "board/Board.h"
#include "board/FinishHole.h"
#include "board/LevelRunner.h"
#include "board/SwipeDirection.h"
#include "board/UndoHistory.h"
#include "platform/content/Material.h"
#include "platform/core/World.h"
#include "platform/input/Vibration.h"
#include "presentation/AccessSettings.h"
#include "presentation/AnimatedWall.h"
#include "presentation/SoundManager.h"
#include "presentation/SurroundObject.h"

#include <cmath>

namespace {
// Remainder that stays an index for negative level numbers too.
std::size_t Wrap(int value, std::size_t count) {
    const int n = static_cast<int>(count);
    return static_cast<std::size_t>(((value % n) + n) % n);
}
} // namespace

void BrickCutGame::Fields(FieldVisitor& v) {
    v.Field("playZoneSize", playZoneSize);
    v.Field("paletteMaterial", paletteMaterial);
    v.Field("palettes", palettes);
    v.Field("particlesPrefab", particlesPrefab);
    v.Field("backgrounds", backgrounds);
    v.Field("paletteColors", paletteColors);
    v.Field("floorTextureChanger", floorTextureChanger);
    v.Field("animateAppearance", animateAppearance);
    v.Field("optimum", optimum);
    v.Field("solution", solution);
    v.Field("camFovScript", camFovScript);
}

void BrickCutGame::OnStart() {
    Initialize();
}

void BrickCutGame::OnDestroy() {
    for (SwipeDirection* detector : gameObject().GetAllInChildren<SwipeDirection>(true))
        detector->onSwipe.RemoveListenersOf(this);
}

BrickCutGame* BrickCutGame::Instance(const World& world) {
    return world.System<Board>().game.get();
}

void BrickCutGame::Initialize() {
    Board& board = world().System<Board>();
    board.game = Ref<BrickCutGame>(this);
    ShowBackground();
    UpdatePalette();
    FrameCamera();
    SurroundObject::AddZOffset(world(), SurroundOffset(playZoneSize.y));
    board.ResetInitialization();
    // With less motion the bricks and walls stand in place from the start instead of dropping and rising in.
    const bool animate = animateAppearance && !AccessSettings::LessMotion(world());
    board.InitializeBricks(playZoneSize.x, playZoneSize.y, animate);
    if (animate) AnimatedWall::ShowWalls(world());
    board.onBoardBuilt.Raise();
    if (RandomMaterialTexture* floor = floorTextureChanger.get()) floor->SetTexture(board.LevelNumber());
    ListenToSwipes();
    StartSequence(InputCoroutine());
    board.RememberLevelRoots();
    UndoHistory::Of(world()).LevelStarted();
    board.onLevelStarted.Raise();
}

void BrickCutGame::ShowBackground() {
    if (backgrounds.empty()) return;
    if (GameObject* background =
            backgrounds[Wrap(world().System<Board>().LevelNumber(), backgrounds.size())].get())
        background->SetActive(true);
}

void BrickCutGame::UpdatePalette() {
    if (!paletteMaterial || palettes.empty()) return;
    paletteMaterial->mainTexture =
        palettes[PaletteIndex(world().System<Board>().LevelNumber(), palettes.size())];
}

void BrickCutGame::FrameCamera() {
    CamFOV* cam = camFovScript.get();
    if (!cam) return;
    cam->UpdateFOVArea(CornerBounds(playZoneSize));
}

Vec2 BrickCutGame::CornerBounds(Vec2i size) {
    return Vec2(static_cast<float>(size.x / 2 + 2), static_cast<float>(size.y / 2 + 2));
}

// A board of 9 rows is what the surroundings were laid out for.
float BrickCutGame::SurroundOffset(int rows) {
    return static_cast<float>((rows - 9) / 2);
}

// The palette follows the level number modulo 5 only.
std::size_t BrickCutGame::PaletteIndex(int level, std::size_t paletteCount) {
    return paletteCount == 0 ? 0 : Wrap(level, 5) % paletteCount;
}

void BrickCutGame::ListenToSwipes() {
    // The level's detectors sit on the controller or below it; a detector
    // elsewhere (the store's) belongs to someone else.
    for (SwipeDirection* detector : gameObject().GetAllInChildren<SwipeDirection>(true)) {
        detector->onSwipe.RemoveListenersOf(this);
        detector->onSwipe.AddListener([this](Vec2 d) { OnSwipe(d); }, this);
    }
}

Sequence BrickCutGame::InputCoroutine() {
    for (;;) {
        // A board not taking moves (not built yet, or frozen by a failure)
        // keeps no swipe for later: a player who continues after a failure
        // would otherwise see the swipes made on the frozen board played.
        Board& board = world().System<Board>();
        if (!board.IsInitialized()) swipeQueue.clear();
        UndoHistory& history = UndoHistory::Of(world());
        if (history.Pending() && board.MovingBricksCount() == 0) {
            // Swipes made before the undo was asked for belong to the board it leaves.
            swipeQueue.clear();
            history.StepBack();
        } else if (!swipeQueue.empty() && board.MovingBricksCount() == 0) {
            const Brick::Direction direction = swipeQueue.front();
            swipeQueue.pop_front();
            history.BeforeSwipe();
            playedSwipes.push_back(LevelRunner::SwipeLetter(direction));
            board.MoveBricks(direction, true);
            history.AfterSwipe();
        }
        co_await NextPhysicsStep();
    }
}

void BrickCutGame::OnSwipe(Vec2 direction) {
    if (direction == Vec2(0.0f)) return;
    // Strictly within 45 degrees of an axis; a swipe exactly on a diagonal
    // belongs to none.
    const float x = direction.x, y = direction.y;
    if (y > std::abs(x))
        swipeQueue.push_back(Brick::Direction::Up);
    else if (x > std::abs(y))
        swipeQueue.push_back(Brick::Direction::Right);
    else if (-y > std::abs(x))
        swipeQueue.push_back(Brick::Direction::Down);
    else if (-x > std::abs(y))
        swipeQueue.push_back(Brick::Direction::Left);
    SoundManager::OnSwipe(world());
}

void BrickCutGame::UpdateBrickParticles(int index) {
    if (paletteColors.empty() || world().System<Board>().LevelNumber() % 5 == 0) return;
    FinishHole::UpdateParticlesColor(world(), paletteColors[Wrap(index, paletteColors.size())]);
}

void BrickCutGame::SpawnParticles(const World& world, const Vec3& position) {
    BrickCutGame* game = Instance(world);
    if (!game || game->particlesPrefab.empty()) return;
    const Vec2i d = world.System<Board>().MoveDirection();
    const Quat facing = kmath::LookRotation(Vec3(static_cast<float>(d.x), 0, static_cast<float>(d.y)));
    game->world().Instantiate(game->particlesPrefab.name, position, facing);
}

void BrickCutGame::SawVibration() {
    if (!Vibration::IsEnabled()) return;
    Vibration::Cancel();
    Vibration::VibratePattern({0, 40, 35, 40, 35, 40, 35, 40}, -1);
}
