#pragma once
// What one world keeps of the player's: the preferences store its game reads and writes, and the data
// folder its event logs, owned purchases, texts and captures go to. A world that is handed nothing keeps
// a store in memory of its own and has no folder, so a solver or hint world beside the live game, or a
// second game in one process, never writes the player's files. The program that took the player's
// saves hands them to its one live world with Use.
#include "platform/core/WorldSystem.h"
#include "platform/storage/Prefs.h"

#include <memory>
#include <string>

class World;

class WorldSaves : public WorldSystem {
  public:
    static WorldSaves& Of(const World& world);

    Prefs& prefs() { return *prefs_; }
    // Empty for a world that writes no file.
    const std::string& Folder() const { return folder_; }

    // The world's game plays on `store` (shared with whoever opened it, so that a test or a program
    // that starts a new world on the same saves keeps them; null keeps the world's own) and writes its
    // files under `folder` (empty: none).
    void Use(std::shared_ptr<Prefs> store, std::string folder);

  private:
    std::shared_ptr<Prefs> prefs_ = std::make_shared<Prefs>();
    std::string folder_;
};
