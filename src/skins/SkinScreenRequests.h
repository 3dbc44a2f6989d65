#pragma once
// What the skin screens (store, chests, gauge, offer) ask of the canvas above
// them, raised here and heard by the screens layer, which subscribes as the
// world makes this system. Listeners run in the order they were added.
#include "platform/core/Event.h"
#include "platform/core/WorldSystem.h"

struct SkinScreenRequests : WorldSystem {
    // Crystals were spent or a skin bought: the counters show it.
    Event<> onCrystalsSpent;
    // A skin screen was closed and the home screen is to come back.
    Event<> onHomeWanted;
    // A premium skin's tile was tapped: the purchase store's screen is to open.
    Event<> onPurchaseStoreWanted;
    // The store has faded out: the home screen of the mode played comes back.
    Event<> onStoreHidden;
    // The gauge's new skin covers the finish screen.
    Event<> onNewSkinShown;
    // The skin offer has been set up: no other offer for a while.
    Event<> onSkinOfferShown;
};
