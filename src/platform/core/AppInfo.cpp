/*
 * Finds the running program's path and folder through Linux process information, returning an
 * empty path when neither source gives a usable one.
 */
#include "platform/core/AppInfo.h"

#include <sys/auxv.h>

const char* AppInfo::Version() {
    return KERF_VERSION;
}

std::filesystem::path AppInfo::ProgramPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self;
    const char* loaded = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    // getauxval returns 0 for a missing entry, which becomes a null pointer here.
    if (!loaded || !*loaded) return {};
    const std::filesystem::path resolved = std::filesystem::canonical(loaded, ec);
    if (ec || !std::filesystem::is_regular_file(resolved, ec)) return {};
    return resolved;
}

std::filesystem::path AppInfo::ProgramFolder() {
    const std::filesystem::path self = ProgramPath();
    return self.empty() ? self : self.parent_path();
}
