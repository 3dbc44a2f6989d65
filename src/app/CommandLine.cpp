/*
 * Picks what the program does from its argument list and gives the commands a shared reader for
 * their options. Help and version are answered first, then content is checked for, and only after
 * that does a sub-command, a headless run or the window take over. One table holds both the
 * function and the usage text of each sub-command, so dispatch and help draw on the same entries.
 * The reader moves forward through the arguments and keeps the message of a failed read for its
 * caller to print.
 */
#include "app/CommandLine.h"

#include "platform/content/ContentLocator.h"
#include "platform/core/AppInfo.h"

#include "app/Commands.h"
#include "app/WindowProgram.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>

// Takes whatever comes next as the value, even a text that starts with a dash: `--content --json`
// reads "--json" as the folder. On failure `out` keeps what it had.
bool ArgReader::Value(const std::string& option, std::string& out) {
    if (Done()) {
        error_ = option + " needs a value";
        return false;
    }
    out = Next();
    return true;
}

// `out` is written only after every check has passed, so a default the caller put there survives a
// failure. Both bounds are allowed values.
bool ArgReader::IntValue(const std::string& option, long long& out, long long lo, long long hi) {
    std::string text;
    if (!Value(option, text)) return false;
    long long value = 0;
    // from_chars stops at the first character that does not belong to the number: "12x" gives 12
    // with `end` at the x, so comparing `end` with the end of the text refuses it. A leading space
    // or plus sign is refused too, a minus sign is read.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool number = ec != std::errc::invalid_argument && end == text.data() + text.size();
    // Digits too many for 64 bits still count as a number here, so the user hears about the range.
    // from_chars leaves `value` at 0 in that case, which may lie between `lo` and `hi`; that is
    // why the range check below must look at `ec` as well.
    if (!number) {
        error_ = option + " needs a whole number, not \"" + text + "\"";
        return false;
    }
    // A number too wide for 64 bits is as far out of range as one that fits.
    if (ec == std::errc::result_out_of_range || value < lo || value > hi) {
        error_ =
            option + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + text;
        return false;
    }
    out = value;
    return true;
}

namespace {

// `usage` is printed right after "  kerf ", so its first line starts with the command's name and
// any further lines carry their own indentation.
struct Command {
    int (*run)(const Args&);
    const char* usage;
};

// Built on the first call and kept until the program ends, so references and iterators into it
// stay good. The map sorts by name: help lists `hint` before `levels`, wherever the entry stands
// below.
const std::map<std::string, Command>& SubCommands() {
    static const std::map<std::string, Command> commands = {
        {"code",
         {RunCodeCommand,
          "code LEVEL [--content DIR]\n"
          "                                   the level's code: a short text that sim, solve and hint\n"
          "                                   accept in place of the level"}},
        {"daily",
         {RunDailyCommand,
          "daily [--date YYYY-MM-DD] [--content DIR]\n"
          "                                   the level file of that day's daily level (today's\n"
          "                                   by default), made and proved as the game makes it"}},
        {"levels",
         {RunLevelsCommand,
          "levels [--json] [--no-optimum] [--content DIR] [--scene NAME]\n"
          "                                   every mode's levels: goal, limit or seconds, fewest swipes"}},
        {"prefs",
         {RunPrefsCommand, "prefs [--data-dir DIR]\n"
                           "                                   the stored keys and values as JSON"}},
        {"script",
         {RunScriptCommand,
          "script FILE [--data-dir DIR] [--seed N] [--content DIR]\n"
          "                                   play a script of taps and swipes headless (FILE - = stdin);\n"
          "                                   lines: swipe U|R|D|L, tap PATH, wait SECONDS, frames N, dump,\n"
          "                                   ad reward|close|fail, purchase ID, purchase-cancel ID,\n"
          "                                   ad-network normal|unavailable|available|failing, "
          "event-log-delay SECONDS,\n"
          "                                   store open|close|tab N|page N"}},
        {"sim",
         {RunSimCommand,
          "sim LEVEL|CODE [--swipes SEQ] [--seed N] [--max-frames N] [--content DIR]\n"
          "  kerf sim --mode NAME --level N [--data-dir DIR] [--swipes SEQ] ...\n"
          "                                   play a level headless, print the board as JSON"}},
        {"hint",
         {RunHintCommand,
          "hint LEVEL [--swipes SEQ] [--max-moves N] [--workers N] [--content DIR]\n"
          "                                   the next swipe of a fewest-moves solution from the board the\n"
          "                                   swipes reach, and the moves left"}},
        {"solve",
         {RunSolveCommand,
          "solve LEVEL [--max-moves N] [--workers N] [--stats] [--graph [--max-states N]] [--content DIR]\n"
          "                                   the fewest swipes that complete a level"}},
    };
    return commands;
}

// Every command but `prefs` reads content. Without --content it is looked for
// beside the program; when it is nowhere, say where it was looked for.
bool ContentFoundFor(const Args& args) {
    if (!args.empty() && args[0] == "prefs") return true;
    // The option's presence is enough here, at any position; the folder it names is not looked at
    // in this check.
    for (const std::string& a : args)
        if (a == "--content") return true;
    if (!ContentLocator::Default().empty()) return true;
    const std::filesystem::path folder = AppInfo::ProgramFolder();
    // Without the program's folder there are no candidates to list, so the message gives that
    // reason instead.
    if (folder.empty()) {
        std::fprintf(stderr, "kerf: cannot find the game's content: the system does not say where this "
                             "program lives (is /proc mounted?)\n");
    } else {
        std::fprintf(
            stderr, "kerf: cannot find the game's content (a folder holding scenes/Main.json); looked in:\n");
        for (const std::filesystem::path& p : ContentLocator::Candidates(folder))
            std::fprintf(stderr, "  %s\n", p.lexically_normal().c_str());
    }
    std::fprintf(stderr, "Give the folder with --content DIR.\n");
    return false;
}

} // namespace

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Kerf, a swipe puzzle game.\n\n"
                 "usage:\n"
                 "  kerf [--data-dir DIR] [--level N] [--mode NAME] [--size WxH] [--fullscreen] [--seed N]\n"
                 "       [--swipes SEQ] [--tap X,Y@FRAME] [--screenshot FILE --at-frame N [--supersize K]]\n"
                 "                                   play in a window (random numbers from the clock\n"
                 "                                   unless --seed N, or scripted, gives them)\n"
                 "  kerf --headless --scene NAME --frames N [--data-dir DIR] [--seed N] [--content DIR]\n"
                 "                                   load a scene, run N frames without a window\n");
    // The sub-commands come from the table, so a new entry shows up in the help without a change
    // here.
    for (const auto& [name, cmd] : SubCommands())
        std::fprintf(out, "  kerf %s\n", cmd.usage);
    std::fprintf(out,
                 "  kerf --version                   the version\n"
                 "  kerf --help                      this text\n"
                 "\nSaves live in $XDG_DATA_HOME/kerf (or ~/.local/share/kerf) unless --data-dir is given.\n"
                 "Content is found beside the program (content/, ../share/kerf/, ../content/) unless "
                 "--content is given.\n");
}

int RunCommandLine(const Args& args) {
    // Help and version count only as the first argument. They stand before the content check so
    // that both still answer when no content can be found.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(stdout);
        return kExitOk;
    }
    if (!args.empty() && args[0] == "--version") {
        std::printf("kerf %s\n", AppInfo::Version());
        return kExitOk;
    }
    if (!ContentFoundFor(args)) return kExitBadContent;
    if (!args.empty()) {
        auto it = SubCommands().find(args[0]);
        // The command gets the arguments without its own name, since its reader starts at index 0.
        // The reader holds only a reference to the list; this temporary copy lasts until `run` has
        // returned.
        if (it != SubCommands().end()) return it->second.run(Args(args.begin() + 1, args.end()));
        // `--headless` may stand anywhere, and the full list is passed on with it. A sub-command's
        // name in first place wins over it: `kerf sim --headless` goes to `sim`.
        for (const auto& a : args)
            if (a == "--headless") return RunHeadlessCommand(args);
    }
    // Reached with no arguments, with window options, and also with a first word that names no
    // sub-command, so unknown words are left to the window program.
    return StartWindowProgram(args);
}
