#include "platform/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The holder writes its process id into the file, so that the one kept out can say who holds it.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
        pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

void WriteHolder(int fd) {
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()))
        return;
    // The id is only for the message of whoever is kept out; the lock holds without it.
}

int LockFlags(DataFolderLock::Wait wait) {
    return LOCK_EX | (wait == DataFolderLock::Wait::No ? LOCK_NB : 0);
}

int Lock(int fd, DataFolderLock::Wait wait) {
    int rc;
    while ((rc = flock(fd, LockFlags(wait))) != 0 && errno == EINTR) {
    }
    return rc;
}

std::string HolderNamedIn(const std::string& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    const std::string holder = HolderOf(fd);
    close(fd);
    return holder;
}

std::string InUse(const std::string& dataDir, const std::string& holder) {
    return "the data folder " + dataDir + " is in use by another Kerf" +
           (holder.empty() ? std::string() : " (process " + holder + ")");
}

bool SameFile(int fd, const std::string& path) {
    struct stat held {};
    struct stat there {};
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
           held.st_ino == there.st_ino;
}

// The lock file as it is at its path once locked: one removed or replaced between the open and the lock
// (by a game quitting, or by hand) would be a lock that nobody else looks at, so the one there now is
// taken instead. Never opened through a link, which would let the game truncate a file elsewhere.
int LockTheFileAtThePath(const std::string& file, DataFolderLock::Wait wait, std::string& error, bool& busy) {
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = errno == ELOOP ? "the lock file " + file + " is a symbolic link; remove it"
                                   : "cannot make the lock file " + file + ": " + std::strerror(errno);
            return -1;
        }
        if (Lock(fd, wait) != 0) {
            busy = errno == EWOULDBLOCK;
            error = "cannot lock " + file + ": " + std::strerror(errno);
            close(fd);
            return -1;
        }
        if (SameFile(fd, file)) return fd;
        close(fd);
    }
    error = "cannot lock " + file + ": it is replaced as soon as it is made";
    return -1;
}
} // namespace

// Two locks. The folder's own is the one that keeps a second game out: it holds however the files in the
// folder are removed or replaced while the game runs. The lock file's is the one earlier versions of the
// game take, and the file names the holder for the message of whoever is kept out.
std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& dataDir, Wait wait,
                                                        std::string& error) {
    const std::string file = (std::filesystem::path(dataDir) / kFileName).string();
    const int folder = open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        error = "cannot make the lock file " + file + ": " + std::strerror(errno);
        return nullptr;
    }
    if (Lock(folder, wait) != 0) {
        const int reason = errno;
        close(folder);
        error = reason == EWOULDBLOCK ? InUse(dataDir, HolderNamedIn(file))
                                      : "cannot lock " + dataDir + ": " + std::strerror(reason);
        return nullptr;
    }
    bool busy = false;
    const int fd = LockTheFileAtThePath(file, wait, error, busy);
    if (fd < 0) {
        // Held by a game of an earlier version, which locks only the file.
        if (busy) error = InUse(dataDir, HolderNamedIn(file));
        close(folder);
        return nullptr;
    }
    WriteHolder(fd);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(folder, fd));
}

DataFolderLock::~DataFolderLock() {
    // Closing the last descriptors releases the locks.
    close(fd_);
    close(folderFd_);
}
