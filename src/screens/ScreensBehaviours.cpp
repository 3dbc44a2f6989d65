#include "screens/ScreensBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "screens/UICanvas.h"

void RegisterScreensBehaviours() {
    BehaviourRegistry::Add<UICanvas>("UICanvas");
}
