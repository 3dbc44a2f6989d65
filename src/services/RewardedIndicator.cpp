/*
 * Chooses the badge's picture and count from the player's skip count, read afresh on each call. A
 * count that changes while the badge stays enabled shows after the next UpdateIndicator.
 */
#include "services/RewardedIndicator.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/TimedAds.h"

void RewardedIndicator::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("adsImage", adsImage);
    v.Field("playSprite", playSprite);
    v.Field("solidSprite", solidSprite);
}

void RewardedIndicator::OnEnable() {
    UpdateIndicator();
}

void RewardedIndicator::UpdateIndicator() {
    const int skips = TimedAds::SkipsCount(world());
    const std::string* sprite = &playSprite;
    if (skips <= 0) {
        if (text) text->gameObject().SetActive(false);
    } else {
        if (text) {
            text->SetText("x" + std::to_string(skips));
            text->gameObject().SetActive(true);
        }
        sprite = &solidSprite;
    }
    // An empty sprite name leaves the image as it was.
    if (adsImage && !sprite->empty()) adsImage->sprite = *sprite;
}
