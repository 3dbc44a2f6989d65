/*
 * Converts between quaternions and angles in degrees, and supplies rounding, interpolation and
 * saturating arithmetic. The conversions share one convention: yaw 0 looks along +z and positive
 * yaw turns towards +x. The functions keep no state.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // In Y * X * Z order the rotated z axis has y = -sin(pitch), so this is the sine of the pitch.
    const float sx = -m[2][1];
    float x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near pitch 90 or -90, yaw and roll turn about the same axis, so roll becomes 0 and yaw
        // takes both: pitch 90, yaw 30, roll 10 comes back as yaw 20.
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
    // Rounding can carry the cosine just past 1, where acos gives NaN.
    const float c = glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

Quat LookRotation(const Vec3& forward) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    const float yaw = std::atan2(forward.x, forward.z);
    // Positive rotation about +x tips +z downwards, so looking up needs a negative pitch: (0, 1,
    // 1) gives -45 degrees.
    const float pitch = -std::asin(glm::clamp(glm::normalize(forward).y, -1.0f, 1.0f));
    return glm::angleAxis(yaw, Vec3(0, 1, 0)) * glm::angleAxis(pitch, Vec3(1, 0, 0));
}

int AddSaturated(int value, long long change) {
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Within long long: an int and a change clamped to twice an int's range cannot overflow it.
    return static_cast<int>(std::clamp(value + std::clamp(change, 2 * lo, 2 * hi), lo, hi));
}

int WholeSaturated(double value) {
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(value);
    // The ends are tested before the cast, since converting a double outside int's range is
    // undefined.
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

} // namespace kmath
