/*
 * Plays keyframed poses on an object and its children, picking the state to play from named
 * parameters. On each frame Advance loads the clips if that has not been tried yet, asks
 * ChooseState for the first state whose conditions hold, and either enters it or moves the current
 * one on in time; ApplyPoses then writes the local transforms. Parsed clips are constant and
 * shared between animators through a locked table, while parameters, state time and resolved
 * targets belong to each animator.
 */
#include "platform/render/Animator.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {
using nlohmann::json;

// Parsed once per file for the whole run; every door shares one. Worlds on
// other threads (the solver's, a hint's) load levels too, so the table is
// locked.
struct ControllerCache {
    // Held across the lookup, the file read and the store in LoadController, so two worlds asking
    // for one file at once still parse it a single time.
    std::mutex lock;
    // A file that failed is kept as a null entry, so its warnings appear once and it is not read
    // again.
    std::map<std::string, std::shared_ptr<const Animator::Controller>> byPath;
};

ControllerCache& Cache() {
    static ControllerCache cache;
    return cache;
}

// Elements may already be written when a later one turns out not to be a number, so `out` counts
// only on a true return; the has flags of Pose carry that answer on.
bool ReadVec3(const json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) return false;
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
}

// A name as it may appear in a log line: control characters shown as '?'.
std::string Printable(std::string text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, count as
    // below 0x20 and be replaced.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

float Eased(Animator::Ease e, float t) {
    switch (e) {
    case Animator::Ease::Linear:
        return t;
    case Animator::Ease::Smooth:
        return t * t * (3 - 2 * t);
    case Animator::Ease::Out:
        return 1 - (1 - t) * (1 - t);
    case Animator::Ease::Back: {
        // Runs a little past the target and settles back: a springy press.
        const float c = 1.7f, u = t - 1;
        // At t = 0.5, u is -0.5 and the result is 1 - 0.3375 + 0.425 = 1.0875, so callers must
        // accept a factor above 1.
        return 1 + (c + 1) * u * u * u + c * u * u;
    }
    }
    return t;
}

// nlohmann's type message without its "[json.exception...] " prefix; it names types, never values.
std::string TypeReason(const std::string& what) {
    const auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// Position and scale run past b when t exceeds 1, which Ease::Back needs. Rotation goes through
// quaternions, and slerp takes the shorter way round: from 0 to 270 degrees about one axis the
// target turns back 90. The has flags are those of b alone.
Animator::Pose Blend(const Animator::Pose& a, const Animator::Pose& b, float t) {
    Animator::Pose out = b;
    out.position = a.position + (b.position - a.position) * t;
    out.scale = a.scale + (b.scale - a.scale) * t;
    const Quat qa = kmath::FromEulerDegrees(a.rotation), qb = kmath::FromEulerDegrees(b.rotation);
    out.rotation = kmath::ToEulerDegrees(glm::slerp(qa, qb, t));
    return out;
}
} // namespace

bool Animator::State::NeedsTrigger() const {
    return std::any_of(conditions.begin(), conditions.end(),
                       [](const Condition& c) { return c.kind == Condition::Kind::Trigger; });
}

// Null comes back when the document does not parse, has no states list or holds a value of the
// wrong type. A smaller problem, such as a condition without a comparison, is added to `errors`
// and the rest is kept, so a non-null result can come with errors.
std::shared_ptr<const Animator::Controller> Animator::ParseController(const std::string& text,
                                                                      const std::string& file,
                                                                      std::vector<std::string>& errors) {
    const ContentLibrary::Document doc = ContentLibrary::Parse(text, file);
    if (!doc.json) {
        errors.push_back(ToString(doc.errors));
        return nullptr;
    }
    auto fail = [&](const std::string& where, const std::string& why) {
        errors.push_back(file + ": " + where + ": " + why);
    };
    const json& root = *doc.json;
    if (!root.is_object() || !root.contains("states") || !root["states"].is_array()) {
        fail("/", "expected an object with a \"states\" list");
        return nullptr;
    }
    auto out = std::make_shared<Controller>();
    std::string at = "/states";
    // The reads below take each value as the type it should have; a value of another type ends the
    // reading with an error naming the state, never an exception out of the animator.
    try {
        ReadStates(root["states"], *out, at, fail);
    } catch (const json::exception& e) {
        fail(at, std::string("a value of the wrong type (") + TypeReason(e.what()) + ")");
        return nullptr;
    }
    return out;
}

void Animator::ReadStates(const nlohmann::json& states, Controller& out, std::string& at,
                          const std::function<void(const std::string&, const std::string&)>& fail) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        const json& js = states[i];
        at = "/states/" + std::to_string(i);
        if (!js.is_object()) {
            fail(at, "expected a state object");
            continue;
        }
        State s;
        s.name = js.value("name", "State " + std::to_string(i));
        const std::string ease = js.value("ease", "smooth");
        s.ease = ease == "linear" ? Ease::Linear
                 : ease == "out"  ? Ease::Out
                 : ease == "back" ? Ease::Back
                                  : Ease::Smooth;
        // A condition that is reported below is left out of the state, which is then judged on its
        // remaining ones.
        for (const json& jc : js.value("when", json::array())) {
            Condition c;
            if (!jc.is_object()) {
                fail(at + "/when", "each condition is an object naming a \"trigger\" or a \"parameter\"");
                continue;
            }
            if (jc.contains("trigger")) {
                c.kind = Condition::Kind::Trigger;
                c.parameter = jc["trigger"].get<std::string>();
            } else if (jc.contains("parameter")) {
                c.parameter = jc["parameter"].get<std::string>();
                if (jc.contains("is"))
                    c.kind = Condition::Kind::Is, c.value = jc["is"].get<bool>() ? 1.0f : 0.0f;
                else if (jc.contains("equals"))
                    c.kind = Condition::Kind::Equals, c.value = jc["equals"].get<float>();
                else if (jc.contains("greater"))
                    c.kind = Condition::Kind::Greater, c.value = jc["greater"].get<float>();
                else if (jc.contains("less"))
                    c.kind = Condition::Kind::Less, c.value = jc["less"].get<float>();
                else {
                    fail(at + "/when",
                         "a parameter condition needs \"is\", \"equals\", \"greater\" or \"less\"");
                    continue;
                }
            } else {
                fail(at + "/when", "each condition names a \"trigger\" or a \"parameter\"");
                continue;
            }
            s.conditions.push_back(c);
        }
        auto readTargets = [&](const json& jt, Key& key, const std::string& where) {
            if (!jt.is_object()) return fail(where, "expected an object of target paths");
            for (auto it = jt.begin(); it != jt.end(); ++it) {
                Pose p;
                const json& jp = it.value();
                if (!jp.is_object()) {
                    fail(where + "/" + it.key(),
                         "expected a target with \"position\", \"rotation\" or \"scale\"");
                    continue;
                }
                if (jp.contains("position")) p.hasPosition = ReadVec3(jp["position"], p.position);
                if (jp.contains("rotation")) p.hasRotation = ReadVec3(jp["rotation"], p.rotation);
                if (jp.contains("scale")) p.hasScale = ReadVec3(jp["scale"], p.scale);
                if (!p.hasPosition && !p.hasRotation && !p.hasScale)
                    fail(where + "/" + it.key(),
                         "a target sets \"position\", \"rotation\" or \"scale\" as [x, y, z]");
                key.targets[it.key()] = p;
            }
        };
        if (js.contains("keys")) {
            if (!js["keys"].is_array()) {
                fail(at + "/keys", "expected a list of keys");
                continue;
            }
            for (std::size_t k = 0; k < js["keys"].size(); ++k) {
                Key key;
                key.time = js["keys"][k].value("time", 0.0f);
                readTargets(js["keys"][k].value("targets", json::object()), key,
                            at + "/keys/" + std::to_string(k));
                s.keys.push_back(key);
            }
        } else if (js.contains("targets")) {
            // The short form is one key at `duration`, so the targets ease from wherever they are
            // on entry to these poses, in 0.25 seconds unless given.
            Key key;
            key.time = js.value("duration", 0.25f);
            readTargets(js["targets"], key, at + "/targets");
            s.keys.push_back(key);
        }
        // Length takes the last key and ApplyPoses stops at the first key past the state's time,
        // so both need this order. Keys with equal times keep their file order, and the later one
        // wins.
        std::stable_sort(s.keys.begin(), s.keys.end(),
                         [](const Key& a, const Key& b) { return a.time < b.time; });
        out.states.push_back(std::move(s));
    }
}

void Animator::Fields(FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("ignoreTimeScale", ignoreTimeScale);
}

void Animator::SetBool(const std::string& name, bool v) {
    values_[name] = v ? 1.0f : 0.0f;
}
// Booleans, integers and floats share one table, so a name holds whatever its last setter wrote.
// An integer past 16777216 may not survive exactly as a float.
void Animator::SetInteger(const std::string& name, int v) {
    values_[name] = static_cast<float>(v);
}
void Animator::SetFloat(const std::string& name, float v) {
    values_[name] = v;
}
void Animator::SetTrigger(const std::string& name) {
    triggers_[name] = true;
}
void Animator::ResetTrigger(const std::string& name) {
    triggers_[name] = false;
}

bool Animator::GetBool(const std::string& name) const {
    return GetFloat(name) != 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
    return static_cast<int>(GetFloat(name));
}
// A parameter that was never set reads as 0, so an `is: false` condition holds from the start.
float Animator::GetFloat(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0.0f : it->second;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return clips_ && state_ >= 0 ? clips_->states[static_cast<std::size_t>(state_)].name : none;
}

// Starts over as if newly loaded: loaded_ keeps Advance from replacing these clips with the
// file's, and clearing targets_ makes Enter look the paths up again. Parameters and raised
// triggers stay.
void Animator::SetController(std::shared_ptr<const Controller> clips) {
    clips_ = std::move(clips);
    loaded_ = true;
    chosenOnce_ = false;
    state_ = -1;
    targets_.clear();
}

void Animator::LoadController() {
    // Set before the early returns, so a missing or refused controller is tried once and not on
    // each frame.
    loaded_ = true;
    if (controller.empty()) return;
    const ContentLibrary* content = ContentLibrary::Of(world());
    if (!content || content->root().empty()) return;
    const std::filesystem::path& root = content->root();
    // The name comes from content and becomes a path: only a plain name stays in the animations folder.
    if (!ContentLibrary::IsLoadableName(controller)) {
        Log::Warning("Animator on \"" + gameObject().name + "\": controller \"" + Printable(controller) +
                     "\" is not a plain animation name; no animation plays");
        return;
    }
    const std::string path = (root / "animations" / (controller + ".json")).string();
    ControllerCache& cache = Cache();
    const std::lock_guard held(cache.lock);
    if (auto it = cache.byPath.find(path); it != cache.byPath.end()) {
        clips_ = it->second;
        return;
    }
    std::ifstream in(path);
    std::vector<std::string> errors;
    std::shared_ptr<const Controller> parsed;
    if (!in) {
        errors.push_back(path + ": no such animation file");
    } else {
        std::stringstream text;
        text << in.rdbuf();
        parsed = ParseController(text.str(), path, errors);
    }
    for (const std::string& e : errors)
        Log::Warning(e);
    cache.byPath[path] = parsed;
    clips_ = parsed;
}

// All conditions must hold, so a state without any holds at once and serves as the fallback;
// ChooseState never gets to the states after it.
bool Animator::Holds(const State& s) const {
    for (const Condition& c : s.conditions) {
        const float v = GetFloat(c.parameter);
        switch (c.kind) {
        case Condition::Kind::Trigger:
            if (!IsTriggerSet(c.parameter)) return false;
            break;
        case Condition::Kind::Is:
            if ((v != 0.0f) != (c.value != 0.0f)) return false;
            break;
        case Condition::Kind::Equals:
            if (v != c.value) return false;
            break;
        case Condition::Kind::Greater:
            if (!(v > c.value)) return false;
            break;
        case Condition::Kind::Less:
            if (!(v < c.value)) return false;
            break;
        }
    }
    return true;
}

int Animator::ChooseState() const {
    for (std::size_t i = 0; i < clips_->states.size(); ++i)
        if (Holds(clips_->states[i])) return static_cast<int>(i);
    return -1;
}

// Walks one name per slash: "a/b" asks this object for child a and that one for b. An empty path
// gives the object itself, and a null from FindChild ends the walk.
GameObject* Animator::FindTarget(const std::string& path) const {
    GameObject* o = &gameObject();
    std::size_t start = 0;
    while (o && start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        o = o->FindChild(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return o;
}

// The has flags stay false, and ApplyPoses depends on it: a target with no key in the state is
// then left unwritten.
Animator::Pose Animator::CurrentPose(const GameObject& o) const {
    Pose p;
    p.position = o.localPosition;
    p.rotation = kmath::ToEulerDegrees(o.localRotation);
    p.scale = o.localScale;
    return p;
}

void Animator::Enter(int state, bool snap) {
    const State& s = clips_->states[static_cast<std::size_t>(state)];
    // All triggers the state asked for are used up together; if they stayed set, the state would
    // start again after its end.
    for (const Condition& c : s.conditions)
        if (c.kind == Condition::Kind::Trigger) triggers_[c.parameter] = false;
    state_ = state;
    stateTime_ = snap ? s.Length() : 0;
    for (const Key& k : s.keys)
        for (const auto& [path, pose] : k.targets) {
            // Targets pile up over the states played and each path is looked up once; a path that
            // found nothing stays empty until SetController clears the table.
            if (targets_.contains(path)) continue;
            targets_[path].object = Ref<GameObject>(FindTarget(path));
        }
    // Entry poses are read from the live transforms, so a state entered midway through another
    // moves on from where the objects are.
    for (auto& [path, t] : targets_)
        if (GameObject* o = t.object.get()) t.entry = CurrentPose(*o);
    ApplyPoses();
}

void Animator::ApplyPoses() {
    if (state_ < 0) return;
    const State& s = clips_->states[static_cast<std::size_t>(state_)];
    for (auto& [path, t] : targets_) {
        GameObject* o = t.object.get();
        if (!o) continue;
        // The segment of keys that holds this target around the state's time.
        Pose from = t.entry;
        float fromTime = 0;
        const Pose* to = nullptr;
        float toTime = 0;
        for (const Key& k : s.keys) {
            auto it = k.targets.find(path);
            if (it == k.targets.end()) continue;
            if (k.time <= stateTime_) {
                from = it->second;
                fromTime = k.time;
                continue;
            }
            to = &it->second;
            toTime = k.time;
            break;
        }
        Pose now = from;
        if (to) {
            const float span = toTime - fromTime;
            // Easing runs per segment, not over the whole state. With keys at 0.2 and 0.6 and a
            // state time of 0.3, u is 0.1 / 0.4 = 0.25, which Smooth turns into 0.15625.
            const float u = span > 0 ? std::clamp((stateTime_ - fromTime) / span, 0.0f, 1.0f) : 1.0f;
            // Channels a key leaves out keep their entry values.
            Pose target = *to;
            if (!target.hasPosition) target.position = from.hasPosition ? from.position : t.entry.position;
            if (!target.hasRotation) target.rotation = from.hasRotation ? from.rotation : t.entry.rotation;
            if (!target.hasScale) target.scale = from.hasScale ? from.scale : t.entry.scale;
            Pose start = from;
            if (!start.hasPosition) start.position = t.entry.position;
            if (!start.hasRotation) start.rotation = t.entry.rotation;
            if (!start.hasScale) start.scale = t.entry.scale;
            now = Blend(start, target, Eased(s.ease, u));
            // Blend passes on the target's flags alone, but a channel set only by the earlier key
            // must be written too.
            now.hasPosition = target.hasPosition || start.hasPosition;
            now.hasRotation = target.hasRotation || start.hasRotation;
            now.hasScale = target.hasScale || start.hasScale;
        }
        if (now.hasPosition) o->localPosition = now.position;
        if (now.hasRotation) o->localRotation = kmath::FromEulerDegrees(now.rotation);
        if (now.hasScale) o->localScale = now.scale;
    }
}

void Animator::Advance(float dt) {
    if (!loaded_) LoadController();
    if (!clips_ || clips_->states.empty()) return;
    // A triggered state is not interrupted. A trigger raised meanwhile stays set, and ChooseState
    // sees it on the first call after the end.
    const bool playingTriggered = state_ >= 0 &&
                                  clips_->states[static_cast<std::size_t>(state_)].NeedsTrigger() &&
                                  stateTime_ < clips_->states[static_cast<std::size_t>(state_)].Length();
    if (!playingTriggered) {
        const int next = ChooseState();
        const bool triggered = next >= 0 && clips_->states[static_cast<std::size_t>(next)].NeedsTrigger();
        // A triggered state may follow itself, so a second press replays it; another state that
        // goes on holding is not entered again.
        if (next >= 0 && (next != state_ || triggered)) {
            // Only the first choice snaps to its end, and not when a trigger caused it, so a
            // triggered motion is always seen. The call that enters a state spends no dt.
            Enter(next, !chosenOnce_ && !triggered);
            chosenOnce_ = true;
            return;
        }
        if (next >= 0) chosenOnce_ = true;
    }
    if (state_ < 0) return;
    const float length = clips_->states[static_cast<std::size_t>(state_)].Length();
    // Nothing is written once the end has been reached, so other code can move the targets without
    // being overruled.
    if (stateTime_ >= length) return;
    // Clamped so that the last key is met exactly: at 0.24 of 0.25 a step of 0.016 ends on 0.25.
    stateTime_ = std::min(length, stateTime_ + dt);
    ApplyPoses();
}

void Animator::OnFrame() {
    Advance(ignoreTimeScale ? Time::Now().unscaledDeltaTime : Time::FrameTime());
}
