#pragma once
// Opens a web address with the desktop's URL opener (xdg-open by default).
// The opener is started directly with the address as its one argument,
// never through a shell, so nothing in an address is ever run as a command;
// only http and https addresses are passed on, so an address can never be
// read as one of the opener's options or open a local file or program.
#include <string>

namespace UrlOpener {
// Whether the opener was started (not whether a browser showed the page).
bool Open(const std::string& address);
bool IsOpenableAddress(const std::string& address);
// The program to start; tests point it at a recorder.
void SetProgram(const std::string& program);
const std::string& Program();
} // namespace UrlOpener
