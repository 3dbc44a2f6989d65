#pragma once
// What a command does with the player's saves. A command that writes takes its data folder's lock for
// as long as it runs, so that no two processes write one folder, and opens the preferences store there;
// a command that only reads opens the store read-only and needs no lock. The store is handed to the one
// world that plays the player's game; any other world keeps its own in memory.
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/Prefs.h"

#include <memory>
#include <string>

class World;

class Saves {
  public:
    enum class Kept {
        Required, // a store that cannot be opened ends the command (sim, script, headless)
        Reported  // the game goes on and tells the player (the window)
    };

    // Resolves the folder (`dataDirOption` or the default), takes its lock and opens the store. On
    // failure says why on stderr as `command` and returns null with the exit code in `exitCode`.
    static std::unique_ptr<Saves> OpenForWriting(const std::string& dataDirOption, const char* command,
                                                 Kept kept, int& exitCode);
    // Opens the store read-only; null (said on stderr, exit code set) when a store is there but cannot
    // be read.
    static std::unique_ptr<Prefs> OpenForReading(const std::string& dataDirOption, const char* command,
                                                 int& exitCode);

    // What of the folder a command's world writes besides the store.
    enum class Files {
        All,      // its event logs, owned purchases and texts too (the game, the script runner)
        StoreOnly // the store alone, as the simulator and the headless run keep it
    };
    // The world whose game is the player's: it plays on this store, and writes `files` in this folder.
    void HandTo(const World& world, Files files) const;

    // After the command's work: kExitOk, or kExitSaveFailed (said on stderr) when a value set was not kept.
    int Finish(const World& world) const;
    // Empty while everything this run saved is kept (the preferences and the owned purchases); else why not.
    std::string Problem(const World& world) const;
    ~Saves();
    Saves(const Saves&) = delete;
    Saves& operator=(const Saves&) = delete;

  private:
    Saves(std::string folder, std::string command, std::unique_ptr<DataFolderLock> lock,
          std::shared_ptr<Prefs> prefs);
    std::string folder_;
    std::string command_;
    std::unique_ptr<DataFolderLock> lock_;
    std::shared_ptr<Prefs> prefs_;
};
