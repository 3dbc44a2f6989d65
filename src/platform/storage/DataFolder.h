#pragma once
// Where the game keeps what it writes: preferences and the event logs.
#include <string>

class DataFolder {
  public:
    // The folder to use, created if missing: `overrideDir` when not empty (the command line's choice),
    // else $XDG_DATA_HOME/kerf, else $HOME/.local/share/kerf. A folder that cannot be created is
    // reported and still returned, so the stores that use it fall back on their own.
    static std::string Resolve(const std::string& overrideDir);
    // The same folder, without making it: for those who only read.
    static std::string Locate(const std::string& overrideDir);

  private:
    static std::string DefaultBase();
    static void Create(const std::string& dir);
};
