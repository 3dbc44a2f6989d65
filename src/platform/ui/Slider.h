#pragma once
// A horizontal slider: a value between a minimum and a maximum shown by a
// fill rectangle and a handle, set by dragging along it.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Slider : public Behaviour {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<GameObject> fillRect;
    Ref<GameObject> handleRect;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;

    // Called by the UI input step with the pointer in canvas space.
    void PointerDown(const Vec2& canvasPoint);
    void Drag(const Vec2& canvasPoint);

    void Fields(FieldVisitor& v) override;
    void OnStart() override;

  private:
    float Clamp(float v) const;
    void UpdateVisuals();
    float value_ = 0;
};
