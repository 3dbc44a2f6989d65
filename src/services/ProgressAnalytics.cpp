/*
 * Forwards progression and design events to the ProgressEventLog of the given world and keeps no
 * state of its own. The version text comes from AppInfo and needs no world.
 */
#include "services/ProgressAnalytics.h"

#include "platform/core/AppInfo.h"
#include "platform/services/ProgressEventLog.h"

void ProgressAnalytics::Initialize(World& world) {
    ProgressEventLog::Of(world).Initialise();
}

void ProgressAnalytics::NewProgressionEvent(World& world, ProgressionStatus status, const std::string& level1,
                                            const std::string& level2, const std::string& level3) {
    // The two enumerations are matched by hand, and whatever is not Start is sent as Complete; a
    // third status would need its own case here.
    ProgressEventLog::Of(world).Progression(status == ProgressionStatus::Start
                                                ? ProgressEventLog::Status::Start
                                                : ProgressEventLog::Status::Complete,
                                            level1, level2, level3);
}

void ProgressAnalytics::NewDesignEvent(World& world, const std::string& name, float value) {
    ProgressEventLog::Of(world).Design(name, value);
}

std::string ProgressAnalytics::ApplicationVersion() {
    return AppInfo::Version();
}
