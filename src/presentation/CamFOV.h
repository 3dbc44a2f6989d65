#pragma once
// Keeps the whole play zone in view on any screen shape. The field of view
// covers at least a minimum horizontal and vertical angle, and at level start
// the camera backs away along its view axis until the minimum frustum reaches
// past every edge of the play zone on the ground.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <optional>
#include <vector>

class Camera;

class CamFOV : public Behaviour {
  public:
    struct Ray {
        Vec3 origin{0.0f};
        Vec3 direction{0, 0, 1};
    };
    // A plane through `point` with `normal`.
    struct Plane {
        Vec3 normal{0, 1, 0};
        Vec3 point{0.0f};
        // Distance along the ray to the plane, when it meets it ahead.
        std::optional<float> Intersect(const Ray& ray) const;
    };

    Vec2 minFov{60, 60};
    // The least vertical angle actually shown (0: none beyond minFov). The
    // board is framed in the minimum frustum; a wider shown angle leaves
    // bands above and below it for the screens' title and controls, which on
    // a squat window would otherwise lie over its walls.
    float screensFov = 0;
    Ref<Camera> camera;
    float lastAspect = 0;
    bool updateEveryFrame = false;
    std::vector<float> ds;
    std::vector<Ray> rays;
    std::vector<Vec3> vs;
    Plane debugPlane;

    // Frames the play zone spanning x in [-c.x, c.x] and z in [-c.y, c.y].
    void UpdateFOVArea(Vec2 cornerBounds);
    Vec2 MinFov() const { return minFov; }
    void SetMinFov(Vec2 value);
    void CalcFOV();
    static float CalcVerticalFOV(float hFOVInDeg, float aspectRatio);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnFrame() override;

  private:
    // The far right (A) and near right (B) corner rays of the minimum frustum.
    Ray FarRightRay() const;
    Ray NearRightRay() const;
    // The ray through the right-hand corner of the minimum frustum, the top
    // one (far on the ground) or the bottom one (near).
    Ray CornerRay(bool top) const;
    // Where the ray meets the ground, when it does.
    std::optional<Vec3> GroundPoint(const Ray& ray) const;
    void StepBack();
    void BackAwayForDepth(float cy);
    void BackAwayForWidth(float cx);
    float CameraAspect() const;
};
