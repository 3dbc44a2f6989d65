/*
 * Passes each line to the installed sink, or to stderr when the sink is empty; quiet mode is
 * tested in Info alone, so warnings and errors still come through. Sink and flag are program-wide.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace {
std::function<void(const char*, const std::string&)> gSink;
bool gQuiet = false;

void Write(const char* level, const std::string& line) {
    if (gSink) {
        gSink(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", level, line.c_str());
}
} // namespace

namespace Log {
void Info(const std::string& line) {
    if (!gQuiet) Write("info", line);
}
void Warning(const std::string& line) {
    Write("warning", line);
}
void Error(const std::string& line) {
    Write("error", line);
}
void SetSink(std::function<void(const char*, const std::string&)> sink) {
    gSink = std::move(sink);
}
void SetQuiet(bool quiet) {
    gQuiet = quiet;
}
} // namespace Log
