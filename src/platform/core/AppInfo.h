#pragma once
// Facts about the running application that game code may ask for: where its
// program lives, and its version. Where a game keeps its files belongs to its
// world (WorldSaves), since a process may play more than one.
#include <filesystem>
#include <string>

class AppInfo {
  public:
    static const char* Version();
    // The running executable, resolved (absolute, no links): what
    // /proc/self/exe names, or without /proc the file the system loaded it
    // from (AT_EXECFN, against the folder it started in). Empty when neither
    // says: never a guess in the working folder, which may hold anything.
    static std::filesystem::path ProgramPath();
    // The folder of ProgramPath(); empty when that is.
    static std::filesystem::path ProgramFolder();
};
