#pragma once
// The play controller of a level scene: dresses the level, has the board
// built and skinned, then plays queued swipes as moves, one at a time and
// only once the board has come to rest.
#include "board/Brick.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "presentation/CamFOV.h"
#include "presentation/RandomMaterialTexture.h"

#include <deque>
#include <string>
#include <vector>

class Material;
class World;

class BrickCutGame : public Behaviour {
  public:
    // The play controller of the level `world` plays, or null.
    static BrickCutGame* Instance(const World& world);

    Vec2i playZoneSize{1, 1};
    Material* paletteMaterial = nullptr;
    std::vector<std::string> palettes;
    TemplateRef particlesPrefab;
    std::vector<Ref<GameObject>> backgrounds;
    std::vector<Rgba> paletteColors;
    Ref<RandomMaterialTexture> floorTextureChanger;
    bool animateAppearance = false;
    // The fewest swipes that clear the level, as its file records them; -1 when not known.
    int optimum = -1;
    // One way to win in the optimum, as its file records it (U R D L), for
    // the player to watch; empty when not known.
    std::string solution;
    Ref<CamFOV> camFovScript;
    std::deque<Brick::Direction> swipeQueue;
    // Every swipe played since the level was loaded, as letters (U R D L),
    // those that moved nothing too: played again on the level's start in
    // another world they make this board, which is how a hint is searched
    // for beside the game. Whatever takes the board back takes its swipes.
    std::string playedSwipes;

    Vec2i PlayZoneSize() const { return playZoneSize; }

    void Initialize();
    void OnSwipe(Vec2 direction);
    void UpdatePalette();
    void UpdateBrickParticles(int index);
    static void SpawnParticles(const World& world, const Vec3& position);
    static void SawVibration();

    // The level dressing's arithmetic, by board size and level number.
    static Vec2 CornerBounds(Vec2i playZoneSize);
    static float SurroundOffset(int rows);
    static std::size_t PaletteIndex(int level, std::size_t paletteCount);

    // Rule state (see RuleState.h): the swipes still queued are dropped when a
    // board is put back; the swipes played are the game's record for hints,
    // which undo keeps beside its boards.
    template <class V> void RuleState(V& v) {
        v.Content(playZoneSize), v.Content(paletteMaterial), v.Content(palettes), v.Content(particlesPrefab);
        v.Content(backgrounds), v.Content(paletteColors), v.Content(floorTextureChanger);
        v.Content(animateAppearance), v.Content(optimum), v.Content(solution), v.Content(camFovScript);
        v.KeptBySnapshot(swipeQueue), v.Unkept(playedSwipes);
    }

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    void ShowBackground();
    void FrameCamera();
    void ListenToSwipes();
    Sequence InputCoroutine();
};
