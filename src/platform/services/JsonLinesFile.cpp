#include "platform/services/JsonLinesFile.h"

#include "platform/core/FloatText.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFolderFile.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

JsonLinesFile::JsonLinesFile(std::string relativePath, std::uintmax_t maxFileBytes)
    : relativePath_(std::move(relativePath)), maxFileBytes_(maxFileBytes) {}

std::string JsonLinesFile::Path(const std::string& folder) const {
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / relativePath_).string();
}

void JsonLinesFile::Reset() {
    kept_.clear();
    order_.clear();
    file_.reset();
    openPath_.clear();
    reported_ = false;
    full_ = false;
}

bool JsonLinesFile::EnsureOpen(const std::string& folder) {
    const std::string path = Path(folder);
    if (path.empty()) return false;
    if (file_ && path == openPath_) return true;
    file_.reset();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Never appended through a link: a log that is one is not written at all.
    const int fd = DataFolderFile::OpenForAppend(path);
    file_.reset(fd >= 0 ? fdopen(fd, "ab") : nullptr);
    if (fd >= 0 && !file_) close(fd);
    openPath_ = path;
    struct stat st {};
    fileBytes_ = file_ && fstat(fileno(file_.get()), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
    if (!file_ && !reported_) {
        Log::Warning("event log: cannot open " + path + "; its events are not kept");
        reported_ = true;
    }
    return static_cast<bool>(file_);
}

void JsonLinesFile::Append(const std::string& folder, const nlohmann::ordered_json& line) {
    // Bounded so that a long unattended run cannot grow without end.
    constexpr std::size_t kMaxKept = 4096;
    // One count for the process orders the two logs of a world as well as one per world would, and
    // worlds on other threads may log at the same time.
    static std::atomic<std::uint64_t> written{0};
    if (kept_.size() >= kMaxKept) {
        kept_.erase(kept_.begin());
        order_.erase(order_.begin());
    }
    kept_.push_back(line);
    order_.push_back(++written);
    if (full_ || !EnsureOpen(folder)) return;
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (fileBytes_ > 0 && fileBytes_ + text.size() > maxFileBytes_ && !Rotate(folder)) return;
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fflush(file_.get());
    fileBytes_ += text.size();
}

bool JsonLinesFile::Rotate(const std::string& folder) {
    file_.reset();
    std::error_code ec;
    std::filesystem::rename(openPath_, openPath_ + ".1", ec);
    if (ec) {
        // Kept at its size rather than grown: the lines after it are dropped, as for a log that
        // cannot be opened.
        Log::Warning("event log: cannot move " + openPath_ + " aside (" + ec.message() +
                     "); its further events are not kept");
        full_ = true;
        return false;
    }
    openPath_.clear();
    return EnsureOpen(folder);
}

double ShortestDouble(float value) {
    return std::strtod(FloatText::Shortest(value).c_str(), nullptr);
}

double EventSeconds(const Time& time) {
    return std::round(time.gameTime * 1000.0) / 1000.0;
}
