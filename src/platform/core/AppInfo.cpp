#include "platform/core/AppInfo.h"

namespace {
std::string& Path() {
    static std::string path;
    return path;
}
} // namespace

const std::string& AppInfo::DataPath() { return Path(); }
void AppInfo::SetDataPath(const std::string& path) { Path() = path; }
const char* AppInfo::Version() { return KERF_VERSION; }
