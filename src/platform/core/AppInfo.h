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
    // The folder of the running executable; the working folder when the
    // system cannot say.
    static std::filesystem::path ProgramFolder();
};
