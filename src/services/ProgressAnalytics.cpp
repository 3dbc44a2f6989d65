/*
 * A stateless layer that forwards each call to the platform's progress event log or app
 * information.
 */
#include "services/ProgressAnalytics.h"

#include "platform/core/AppInfo.h"
#include "platform/services/ProgressEventLog.h"

void ProgressAnalytics::Initialize() {
    ProgressEventLog::Initialise();
}

void ProgressAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& level1,
                                            const std::string& level2, const std::string& level3) {
    // Translates by name instead of casting, so the two enums need not share an order; a status
    // other than Start goes out as Complete.
    ProgressEventLog::Progression(status == ProgressionStatus::Start ? ProgressEventLog::Status::Start
                                                                     : ProgressEventLog::Status::Complete,
                                  level1, level2, level3);
}

void ProgressAnalytics::NewDesignEvent(const std::string& name, float value) {
    ProgressEventLog::Design(name, value);
}

std::string ProgressAnalytics::ApplicationVersion() {
    return AppInfo::Version();
}
