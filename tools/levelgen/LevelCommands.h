#pragma once
// The sub-commands of levelgen, each reading its own arguments.
#include <string>
#include <vector>

class LevelCommands {
  public:
    static std::string Usage();
    // Exit status: 0 done, 1 the work failed, 2 bad arguments.
    static int Run(const std::string& command, const std::vector<std::string>& args);

  private:
    static int Show(const std::vector<std::string>& args);
    static int Generate(const std::vector<std::string>& args);
    static int Pack(const std::vector<std::string>& args);
    static int Sync(const std::vector<std::string>& args);
    static int Sight(const std::vector<std::string>& args);
    static int Survey(const std::string& command, const std::vector<std::string>& args);
};
