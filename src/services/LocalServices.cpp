/*
 * Hands the configured delay and advert lengths to the world's AppEventLog and LocalAdNetwork.
 * This happens once, in OnCreate, so changing the fields afterwards does not reach the services.
 */
#include "services/LocalServices.h"

#include "platform/core/FieldVisitor.h"
#include "platform/services/AppEventLog.h"
#include "platform/services/LocalAdNetwork.h"

void LocalServices::Fields(FieldVisitor& v) {
    v.Field("eventLogReadyDelay", eventLogReadyDelay);
    v.Field("interstitialSeconds", interstitialSeconds);
    v.Field("rewardedSeconds", rewardedSeconds);
}

void LocalServices::OnCreate() {
    AppEventLog::Of(world()).SetReadyDelay(eventLogReadyDelay);
    LocalAdNetwork::Of(world()).interstitialSeconds = interstitialSeconds;
    LocalAdNetwork::Of(world()).rewardedSeconds = rewardedSeconds;
}
