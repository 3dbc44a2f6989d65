/*
 * Remembers the brick's standard trail and switches it off in Initialize; RevertChanges switches
 * it on again before the base class reverts.
 */
#include "skins/TrailReplaceSkinCustomAction.h"

#include "board/Brick.h"

void TrailReplaceSkinCustomAction::Initialize(Brick& brick) {
    defaultTrail = Ref<GameObject>(StandardTrail(brick));
    if (GameObject* trail = defaultTrail.get()) trail->SetActive(false);
}

void TrailReplaceSkinCustomAction::RevertChanges() {
    if (GameObject* trail = defaultTrail.get()) trail->SetActive(true);
    SkinCustomActions::RevertChanges();
}
