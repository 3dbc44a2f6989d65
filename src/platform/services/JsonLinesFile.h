#pragma once
// A file that JSON values are appended to, one per line, each flushed before
// the call returns so that a killed game loses no line it reported. Opened
// on the first line; a file that cannot be opened is reported once and the
// lines are dropped (the event logs are fire-and-forget). The latest lines
// are also kept in memory, bounded, for tools and tests.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class JsonLinesFile {
  public:
    // `relativePath` is under the data folder, e.g. "events/app-events.jsonl".
    explicit JsonLinesFile(std::string relativePath);

    void Append(const nlohmann::ordered_json& line);
    const std::vector<nlohmann::ordered_json>& Kept() const { return kept_; }
    // For each kept line, its place among the lines of every such file of
    // the process: the order in which two logs were written.
    const std::vector<std::uint64_t>& KeptOrder() const { return order_; }
    // The file's full path, empty while no data folder is chosen.
    std::string Path() const;
    // Forgets the kept lines and the open file (the data folder may have changed).
    void Reset();

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    bool EnsureOpen();

    std::string relativePath_;
    std::string openPath_;
    std::unique_ptr<std::FILE, Closer> file_;
    bool reported_ = false;
    std::vector<nlohmann::ordered_json> kept_;
    std::vector<std::uint64_t> order_;
};

// The game time an event line carries: seconds to the millisecond (the
// frame clock's binary fractions say nothing more).
double EventSeconds();

// A float as the shortest decimal that reads back as the same float (9.5,
// not 9.5000000000000000), for values that were floats in the game.
double ShortestDouble(float value);
