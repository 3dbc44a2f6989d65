/*
 * Unlocks the board's doors when a brick touches it, then deactivates itself.
 */
#include "board/DoorKey.h"

#include "board/Brick.h"
#include "platform/physics/Collider.h"

void DoorKey::OnTriggerContact(Collider& other) {
    if (!other.gameObject().CompareTag("Brick")) return;
    Brick::UnlockDoors();
    gameObject().SetActive(false);
}
