#pragma once
// The game-analytics service as LevelManager calls it: progression events
// (start and completion of a level, in every mode) and design events. The
// events go to the progress event log of the platform.
#include <string>

class World;

class ProgressAnalytics {
  public:
    enum class ProgressionStatus { Start, Complete };

    static void Initialize(World& world);
    static void NewProgressionEvent(World& world, ProgressionStatus status, const std::string& level1,
                                    const std::string& level2, const std::string& level3);
    static void NewDesignEvent(World& world, const std::string& name, float value);

    // The version string of the installed game (the build's project version).
    static std::string ApplicationVersion();
};
