#pragma once
// The game-analytics service: progression and design events. The service
// itself comes with the ads and analytics; until then the events are kept
// in memory, where tools and tests can read them.
#include <string>
#include <vector>

class GameAnalytics {
  public:
    enum class ProgressionStatus { Start, Complete };

    struct Event {
        std::string kind; // "progression" or "design"
        std::string name; // "Start", "Complete", or the design event's name
        std::vector<std::string> levels;
        float value = 0;
    };

    static void Initialize();
    static bool IsInitialized();
    static void NewProgressionEvent(ProgressionStatus status, const std::string& level1,
                                    const std::string& level2, const std::string& level3);
    static void NewDesignEvent(const std::string& name, float value);

    // The version string of the installed game, as the events carry it.
    static std::string ApplicationVersion();

    static const std::vector<Event>& Events();
    static void ClearEvents();
};
