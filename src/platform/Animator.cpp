/*
 * Holds animation parameters by name. Bools, integers and floats share one map of floats, so a
 * name keeps whatever the last of these setters wrote, while triggers sit in a map of their own.
 */
#include "platform/Animator.h"

#include "platform/FieldVisitor.h"

void Animator::Fields(FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("ignoreTimeScale", ignoreTimeScale);
}

void Animator::SetBool(const std::string& name, bool v) { values_[name] = v ? 1.0f : 0.0f; }
void Animator::SetInteger(const std::string& name, int v) { values_[name] = static_cast<float>(v); }
void Animator::SetFloat(const std::string& name, float v) { values_[name] = v; }
void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }

bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0.0f; }
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
// A name never set reads as 0, hence false through GetBool; find is used so that reading adds no
// entry.
float Animator::GetFloat(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0.0f : it->second;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void Animator::OnFrame() {}
