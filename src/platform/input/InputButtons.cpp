#include "platform/input/InputButtons.h"

#include <set>

namespace {
std::set<std::string>& Pending() {
    static std::set<std::string> s;
    return s;
}
std::set<std::string>& Current() {
    static std::set<std::string> s;
    return s;
}
} // namespace

bool InputButtons::GetButtonDown(const std::string& name) {
    return Current().contains(name);
}
void InputButtons::Press(const std::string& name) {
    Pending().insert(name);
}

void InputButtons::EndFrame() {
    // What was pressed during this frame's events is what the next frame sees.
    Current() = std::move(Pending());
    Pending().clear();
}
