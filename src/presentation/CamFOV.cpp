/*
 * Sets the main camera's field of view from the screen's aspect and moves this object back until
 * the minimum frustum covers the play zone. CalcFOV runs on creation, when the minimum changes,
 * and on frames where the aspect differs or updateEveryFrame is set. UpdateFOVArea backs away for
 * depth, then for width, and finally recalculates the angle. The framing rays depend on minFov and
 * this object's pose, not on the angle shown, so the distance does not vary with the screen.
 */
#include "presentation/CamFOV.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

#include <cmath>
#include <string>

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kStep = 0.5f;
// Enough to leave any sane scene; a camera that never frames the board must
// not hang the level start.
constexpr int kMaxSteps = 2000;
} // namespace

std::optional<float> CamFOV::Plane::Intersect(const Ray& ray) const {
    const float denom = glm::dot(normal, ray.direction);
    // A ray almost parallel to the plane would divide by nearly zero, so it counts as a miss.
    if (std::abs(denom) < 1e-7f) return std::nullopt;
    const float t = glm::dot(point - ray.origin, normal) / denom;
    // A negative t puts the plane behind the ray's origin. The value is a true distance only for a
    // direction of unit length, which CornerRay provides.
    if (t < 0) return std::nullopt;
    return t;
}

void CamFOV::Fields(FieldVisitor& v) {
    v.Field("minFov", minFov);
    v.Field("updateEveryFrame", updateEveryFrame);
    v.Field("screensFov", screensFov);
}

void CamFOV::OnCreate() {
    CalcFOV();
}

void CamFOV::OnFrame() {
    if (CameraAspect() != lastAspect || updateEveryFrame) CalcFOV();
}

void CamFOV::SetMinFov(Vec2 value) {
    minFov = value;
    CalcFOV();
}

// Goes through the half angle's tangent because width and height scale with tangents, not angles.
// For 60 degrees across, an aspect of 0.5 gives about 98 degrees vertically, and an aspect of 2
// gives about 32, which CalcFOV then raises to minFov.y.
float CamFOV::CalcVerticalFOV(float hFOVInDeg, float aspectRatio) {
    return 2.0f * std::atan(std::tan(hFOVInDeg * kDegToRad * 0.5f) / aspectRatio) * kRadToDeg;
}

float CamFOV::CameraAspect() const {
    const Screen& s = Screen::Current();
    // A screen without height counts as square, which avoids a division by zero.
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

void CamFOV::CalcFOV() {
    camera = Ref<Camera>(Camera::Main());
    Camera* cam = camera.get();
    // Leaving before lastAspect is stored lets OnFrame try again while the aspect still differs
    // from it.
    if (!cam) return;
    const float aspect = CameraAspect();
    cam->fieldOfView = CalcVerticalFOV(minFov.x, aspect);
    if (cam->fieldOfView < minFov.y) cam->fieldOfView = minFov.y;
    if (cam->fieldOfView < screensFov) cam->fieldOfView = screensFov;
    lastAspect = aspect;
    Log::Info("CamFOV: field of view " + std::to_string(cam->fieldOfView));
}

CamFOV::Ray CamFOV::CornerRay(bool top) const {
    const Quat rot = gameObject().Rotation();
    const Vec3 right = rot * Vec3(1, 0, 0);
    const Vec3 up = rot * Vec3(0, 1, 0);
    const Vec3 forward = rot * Vec3(0, 0, 1);
    // Through the frustum's true corner. Turning about up and then about right
    // by the half angles would reach tan(h/2) / cos(v/2) sideways, past the
    // picture's edge, and cut the near border walls off on portrait screens.
    const float side = std::tan(minFov.x * kDegToRad * 0.5f);
    const float rise = std::tan(minFov.y * kDegToRad * 0.5f);
    // Side and rise are offsets at distance 1 along forward, so they are added before the
    // direction is normalised.
    return Ray{gameObject().Position(), glm::normalize(forward + side * right + (top ? rise : -rise) * up)};
}

CamFOV::Ray CamFOV::FarRightRay() const {
    return CornerRay(true);
}
CamFOV::Ray CamFOV::NearRightRay() const {
    return CornerRay(false);
}

std::optional<Vec3> CamFOV::GroundPoint(const Ray& ray) const {
    const std::optional<float> d = debugPlane.Intersect(ray);
    if (!d) return std::nullopt;
    return ray.origin + *d * ray.direction;
}

void CamFOV::StepBack() {
    gameObject().SetPosition(gameObject().Position() - kStep * gameObject().Forward());
}

// Steps back until the far corner lands at or beyond z = cy and the near corner at or before z =
// -cy. It also stops when either ray misses the ground, since there is then no point to compare;
// ds is left empty in that case. Each step is 0.5, so 2000 steps move the camera at most 1000
// units.
void CamFOV::BackAwayForDepth(float cy) {
    for (int i = 0; i < kMaxSteps; ++i) {
        const Ray a = FarRightRay(), b = NearRightRay();
        rays = {a, b};
        const std::optional<Vec3> pa = GroundPoint(a), pb = GroundPoint(b);
        ds.clear();
        if (!pa || !pb) return;
        ds = {glm::length(*pa - a.origin), glm::length(*pb - b.origin)};
        vs = {*pa, *pb};
        if (pa->z >= cy && pb->z <= -cy) return;
        StepBack();
    }
}

// Tests the near corner because a camera tilted towards +z sees the narrowest strip of ground at
// its near edge. Only the right side is measured, so the left is covered equally only when the
// view is centred on x = 0.
void CamFOV::BackAwayForWidth(float cx) {
    for (int i = 0; i < kMaxSteps; ++i) {
        const std::optional<Vec3> pb = GroundPoint(NearRightRay());
        if (!pb || pb->x >= cx) return;
        StepBack();
    }
}

void CamFOV::UpdateFOVArea(Vec2 cornerBounds) {
    // Depth goes first; the width pass then starts from that position and can only move further
    // back.
    BackAwayForDepth(cornerBounds.y);
    BackAwayForWidth(cornerBounds.x);
    CalcFOV();
}
