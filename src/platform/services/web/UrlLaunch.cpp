#include "platform/services/UrlLaunch.h"

#include <emscripten.h>

// clang-format off
// A new tab, with no way back to this page's window. With noopener the browser answers null even when
// it opened the tab, so only a refusal it throws (a sandboxed page) or no window at all (node) fails.
EM_JS(int, kerf_open_tab, (const char* address), {
    try {
        if (typeof window === 'undefined') return 0;
        window.open(UTF8ToString(address), '_blank', 'noopener');
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace UrlLaunch {

bool Start(const std::string&, const std::string& address) {
    return kerf_open_tab(address.c_str()) != 0;
}

} // namespace UrlLaunch
