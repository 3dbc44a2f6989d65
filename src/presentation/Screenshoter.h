#pragma once
// Developer screenshots, one at a time or at a list of resolutions (for
// store images). A press of "Jump" (space) takes one too. Shots go to the
// "Screenshots" folder of the data folder.
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

class Screenshoter : public Behaviour {
  public:
    int current = 0;
    int supersize = 1;
    std::vector<Vec2i> resolutions;

    void Screenshot();
    // File of a single shot: the n-th in the folder.
    static std::string SingleShotPath(const std::string& dataPath, int n);
    static std::string ResolutionFolder(const std::string& dataPath, int width, int height);
    static std::string ResolutionShotPath(const std::string& dataPath, int width, int height, int index);
    // Files (not folders) already in a folder; 0 when it does not exist.
    static int CountFiles(const std::string& folder);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnFrame() override;

  private:
    Sequence Capturing();
    void CaptureSingle();
};
