#pragma once
// Facts about the running application that game code may ask for: where it
// keeps its files (the data folder chosen at start), where its program lives,
// and its version.
#include <filesystem>
#include <string>

class AppInfo {
  public:
    // Empty until the app has chosen its data folder.
    static const std::string& DataPath();
    static void SetDataPath(const std::string& path);
    static const char* Version();
    // The running executable, resolved (absolute, no links): what
    // /proc/self/exe names, or without /proc the file the system loaded it
    // from (AT_EXECFN, against the folder it started in). Empty when neither
    // says: never a guess in the working folder, which may hold anything.
    static std::filesystem::path ProgramPath();
    // The folder of ProgramPath(); empty when that is.
    static std::filesystem::path ProgramFolder();
};
