/*
 * Reads, replaces and sets aside whole files through POSIX calls, turning errno into a message for
 * the caller. New content goes to a temporary in the target's own folder, because a rename is
 * atomic only within one file system. Steps run in a fixed order: write, sync, close, rename, then
 * sync the folder.
 */
#include "platform/storage/DataFolderFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {
// Closes on every path out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        // A failed open or an earlier Close leaves -1 here, so a number the system may have given
        // out again is not closed twice.
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // The close of a written file can report the write's failure (on some file systems only then).
    int Close() { return ::close(std::exchange(fd_, -1)); }

  private:
    int fd_;
};

// errno must still be that of the failed call, so the message is built before any unlink.
std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    // A bare file name has no parent path; its folder is the working directory.
    return folder.empty() ? std::string(".") : folder.string();
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part: if 4 of 10 bytes go out, the next call starts at offset 4
        // with 6 left. Empty text skips the loop and succeeds.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// O_EXCL with O_NOFOLLOW: a file or link already at the temporary's name (left by a kill, or put there)
// is never written through; it is removed (a link goes, not its target) and the file made anew.
int CreateTemporary(const std::string& temp) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), kFlags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, 0644);
    return fd;
}

bool SyncFolder(const std::string& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

} // namespace

// Text counts only with Found::Read: a read error midway leaves the part read so far in it.
// Missing leaves `error` untouched.
DataFolderFile::Found DataFolderFile::Read(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the regular-file test
    // below then turns it down.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) return Found::Missing;
        error = Reason("cannot open", path);
        return Found::Unreadable;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file tested is the one read even if the
    // path changes meanwhile.
    if (::fstat(fd.get(), &info) != 0) {
        error = Reason("cannot look at", path);
        return Found::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        error =
            path + " is not a file" + (S_ISDIR(info.st_mode) ? std::string(" but a folder") : std::string());
        return Found::NotAFile;
    }
    char buffer[4096];
    for (ssize_t n;;) {
        n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason("cannot read", path);
            return Found::Unreadable;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return Found::Read;
}

bool DataFolderFile::Replace(const std::string& path, const std::string& text, std::string& error) {
    const std::string temp = path + ".tmp";
    Descriptor fd(CreateTemporary(temp));
    if (fd.get() < 0) {
        error = Reason("cannot make", temp);
        return false;
    }
    const bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    // The close is checked before the rename, so a write error reported only then still leaves the
    // old file in place.
    if (!written || fd.Close() != 0) {
        error = Reason("cannot write", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason("cannot replace", path);
        ::unlink(temp.c_str());
        return false;
    }
    if (!SyncFolder(FolderOf(path))) {
        error = Reason("cannot sync the folder of", path);
        return false;
    }
    return true;
}

std::string DataFolderFile::CorruptName(const std::string& name) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return name + ".corrupt-" + text;
}

std::string DataFolderFile::KeepAside(const std::string& path, std::string& error) {
    const std::string base = CorruptName(path);
    std::string kept = base;
    struct stat info {};
    // lstat also sees a dangling link as a taken name. With `base` and `base-2` taken, the result
    // is `base-3`.
    for (int n = 2; ::lstat(kept.c_str(), &info) == 0; ++n)
        kept = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), kept.c_str()) != 0) {
        error = Reason("cannot move aside", path);
        return {};
    }
    // The file has already moved, so a failed sync does not change the returned name.
    SyncFolder(FolderOf(path));
    return kept;
}

int DataFolderFile::OpenForAppend(const std::string& path) {
    // O_APPEND moves each write to the file's current end. The caller owns the descriptor and must
    // close it.
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}
