#pragma once
// Box and sphere colliders. A collider takes its layer from its object's
// layer and its tag from its object's tag; its shape follows the object's
// world transform (rotations are taken as the box's world-aligned bounds).
#include "platform/core/Behaviour.h"

class Rigidbody;

class Collider : public Behaviour {
  public:
    enum class Shape { Box, Sphere };

    bool isTrigger = false;
    Vec3 center{0.0f};

    virtual Shape shape() const = 0;
    // World-space bounds of the shape now.
    virtual void WorldBounds(Vec3& min, Vec3& max) const = 0;
    int layer() const { return gameObject().layer; }
    const std::string& tag() const { return gameObject().tag; }
    Rigidbody* AttachedRigidbody() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1.0f};
    Shape shape() const override { return Shape::Box; }
    void WorldBounds(Vec3& min, Vec3& max) const override;
    void Fields(FieldVisitor& v) override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    Shape shape() const override { return Shape::Sphere; }
    void WorldBounds(Vec3& min, Vec3& max) const override;
    Vec3 WorldCenter() const;
    float WorldRadius() const;
    void Fields(FieldVisitor& v) override;
};
