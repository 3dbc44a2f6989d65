/*
 * Registers the board's behaviour classes with BehaviourRegistry, pairing a class with the string
 * it is known by. The strings here spell the class names exactly, and data refers to a behaviour
 * by that string, not by its C++ type. A behaviour added to the board needs a line here, and a
 * renamed class needs its string and the data that uses it kept in step.
 */
#include "board/BoardBehaviours.h"

#include "board/BlocksGroup.h"
#include "board/Brick.h"
#include "board/BrickCutGame.h"
#include "board/ButtonCellMoveGameBricks.h"
#include "board/ButtonCellMoveGroup.h"
#include "board/Connection.h"
#include "board/CustomCell.h"
#include "board/DoorKey.h"
#include "board/FinishHole.h"
#include "board/Floor.h"
#include "board/Saw.h"
#include "board/SpikeCell.h"
#include "board/SwipeDirection.h"
#include "board/SwipeHold.h"
#include "platform/core/BehaviourRegistry.h"
#include "presentation/FloorCell.h"

void RegisterBoardBehaviours() {
    BehaviourRegistry::Add<BrickCutGame>("BrickCutGame");
    BehaviourRegistry::Add<SwipeDirection>("SwipeDirection");
    BehaviourRegistry::Add<SwipeHold>("SwipeHold");
    BehaviourRegistry::Add<Brick>("Brick");
    BehaviourRegistry::Add<BlocksGroup>("BlocksGroup");
    BehaviourRegistry::Add<Connection>("Connection");
    BehaviourRegistry::Add<Saw>("Saw");
    BehaviourRegistry::Add<FinishHole>("FinishHole");
    BehaviourRegistry::Add<SpikeCell>("SpikeCell");
    BehaviourRegistry::Add<DoorKey>("DoorKey");
    BehaviourRegistry::Add<CustomCell>("CustomCell");
    // This name and the next, like "SpikeCell" above, are also keys under "fields" in
    // BoardElement.cpp.
    BehaviourRegistry::Add<ButtonCellMoveGameBricks>("ButtonCellMoveGameBricks");
    BehaviourRegistry::Add<ButtonCellMoveGroup>("ButtonCellMoveGroup");
    // The floor tile is the holes' to flip; it is registered with them.
    BehaviourRegistry::Add<FloorCell>("FloorCell");
    BehaviourRegistry::Add<Floor>("Floor");
}
