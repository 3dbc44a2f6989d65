#pragma once
// What the services (the purchase store's screen and payouts, the rewarded
// adverts' grants) ask of the canvas above them, raised here and heard by
// the screens layer, which subscribes as the world makes this system.
// Listeners run in the order they were added.
#include "platform/core/Event.h"
#include "platform/core/WorldSystem.h"

struct ServiceScreenRequests : WorldSystem {
    // Crystals were paid out (a purchase, a rewarded advert): the counters show it.
    Event<> onCrystalsGranted;
    // The purchase store's back button: the screen before it comes back.
    Event<> onPurchaseStoreClosed;
    // Rewarded grants that play on through the canvas: the bonus level again,
    // more turns, the challenge accepted, and home over a level chosen again.
    Event<> onBonusRetryGranted;
    Event<> onTurnsGranted;
    Event<> onChallengeGranted;
    Event<> onLevelRetryGranted;
    // The in-level hint was paid for: its swipe is shown.
    Event<> onHintGranted;
};
