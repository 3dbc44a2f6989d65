#pragma once
// The view into the world: a perspective camera at its object's transform,
// looking along the object's +z with +x to the right of the picture (the
// world is left-handed: +x east, +y up, +z north).
#include "platform/core/Behaviour.h"

class Camera : public Behaviour {
  public:
    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 200;
    Rgba background{0.1f, 0.1f, 0.12f, 1};
    // The colour at the top of the picture; the background fades into it
    // from the bottom. Fully transparent means a plain background.
    Rgba backgroundTop{0, 0, 0, 0};

    static Camera* Main(); // the first active camera
    // World to eye space of a right-handed GL camera looking down -z.
    Mat4 View() const;
    Mat4 Projection(float aspect) const;
    // World point to screen pixels (x right, y up) for a screen of that size.
    Vec2 WorldToScreen(const Vec3& world, float width, float height) const;
    // The ray through a screen pixel (x right, y up): origin and unit direction.
    void ScreenRay(const Vec2& pixel, float width, float height, Vec3& origin, Vec3& direction) const;
    void Fields(FieldVisitor& v) override;
};
