#pragma once
// The game's few diagnostic lines go to stderr; tests may capture them.
#include <functional>
#include <string>

namespace Log {
void Info(const std::string& line);
void Warning(const std::string& line);
void Error(const std::string& line);
// Redirects every line (level, text) until reset with an empty function.
void SetSink(std::function<void(const char* level, const std::string& line)> sink);
void SetQuiet(bool quiet); // drop Info lines (command-line tools that print JSON)
} // namespace Log
