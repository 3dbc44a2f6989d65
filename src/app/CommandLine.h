#pragma once
// The command line: `kerf [options]` opens the window, `kerf --headless ...`
// runs frames without one, and the sub-commands serve tools and checks.
// Exit codes: 0 run, 2 bad arguments, 3 bad content.
#include <string>
#include <vector>

using Args = std::vector<std::string>;

int RunCommandLine(const Args& args);

// Reads `--name VALUE` style options; unknown ones are reported.
class ArgReader {
public:
    explicit ArgReader(const Args& args, std::size_t first = 0) : args_(args), pos_(first) {}
    bool Done() const { return pos_ >= args_.size(); }
    const std::string& Peek() const { return args_[pos_]; }
    std::string Next() { return args_[pos_++]; }
    // The value after an option; false (and an error message) when missing.
    bool Value(const std::string& option, std::string& out);
    bool IntValue(const std::string& option, long long& out);
    const std::string& Error() const { return error_; }
    void Fail(const std::string& message) { error_ = message; }

private:
    const Args& args_;
    std::size_t pos_;
    std::string error_;
};

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
constexpr int kExitBadContent = 3;
