#pragma once
// The shared value types of the game: grid cells, screen vectors, world
// positions (+x east, +z north, +y up, floor at y = 0) and colours.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2i = glm::ivec2;
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Rgba&) const = default;
};

namespace kmath {
// Rotation from Euler angles in degrees, applied as yaw about +y last, the
// way level files and scene files state them.
Quat FromEulerDegrees(const Vec3& degrees);
Vec3 ToEulerDegrees(const Quat& q);
// Rotation about the vertical axis, in degrees in (-180, 180].
float YawDegrees(const Quat& q);
// Round half to even, as the board's world-to-grid mapping demands.
int RoundHalfEven(float v);
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// `v` shortened to at most `maxLength`, like a clamped step towards a target.
Vec3 ClampLength(const Vec3& v, float maxLength);
// Angle between two vectors in degrees (0 when either is zero).
float AngleDegrees(const Vec2& a, const Vec2& b);
// Rotation that looks along `forward` with +y up.
Quat LookRotation(const Vec3& forward);
// `value + change` held within an int: counters and money saturate at the ends instead of wrapping
// round (signed overflow, which is undefined besides).
int AddSaturated(int value, long long change);
// A whole number from a double, cut towards zero and held within an int (NaN gives 0).
int WholeSaturated(double value);
} // namespace kmath
