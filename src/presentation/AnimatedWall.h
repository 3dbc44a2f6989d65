#pragma once
// A wall that rises out of the floor when a level opens with the appearance
// animation. One sequence lifts every wall of its world together.
#include "platform/core/Behaviour.h"

#include <vector>

class World;

class AnimatedWall : public Behaviour {
  public:
    // The walls of `world`, in the order they were made.
    static std::vector<AnimatedWall*> AllWalls(const World& world);
    static void ShowWalls(const World& world);
    // The heights the rising walls pass through, frame by frame, from the
    // first (held for half a second) to the final 0.
    static std::vector<float> RiseHeights();

  private:
    void MoveAllToHeight(float y);
    Sequence Rising();
};
