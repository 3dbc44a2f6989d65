#include "board/BoardBehaviours.h"

#include "platform/BehaviourRegistry.h"

void RegisterBoardBehaviours() {}
