#pragma once
// An animation controller: named bool, int, float and trigger parameters
// that select keyframed poses of the object and its children. Clips are
// content (content/animations/<controller>.json): a list of states, each
// with conditions on parameters and keys that move target transforms
// (local position, rotation, scale) over time. The first state, in file
// order, whose conditions all hold is entered; a state that needs a trigger
// consumes it and plays to its end before another is chosen. The first
// choice after the start is shown at its end pose at once, so a door that
// starts open is open from the first frame.
#include "platform/core/Behaviour.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Animator : public Behaviour {
  public:
    // One clip file, parsed.
    struct Pose {
        bool hasPosition = false, hasRotation = false, hasScale = false;
        Vec3 position{0.0f};
        Vec3 rotation{0.0f}; // Euler degrees
        Vec3 scale{1.0f};
    };
    struct Key {
        float time = 0;
        std::map<std::string, Pose> targets; // by path below the animator's object ("" is the object)
    };
    struct Condition {
        enum class Kind { Trigger, Is, Equals, Greater, Less } kind = Kind::Is;
        std::string parameter;
        float value = 0;
    };
    enum class Ease { Linear, Smooth, Out, Back };
    struct State {
        std::string name;
        std::vector<Condition> conditions;
        std::vector<Key> keys; // by time
        Ease ease = Ease::Smooth;
        bool NeedsTrigger() const;
        float Length() const { return keys.empty() ? 0 : keys.back().time; }
    };
    struct Controller {
        std::vector<State> states;
    };
    // Reads a clip file's JSON; problems are appended to `errors` as text.
    static std::shared_ptr<const Controller> ParseController(const std::string& text, const std::string& file,
                                                             std::vector<std::string>& errors);

    void SetBool(const std::string& name, bool v);
    void SetInteger(const std::string& name, int v);
    void SetFloat(const std::string& name, float v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    // A trigger stays set until a state consumes it.
    bool IsTriggerSet(const std::string& name) const;

    // Name of the content clip set ("door", "button", ...; content/animations).
    std::string controller;
    bool ignoreTimeScale = false;

    // The state playing now ("" before the first), and how far into it.
    const std::string& CurrentState() const;
    float StateTime() const { return stateTime_; }
    // Uses these clips instead of the controller's file (tests, code-made objects).
    void SetController(std::shared_ptr<const Controller> clips);
    // Advances by `dt` seconds: picks the state and poses the targets.
    void Advance(float dt);

    void Fields(FieldVisitor& v) override;
    void OnFrame() override;

  private:
    static void ReadStates(const nlohmann::json& states, Controller& out, std::string& at,
                           const std::function<void(const std::string&, const std::string&)>& fail);
    struct Target {
        Ref<GameObject> object;
        Pose entry; // the pose when the state was entered
    };
    void LoadController();
    bool Holds(const State& s) const;
    int ChooseState() const;
    void Enter(int state, bool snap);
    void ApplyPoses();
    GameObject* FindTarget(const std::string& path) const;
    Pose CurrentPose(const GameObject& o) const;

    std::map<std::string, float> values_;
    std::map<std::string, bool> triggers_;
    std::shared_ptr<const Controller> clips_;
    bool loaded_ = false;
    bool chosenOnce_ = false;
    int state_ = -1;
    float stateTime_ = 0;
    std::map<std::string, Target> targets_;
};
