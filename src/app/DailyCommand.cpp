// `kerf daily [--date YYYY-MM-DD] [--content DIR]`: the level file of that
// day's daily level (today's by default), made here as the game makes it.
#include "app/Commands.h"
#include "app/DailyMaker.h"
#include "platform/content/ContentLocator.h"
#include "platform/core/Log.h"

#include <cstdio>

namespace {

constexpr const char* kDailyUsage = "usage: kerf daily [--date YYYY-MM-DD] [--content DIR]\n";

} // namespace

int RunDailyCommand(const Args& args) {
    // The date is set before any argument is read, so a run without --date makes today's level.
    DailyLevel::Date date = DailyLevel::Today();
    ArgReader r(args);
    while (!r.Done()) {
        const std::string a = r.Next();
        std::string text;
        // When the value is missing, r.Value fails and control falls through to the last branch,
        // which prints the reader's error in place of "unknown argument".
        if (a == "--date" && r.Value(a, text)) {
            const auto parsed = DailyLevel::ParseDate(text);
            if (!parsed) {
                std::fprintf(stderr,
                             "kerf daily: --date takes a day written YYYY-MM-DD from 2000 on, not \"%s\"\n%s",
                             text.c_str(), kDailyUsage);
                return kExitUsage;
            }
            date = *parsed;
        } else if (a == "--content" && r.Value(a, text)) {
            // This has to happen before MakeDailyLevel, whose engines are built without a content
            // root of their own.
            ContentLocator::Use(text);
        } else {
            std::fprintf(stderr, "kerf daily: %s\n%s",
                         r.Error().empty() ? ("unknown argument \"" + a + "\"").c_str() : r.Error().c_str(),
                         kDailyUsage);
            return kExitUsage;
        }
    }
    Log::SetQuiet(true);
    const DailyLevel::Made made = MakeDailyLevel(date);
    if (!made.level) {
        std::fprintf(stderr, "kerf daily: %s\n", made.failure.c_str());
        return kExitBadContent;
    }
    // DailyMakerProcess takes everything on stdout as the level file, so failures go to stderr and
    // fputs, unlike puts, adds no newline.
    std::fputs(made.level->ToFileText().c_str(), stdout);
    return kExitOk;
}
