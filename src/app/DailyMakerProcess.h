#pragma once
// Makes the day's daily level in the background, in a `kerf daily` process
// of its own: the generator and the solver's worlds share nothing with the
// game being played (no device settings, no store, no engine), the button
// never waits for them, and what the game plays is byte for byte what
// `kerf daily` prints for that date. A thread only waits for the process
// and reads its answer.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <sys/types.h>

class DailyMakerProcess {
  public:
    // At most this much of the answer is read: a level file is about a kilobyte.
    static constexpr std::size_t kMaxAnswer = 64 * 1024;

    DailyMakerProcess(const std::string& date, const std::filesystem::path& contentRoot);
    // A maker still running is stopped.
    ~DailyMakerProcess();
    DailyMakerProcess(const DailyMakerProcess&) = delete;
    DailyMakerProcess& operator=(const DailyMakerProcess&) = delete;

    // Nothing while it runs; then the level file's text, or nothing inside
    // when it could not be made.
    std::optional<std::optional<std::string>> Poll();

    // `kerf` beside the window program (a build tree or a copied folder), or in the prefix's bin/.
    static std::filesystem::path FindKerf();

  private:
    void Run(std::filesystem::path program, std::string date, std::filesystem::path contentRoot);

    std::mutex mutex_;
    pid_t child_ = -1;
    bool stopping_ = false;
    std::optional<std::optional<std::string>> answer_;
    std::thread thread_;
};
