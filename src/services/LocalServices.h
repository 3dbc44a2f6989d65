#pragma once
// Settings of our own stand-ins for the platform services, set in content on
// the first scene: how long adverts play, and how long the app-event log
// takes to become ready after it is started (0 = at once), so that the
// game's waiting for it can be seen.
#include "platform/core/Behaviour.h"

class LocalServices : public Behaviour {
  public:
    float eventLogReadyDelay = 0;
    float interstitialSeconds = 5;
    float rewardedSeconds = 15;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
};
