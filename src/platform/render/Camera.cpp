#include "platform/render/Camera.h"

#include "platform/core/FieldVisitor.h"
#include "platform/engine/Engine.h"

Camera* Camera::Main() {
    return Engine::HasCurrent() ? Engine::Current().world().FindFirst<Camera>() : nullptr;
}

void Camera::Fields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClip", nearClip);
    v.Field("farClip", farClip);
    v.Field("background", background);
    v.Field("backgroundTop", backgroundTop);
}

Mat4 Camera::View() const {
    // The inverse of the camera's placement gives eye space with +z ahead;
    // GL looks down -z, and turning z over also turns the left-handed world
    // into GL's right-handed eye space without mirroring the picture.
    const Mat4 placement =
        glm::translate(Mat4(1.0f), gameObject().Position()) * glm::mat4_cast(gameObject().Rotation());
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(placement);
}

Mat4 Camera::Projection(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec2 Camera::WorldToScreen(const Vec3& world, float width, float height) const {
    const glm::vec4 clip = Projection(width / height) * View() * glm::vec4(world, 1.0f);
    if (clip.w == 0) return Vec2(0.0f);
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec2((ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height);
}

void Camera::ScreenRay(const Vec2& pixel, float width, float height, Vec3& origin, Vec3& direction) const {
    const Mat4 inv = glm::inverse(Projection(width / height) * View());
    const Vec2 ndc(pixel.x / width * 2 - 1, pixel.y / height * 2 - 1);
    glm::vec4 nearP = inv * glm::vec4(ndc, -1, 1);
    glm::vec4 farP = inv * glm::vec4(ndc, 1, 1);
    nearP /= nearP.w;
    farP /= farP.w;
    origin = Vec3(nearP);
    direction = glm::normalize(Vec3(farP - nearP));
}
