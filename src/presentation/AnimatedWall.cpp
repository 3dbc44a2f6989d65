#include "presentation/AnimatedWall.h"

void AnimatedWall::ShowWalls() {}
