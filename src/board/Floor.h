#pragma once
// A level-building tool on the floor's parent: lays out one tile per
// reachable cell by flood fill from the finish hole, stopping at walls, at
// tiles already placed and at the play zone's edge.
#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"

#include <string>
#include <vector>

class Floor : public Behaviour {
  public:
    TemplateRef floorCellPrefab;
    std::vector<std::string> layers{"Walls", "Floor Cells"};
    Vec2i fieldSize{0, 0};

    // Starts the layout (a timed sequence); the tiles exist a frame later.
    void RegenerateFloor();
    // Whether the point lies outside the play zone of `fieldSize`.
    static bool OutsideField(const Vec3& p, Vec2i fieldSize);

    // Rule state (see RuleState.h): the tiles are laid once, for looks.
    template <class V> void RuleState(V& v) {
        v.Content(floorCellPrefab), v.Content(layers), v.Content(fieldSize);
    }

    void Fields(FieldVisitor& v) override;

  private:
    Sequence Regenerating();
    void FillFrom(Vec3 p);
    bool Blocked(const Vec3& p) const;
    void PlaceTile(const Vec3& p);
};
