/*
 * Unlocks the board's doors when a brick touches the key, then deactivates the key's object.
 */
#include "board/DoorKey.h"

#include "board/Board.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

void DoorKey::OnTriggerContact(Collider& other) {
    if (!other.gameObject().CompareTag("Brick")) return;
    world().System<Board>().UnlockDoors();
    gameObject().SetActive(false);
}
