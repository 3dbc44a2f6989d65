#pragma once
// A wall that rises out of the floor when a level opens with the appearance
// animation. Every live wall is listed so that one sequence lifts them all
// together.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <vector>

class AnimatedWall : public Behaviour {
  public:
    static std::vector<Ref<AnimatedWall>> allWalls;

    static void ShowWalls();
    // The heights the rising walls pass through, frame by frame, from the
    // first (held for half a second) to the final 0.
    static std::vector<float> RiseHeights();

    void OnCreate() override;
    void OnDestroy() override;

  private:
    static void MoveAllToHeight(float y);
    static void DropDeadWalls();
    Sequence Rising();
};
