/*
 * Turns the camera object's transform and lens fields into view and projection matrices, and uses
 * both to place world points on the screen.
 */
#include "platform/Camera.h"

#include "platform/FieldVisitor.h"
#include "platform/Engine.h"

Camera* Camera::Main() { return Engine::HasCurrent() ? Engine::Current().world().FindFirst<Camera>() : nullptr; }

void Camera::Fields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClip", nearClip);
    v.Field("farClip", farClip);
    v.Field("background", background);
}

Mat4 Camera::View() const {
    const Vec3 eye = gameObject().Position();
    const Quat rot = gameObject().Rotation();
    // The camera looks along its object's local +Z, with local +Y as up.
    return glm::lookAt(eye, eye + rot * Vec3(0, 0, 1), rot * Vec3(0, 1, 0));
}

Mat4 Camera::Projection(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec2 Camera::WorldToScreen(const Vec3& world, float width, float height) const {
    const glm::vec4 clip = Projection(width / height) * View() * glm::vec4(world, 1.0f);
    // The perspective divide below would divide by zero for a point level with the eye.
    if (clip.w == 0) return Vec2(0.0f);
    // Visible points span -1 to 1, so x = 0 on an 800 pixel wide screen gives 400.
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec2((ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height);
}
