#pragma once
// How an address checked by UrlOpener reaches a browser: on the desktop the opener program is started
// with the address as its one argument; in the browser build (web/UrlLaunch.cpp) the page opens it in
// a new tab and `program` is not used.
#include <string>

namespace UrlLaunch {
// Whether the opener was started (or the tab asked for).
bool Start(const std::string& program, const std::string& address);
} // namespace UrlLaunch
