#pragma once
// A file that JSON values are appended to, one per line, each flushed before
// the call returns so that a killed game loses no line it reported. Opened
// in the data folder the line is appended for (none: the line is only kept),
// on the first line; a file that cannot be opened is reported once and the
// lines are dropped (the event logs are fire-and-forget). The latest lines
// are also kept in memory, bounded, for tools and tests.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>

class Time;
#include <string>
#include <vector>

class JsonLinesFile {
  public:
    // A file reaching this size is moved aside to "<name>.1" (replacing the
    // one before) and a fresh one is started, so the logs of a long run take
    // at most twice this much. A line is never split: a file ends below the
    // size, or holds one line larger than it.
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    // `relativePath` is under the data folder, e.g. "events/app-events.jsonl".
    explicit JsonLinesFile(std::string relativePath, std::uintmax_t maxFileBytes = kMaxFileBytes);

    // `folder` is the data folder of the world that reports the line; empty for one that keeps no files.
    void Append(const std::string& folder, const nlohmann::ordered_json& line);
    const std::vector<nlohmann::ordered_json>& Kept() const { return kept_; }
    // For each kept line, its place among the lines of every such file of
    // the process: the order in which two logs were written.
    const std::vector<std::uint64_t>& KeptOrder() const { return order_; }
    // The file's full path in `folder`, empty for no folder.
    std::string Path(const std::string& folder) const;
    // Forgets the kept lines and the open file (the data folder may have changed).
    void Reset();

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    bool EnsureOpen(const std::string& folder);
    // The open file moved aside to "<name>.1" and a fresh one opened.
    bool Rotate(const std::string& folder);

    std::string relativePath_;
    std::uintmax_t maxFileBytes_;
    std::uintmax_t fileBytes_ = 0; // in the open file
    bool full_ = false;            // at its size and not moved aside: lines are dropped
    std::string openPath_;
    std::unique_ptr<std::FILE, Closer> file_;
    bool reported_ = false;
    std::vector<nlohmann::ordered_json> kept_;
    std::vector<std::uint64_t> order_;
};

// The game time an event line carries: seconds to the millisecond (the
// frame clock's binary fractions say nothing more).
double EventSeconds(const Time& time);

// A float as the shortest decimal that reads back as the same float (9.5,
// not 9.5000000000000000), for values that were floats in the game.
double ShortestDouble(float value);
