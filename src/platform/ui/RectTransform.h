#pragma once
// Where a UI element sits inside its parent's rectangle: anchors (fractions
// of the parent), a pivot (fraction of its own size), the offset of the pivot
// from the anchor point and the size beyond the anchored span. The object's
// local scale and its rotation about z apply around the pivot.
#include "platform/core/Behaviour.h"
#include "platform/ui/UiRect.h"

class Canvas;

class RectTransform : public Behaviour {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // The rectangle in the parent's space (canvas units), before scale and rotation.
    UiRect Rect() const;
    // The parent's rectangle: the parent element's, or the canvas's.
    UiRect ParentRect() const;
    Vec2 Size() const { return Rect().Size(); }
    // Sets the size along both axes, keeping anchors.
    void SetSize(const Vec2& size);
    // Canvas space to this element's space and back, with every ancestor's
    // scale and rotation.
    glm::mat3 ToCanvas() const;
    // The four corners in canvas space: lower left, lower right, upper right, upper left.
    void CanvasCorners(Vec2 out[4]) const;
    // The smallest upright rectangle in canvas space holding those corners.
    UiRect CanvasBounds() const;
    bool ContainsCanvasPoint(const Vec2& p) const;
    // Anchored to the parent's lower left corner, sized and placed in parent space.
    void PlaceInParent(const UiRect& rect);
    // Fills the parent.
    void Stretch();

    Canvas* GetCanvas() const;
    RectTransform* ParentRectTransform() const;

    void Fields(FieldVisitor& v) override;

  private:
    struct Placement {
        UiRect rect;
        glm::mat3 toCanvas;
    };
    Placement Place() const;
    // The rectangle inside a parent rectangle.
    UiRect RectIn(const UiRect& parentRect) const;
    // The pivot's scale and rotation, from this element's space to its parent's.
    glm::mat3 LocalToParent(const UiRect& rect) const;
};
