#pragma once
// An animation controller: named bool, int, float and trigger parameters
// that select keyframed poses of the object's children. Clips are content
// (a list of states, each with a condition on one parameter and the local
// position, rotation and scale its targets move to over a duration).
#include "platform/Behaviour.h"

#include <map>
#include <string>
#include <vector>

class Animator : public Behaviour {
public:
    void SetBool(const std::string& name, bool v);
    void SetInteger(const std::string& name, int v);
    void SetFloat(const std::string& name, float v);
    void SetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    // A trigger stays set until a state consumes it.
    bool IsTriggerSet(const std::string& name) const;

    // Name of the content clip set ("door", "button", ...; content/animations).
    std::string controller;
    bool ignoreTimeScale = false;

    void Fields(FieldVisitor& v) override;
    void OnFrame() override;

private:
    std::map<std::string, float> values_;
    std::map<std::string, bool> triggers_;
};
