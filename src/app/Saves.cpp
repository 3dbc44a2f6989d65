/*
 * Opens the player's preferences store for a command and turns a failure into a line on stderr and
 * an exit code. For writing, the folder's lock is tried first and the store opened after it, and
 * both live in the Saves object until it is destroyed. The caller passes that object its world
 * through HandTo, plays, then asks Finish for the exit code while the world still exists. Reading
 * needs none of this and gets a bare Prefs.
 */
#include "app/Saves.h"

#include "app/CommandLine.h"
#include "platform/services/PurchaseStore.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/WorldSaves.h"

#include <cstdio>

namespace {
void Say(const std::string& command, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", command.c_str(), text.c_str());
}
} // namespace

Saves::Saves(std::string folder, std::string command, std::unique_ptr<DataFolderLock> lock,
             std::shared_ptr<Prefs> prefs)
    : folder_(std::move(folder)), command_(std::move(command)), lock_(std::move(lock)),
      prefs_(std::move(prefs)) {}

// A shared store could outlive prefs_ through another owner, so it is closed by hand instead of
// being left to member destruction.
Saves::~Saves() {
    prefs_->Close(); // before the lock goes: the last write is done when another process may begin
}

void Saves::HandTo(const World& world, Files files) const {
    WorldSaves::Of(world).Use(prefs_, files == Files::All ? folder_ : std::string());
}

std::unique_ptr<Saves> Saves::OpenForWriting(const std::string& dataDirOption, const char* command, Kept kept,
                                             int& exitCode) {
    const std::string folder = DataFolder::Resolve(dataDirOption);
    std::string error;
    auto lock = DataFolderLock::Acquire(folder, DataFolderLock::Wait::No, error);
    if (!lock) {
        // A folder that cannot even hold a lock file cannot hold saves either; the store says why below.
        const bool busy = error.find("in use") != std::string::npos;
        // A busy folder ends either kind of command. Any other lock failure ends only a Required
        // one; a Reported one goes on with a null lock_. Busy is recognised by the words "in use"
        // in the lock's message, so that wording decides the exit code.
        if (busy || kept == Kept::Required) {
            Say(command, busy ? error + "; progress is saved by one game at a time"
                              : "progress cannot be saved: " + error);
            exitCode = busy ? kExitDataFolderBusy : kExitSaveFailed;
            return nullptr;
        }
    }
    auto prefs = std::make_shared<Prefs>();
    prefs->Open(folder);
    // A Reported command continues past a store problem with kExitOk; Problem still returns it
    // later.
    if (kept == Kept::Required && !prefs->SaveProblem().empty()) {
        Say(command, prefs->SaveProblem());
        exitCode = kExitSaveFailed;
        return nullptr;
    }
    exitCode = kExitOk;
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<Saves>(new Saves(folder, command, std::move(lock), std::move(prefs)));
}

std::unique_ptr<Prefs> Saves::OpenForReading(const std::string& dataDirOption, const char* command,
                                             int& exitCode) {
    // The default folder is only looked at, never made, by a command that reads.
    const std::string folder = DataFolder::Locate(dataDirOption);
    std::string error;
    auto prefs = std::make_unique<Prefs>();
    if (!prefs->OpenReadOnly(folder, error)) {
        Say(command, error);
        exitCode = kExitSaveFailed;
        return nullptr;
    }
    exitCode = kExitOk;
    return prefs;
}

std::string Saves::Problem(const World& world) const {
    // The store's problem hides one with the purchases, so only one reason is told at a time.
    if (!prefs_->SaveProblem().empty()) return prefs_->SaveProblem();
    return PurchaseStore::Of(world).SaveProblem();
}

int Saves::Finish(const World& world) const {
    const std::string problem = Problem(world);
    if (problem.empty()) return kExitOk;
    Say(command_, problem + "; what this run changed is not kept");
    return kExitSaveFailed;
}
