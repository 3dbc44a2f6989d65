/*
 * Collects progression and design events in one list in order of arrival, for callers to read or
 * clear.
 */
#include "services/GameAnalytics.h"

namespace {
bool sInitialized = false;
// Bounded so that a long unattended run cannot grow without end.
constexpr std::size_t kMaxKept = 4096;
std::vector<GameAnalytics::Event> sEvents;

void Keep(GameAnalytics::Event e) {
    // Makes room before adding: with 4096 events kept, the next one pushes out the oldest and the
    // size stays at 4096.
    if (sEvents.size() >= kMaxKept) sEvents.erase(sEvents.begin());
    sEvents.push_back(std::move(e));
}
} // namespace

void GameAnalytics::Initialize() {
    sInitialized = true;
}
bool GameAnalytics::IsInitialized() {
    return sInitialized;
}

void GameAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& level1,
                                        const std::string& level2, const std::string& level3) {
    Keep({"progression",
          status == ProgressionStatus::Start ? "Start" : "Complete",
          {level1, level2, level3},
          0});
}

void GameAnalytics::NewDesignEvent(const std::string& name, float value) {
    Keep({"design", name, {}, value});
}

std::string GameAnalytics::ApplicationVersion() {
    return "1.0.0";
}

// Hands out the live list, not a copy, so later events change what the caller sees and may
// invalidate its iterators.
const std::vector<GameAnalytics::Event>& GameAnalytics::Events() {
    return sEvents;
}
void GameAnalytics::ClearEvents() {
    sEvents.clear();
}
