#pragma once
// Anything a canvas draws: a colour, whether taps stop at it, and the
// drawing alpha that fades run on (kept apart from the colour, so a fade
// never loses the colour's own alpha).
#include "platform/core/Behaviour.h"
#include "platform/ui/UiMesh.h"

class RectTransform;

class Graphic : public Behaviour {
  public:
    Rgba color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Set by the control that owns the graphic (a dimmed disabled button);
    // multiplies the colour without changing it.
    glm::vec4 tint{1.0f};

    // Fades the drawing alpha from its current value to `alpha`.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // Sets the drawing alpha at once (and ends a running fade).
    void SetAlpha(float alpha);
    float Alpha() const { return alpha_; }
    bool IsFading() const { return fading_; }

    RectTransform* Rect() const;
    // Colour with the drawing alpha and every fade applied.
    glm::vec4 DrawColor() const;
    // Adds this graphic's quads, transformed to canvas space.
    virtual void Populate(UiMesh& mesh) const = 0;

    void Fields(FieldVisitor& v) override;
    void OnFrame() override;

  protected:
    // Maps a point of the element's own space to canvas space.
    void Corners(const Vec2 local[4], Vec2 out[4]) const;

  private:
    float alpha_ = 1;
    float fadeFrom_ = 1, fadeTo_ = 1, fadeDuration_ = 0, fadeElapsed_ = 0;
    bool fading_ = false, fadeIgnoresTimeScale_ = false;
};
