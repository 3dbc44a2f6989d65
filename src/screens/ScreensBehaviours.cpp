#include "screens/ScreensBehaviours.h"

#include "platform/content/BehaviourRegistry.h"
#include "screens/UICanvas.h"

void RegisterScreensBehaviours() {
    BehaviourRegistry::Add<UICanvas>("UICanvas");
}
