/*
 * Ties UI component types to text names in BehaviourRegistry, all in one call. Each string is
 * spelled like its class, and a type added to the toolkit needs its own line here to be known by
 * name.
 */
#include "platform/ui/UiBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"

void RegisterUiBehaviours() {
    BehaviourRegistry::Add<RectTransform>("RectTransform");
    BehaviourRegistry::Add<Canvas>("Canvas");
    BehaviourRegistry::Add<Image>("Image");
    BehaviourRegistry::Add<Label>("Label");
    BehaviourRegistry::Add<Button>("Button");
    BehaviourRegistry::Add<Slider>("Slider");
    BehaviourRegistry::Add<ScrollView>("ScrollView");
    // The base LayoutGroup cannot be listed, since its pure virtual ApplyLayout keeps it from
    // being instantiated.
    BehaviourRegistry::Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    BehaviourRegistry::Add<GridLayoutGroup>("GridLayoutGroup");
}
