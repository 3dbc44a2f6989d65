/*
 * Reads the animator's fill on each frame and switches the lit stars to match, following the value
 * as it changes.
 */
#include "screens/FinishStars.h"

#include "platform/core/FieldVisitor.h"
#include "platform/render/Animator.h"

void FinishStars::Fields(FieldVisitor& v) {
    v.Field("animator", animator);
    v.Field("parameter", parameter);
    v.Field("litStars", litStars);
}

// Goal 5 in 10 moves gives 0.5 and two stars; 11 moves give about 0.45 and one.
int FinishStars::StarsFor(float fill) {
    if (fill >= 1.0f) return 3;
    if (fill >= 0.5f) return 2;
    return 1;
}

void FinishStars::OnFrame() {
    if (!animator) return;
    const int lit = StarsFor(animator->GetFloat(parameter));
    for (std::size_t i = 0; i < litStars.size(); ++i)
        if (GameObject* star = litStars[i].get()) star->SetActive(static_cast<int>(i) < lit);
}
