#pragma once
// The level a window run starts on when the command line names one
// (`--mode NAME --level N`): once the first scene's start-up has loaded the
// first unfinished level behind the home screen, the mode and level are
// chosen as a player would, and the home screen shows the chosen level.
#include "levels/LevelManager.h"

#include <string>

class FirstLevelChoice {
  public:
    // Frames the first scene's start-up takes before a level may be chosen.
    static constexpr int kStartUpFrames = 2;

    // False with `error` set for a name no mode has.
    bool SetMode(const std::string& name, std::string& error);
    void SetLevel(long long level) { level_ = static_cast<int>(level); }
    bool Requested() const { return modeSet_ || level_ >= 0; }
    // False with `error` set for a level the mode cannot have (the two
    // challenge modes count their levels from 0, every other mode from 1).
    bool Check(std::string& error) const;
    // Switches to the mode (Classic when only a level is named) and loads the
    // level, or the mode's first unfinished level when none is named.
    void Apply(World& world) const;

  private:
    LevelManager::GameMode mode_ = LevelManager::GameMode::Classic;
    bool modeSet_ = false;
    int level_ = -1; // none named
};
