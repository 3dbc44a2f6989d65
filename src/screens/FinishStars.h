#pragma once
// The stars of the finish screen, lit from the screen animator's
// "fillamount" (goal / moves, set by the finish screen): all three at the
// goal or better, two up to twice the goal, else one — the rating the level
// has just stored.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

class Animator;

class FinishStars : public Behaviour {
  public:
    Ref<Animator> animator;
    std::string parameter = "fillamount";
    std::vector<Ref<GameObject>> litStars; // the lit picture of each star, first star first

    void Fields(FieldVisitor& v) override;
    void OnFrame() override;
    // Stars lit for a fill of goal / moves.
    static int StarsFor(float fill);
};
