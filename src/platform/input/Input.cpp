/*
 * Queues raw input events and applies them in order, one frame's share per step. Step drops lifted
 * fingers and last frame's wheel turns and keys, reads the queue up to an end-of-frame marker or
 * its end, and raises the finger-down notifications last.
 */
#include "platform/input/Input.h"

#include <algorithm>

void Input::PressFinger(int id, const Vec2& p) {
    queue_.push_back({Kind::Press, id, p});
}
void Input::MoveFinger(int id, const Vec2& p) {
    queue_.push_back({Kind::Move, id, p});
}
void Input::ReleaseFinger(int id) {
    queue_.push_back({Kind::Release, id, {}});
}
void Input::TurnWheel(const Vec2& p, float notches) {
    queue_.push_back({Kind::Wheel, 0, p, notches});
}

void Input::PressKey(const KeyPress& key) {
    queue_.push_back({Kind::Key, 0, {}, 0, key});
}

int Input::InjectSwipe(const Vec2& direction, float length, const Vec2& center) {
    // Down in one frame, moved in the next, lifted in the one after: the
    // swipe detector sees a finger travel as a hand would.
    const int id = nextSyntheticId_++;
    queue_.push_back({Kind::Press, id, center});
    queue_.push_back({Kind::EndOfFrame, id, {}});
    // Direction (0, 1) and length 200 from (400, 300) move the finger to (400, 500).
    queue_.push_back({Kind::Move, id, center + direction * length});
    queue_.push_back({Kind::EndOfFrame, id, {}});
    queue_.push_back({Kind::Release, id, {}});
    return id;
}

std::shared_ptr<Finger> Input::Find(int id) const {
    // Lifted fingers are passed over, so an id pressed again within one step finds the new record.
    for (const auto& f : fingers_)
        if (f->id == id && f->down) return f;
    return nullptr;
}

void Input::Step() {
    // Fingers lifted in an earlier frame are forgotten; holders of the
    // shared record still see it as up.
    std::erase_if(fingers_, [](const auto& f) { return !f->down; });
    wheelTurns_.clear();
    keys_.clear();
    std::vector<std::shared_ptr<Finger>> pressed;
    std::size_t i = 0;
    for (; i < queue_.size(); ++i) {
        const RawEvent& e = queue_[i];
        if (e.kind == Kind::EndOfFrame) {
            // Counts the marker as used so it is erased too; whatever was queued behind it, real
            // input included, waits for the next step.
            ++i;
            break;
        }
        if (e.kind == Kind::Key) {
            keys_.push_back(e.key);
        } else if (e.kind == Kind::Wheel) {
            wheelTurns_.push_back({e.position, e.notches});
        } else if (e.kind == Kind::Press) {
            auto f = std::make_shared<Finger>(Finger{e.id, e.position, e.position, true});
            fingers_.push_back(f);
            pressed.push_back(f);
        } else if (auto f = Find(e.id)) {
            if (e.kind == Kind::Move) f->screenPosition = e.position;
            if (e.kind == Kind::Release) f->down = false;
        }
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(i));
    // Raised after the queue is trimmed, so handlers may queue new events. A finger pressed and
    // moved in one step already shows its moved position.
    for (const auto& f : pressed)
        onFingerDown.Raise(f);
}
