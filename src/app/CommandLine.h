#pragma once
// The command line: `kerf [options]` opens the window, `kerf --headless ...`
// runs frames without one, and the sub-commands serve tools and checks.
// Exit codes: 0 run, 2 bad arguments, 3 bad content, 4 saves not kept, 5 data folder in use,
// 6 a solve that cannot trust its search.
#include <cstdio>
#include <string>
#include <vector>

using Args = std::vector<std::string>;

int RunCommandLine(const Args& args);
// The usage text, for `--help` and for bad arguments.
void PrintUsage(std::FILE* out);

// Reads `--name VALUE` style options; unknown ones are reported.
class ArgReader {
  public:
    explicit ArgReader(const Args& args, std::size_t first = 0) : args_(args), pos_(first) {}
    bool Done() const { return pos_ >= args_.size(); }
    const std::string& Peek() const { return args_[pos_]; }
    std::string Next() { return args_[pos_++]; }
    // The value after an option; false (and an error message) when missing.
    bool Value(const std::string& option, std::string& out);
    // A whole number from `lo` to `hi`; anything else (also a number too wide to read) is an error that
    // names the option and its range.
    bool IntValue(const std::string& option, long long& out, long long lo, long long hi);
    const std::string& Error() const { return error_; }
    void Fail(const std::string& message) { error_ = message; }

  private:
    const Args& args_;
    std::size_t pos_;
    std::string error_;
};

// The ranges the numbers of the command line are held to.
constexpr long long kMaxFrameCount =
    100'000'000; // frames run, waited for or shot: over 19 days at 60 a second
constexpr long long kMaxLevelNumber = 100'000;
constexpr long long kMaxSeed = 9'223'372'036'854'775'807; // any non-negative 64-bit number

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
constexpr int kExitBadContent = 3;
// The command's saves could not be kept (the store cannot be made or written where it was asked for).
constexpr int kExitSaveFailed = 4;
// Another process is writing the same data folder.
constexpr int kExitDataFolderBusy = 5;
// The solver met a board it could not keep or put back, so it has no answer to trust.
constexpr int kExitSearchFailed = 6;
