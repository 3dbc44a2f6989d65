/*
 * Adds to a stored y angle each frame, so rotation set elsewhere after creation is overwritten.
 */
#include "presentation/Rotate.h"

#include "platform/core/Time.h"

void Rotate::OnCreate() {
    angle = kmath::ToEulerDegrees(gameObject().localRotation);
}

void Rotate::OnFrame() {
    angle.y += Time::FrameTime() * 100;
    gameObject().localRotation = kmath::FromEulerDegrees(angle);
}
