#pragma once
// The view into the world: a perspective camera at its object's transform.
#include "platform/Behaviour.h"

class Camera : public Behaviour {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 200;
    Rgba background{0.1f, 0.1f, 0.12f, 1};

    static Camera* Main(); // the first active camera
    Mat4 View() const;
    Mat4 Projection(float aspect) const;
    // World point to screen pixels (x right, y up) for a screen of that size.
    Vec2 WorldToScreen(const Vec3& world, float width, float height) const;
    void Fields(FieldVisitor& v) override;
};
