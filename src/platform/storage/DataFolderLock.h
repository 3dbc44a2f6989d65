#pragma once
// One game process writes a data folder at a time. Values such as the crystals and the star list are read,
// changed and written back, so two writers would each overwrite the other's progress; the lock keeps the
// second one out instead. It is an advisory lock on the data folder itself and on `<data folder>/kerf.lock`
// (which names the holder's process), held while this object lives and released by the system when the
// process ends in any way, a kill included, so a crashed game never leaves the folder locked.
#include <memory>
#include <string>

class DataFolderLock {
  public:
    enum class Wait { No, UntilFree };

    // The lock on `dataDir`, or null with the reason in `error`: held by another process (named by its
    // process id when it wrote one) or the lock file cannot be made.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& dataDir, Wait wait, std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "kerf.lock";

  private:
    DataFolderLock(int folderFd, int fd) : folderFd_(folderFd), fd_(fd) {}
    int folderFd_;
    int fd_;
};
