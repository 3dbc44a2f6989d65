/*
 * Adds a small turn to the local rotation each physics step; a zero axis is skipped because it
 * cannot be normalized.
 */
#include "presentation/ConstantRotation.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"

#include <glm/gtc/quaternion.hpp>

void ConstantRotation::Fields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("axis", axis);
}

void ConstantRotation::OnPhysicsStep() {
    if (glm::length(axis) <= 0) return;
    const float degrees = speed * Time::Now().fixedDeltaTime;
    // Multiplying on the right turns about the object's own axis, not its parent's.
    gameObject().localRotation =
        gameObject().localRotation * glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}
