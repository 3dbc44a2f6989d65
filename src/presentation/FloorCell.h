#pragma once
// One floor tile. It turns upside down once per level, as part of the wave
// that spreads from a finish hole; tiles under walls never show or flip.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <optional>
#include <vector>

class FloorCell : public Behaviour {
  public:
    bool isReady = true;
    // Forward (+z), right (+x), back (-z), left (-x), where there is a tile.
    std::vector<Ref<FloorCell>> nearCells;
    Vec3 rotateAxis{1, 0, 0};
    float ang = 180;
    float a = 0;
    float spd = 1400;

    // Starts the flip; false when the tile is not ready. With a direction
    // the tile turns over away from it.
    bool Flip(std::optional<Vec3> direction = std::nullopt);
    bool IsReady();
    // Found on first use when content did not list them.
    const std::vector<Ref<FloorCell>>& NearCells();
    static void InitCells(World& world);
    void FindNearCells();
    // One frame's turn; true when the tile lies upside down.
    bool Rotate();

    void Fields(FieldVisitor& v) override;
    void OnStart() override;

  private:
    Sequence Flipping();
    void HideUnderWall();
    bool wallChecked_ = false;
    bool nearCellsFound_ = false;
};
