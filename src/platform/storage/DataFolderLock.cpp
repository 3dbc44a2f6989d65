#include "platform/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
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
} // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& dataDir, Wait wait,
                                                        std::string& error) {
    const std::string file = (std::filesystem::path(dataDir) / kFileName).string();
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + file + ": " + std::strerror(errno);
        return nullptr;
    }
    int rc;
    while ((rc = flock(fd, LockFlags(wait))) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int reason = errno;
        const std::string holder = HolderOf(fd);
        close(fd);
        if (reason == EWOULDBLOCK)
            error = "the data folder " + dataDir + " is in use by another Kerf" +
                    (holder.empty() ? std::string() : " (process " + holder + ")");
        else
            error = "cannot lock " + file + ": " + std::strerror(reason);
        return nullptr;
    }
    WriteHolder(fd);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    close(fd_); // closing the last descriptor releases the lock
}
