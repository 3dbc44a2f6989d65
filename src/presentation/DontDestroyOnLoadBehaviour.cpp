/*
 * Registers its object with the world once, on creation.
 */
#include "presentation/DontDestroyOnLoadBehaviour.h"

#include "platform/core/World.h"

void DontDestroyOnLoadBehaviour::OnCreate() {
    world().KeepAcrossLoads(gameObject());
}
