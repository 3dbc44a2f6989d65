#include "platform/core/Math.h"

#include <cmath>

namespace kmath {

Quat FromEulerDegrees(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    // Z, then X, then Y (yaw) outermost.
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of FromEulerDegrees (Y * X * Z order).
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = -m[2][1];
    float x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return glm::degrees(Vec3(x, y, z));
}

float YawDegrees(const Quat& q) {
    const Vec3 forward = q * Vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

int RoundHalfEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

Vec3 ClampLength(const Vec3& v, float maxLength) {
    const float len = glm::length(v);
    if (len <= maxLength || len == 0.0f) return v;
    return v * (maxLength / len);
}

float AngleDegrees(const Vec2& a, const Vec2& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la == 0.0f || lb == 0.0f) return 0.0f;
    const float c = glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

Quat LookRotation(const Vec3& forward) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    const float yaw = std::atan2(forward.x, forward.z);
    const float pitch = -std::asin(glm::clamp(glm::normalize(forward).y, -1.0f, 1.0f));
    return glm::angleAxis(yaw, Vec3(0, 1, 0)) * glm::angleAxis(pitch, Vec3(1, 0, 0));
}

} // namespace kmath
