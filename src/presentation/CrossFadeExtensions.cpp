/*
 * Hands both calls straight to UiFade, so which graphics are reached and how the fade is timed is
 * decided there.
 */
#include "presentation/CrossFadeExtensions.h"

#include "platform/ui/UiFade.h"

void CrossFadeExtensions::CrossFadeAlphaRecursively(GameObject& g, float alpha, float duration,
                                                    bool ignoreTimeScale) {
    UiFade::CrossFadeAlphaRecursively(g, alpha, duration, ignoreTimeScale);
}

void CrossFadeExtensions::SetAlphaRecursively(GameObject& c, float alpha) {
    UiFade::SetAlphaRecursively(c, alpha);
}
