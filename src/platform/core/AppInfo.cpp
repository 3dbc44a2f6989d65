#include "platform/core/AppInfo.h"

namespace {
std::string& Path() {
    static std::string path;
    return path;
}
} // namespace

const std::string& AppInfo::DataPath() {
    return Path();
}
void AppInfo::SetDataPath(const std::string& path) {
    Path() = path;
}
const char* AppInfo::Version() {
    return KERF_VERSION;
}

std::filesystem::path AppInfo::ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return self.parent_path();
}
