#include "presentation/PaletteManager.h"

#include "platform/core/World.h"

void PaletteManager::OnCreate() {
    if (instance && instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = Ref<PaletteManager>(this);
    world().KeepAcrossLoads(gameObject());
}

void PaletteManager::SetPalette(int index) {
    currentPalette = index;
}
