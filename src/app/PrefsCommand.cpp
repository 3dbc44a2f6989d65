// `kerf prefs [--data-dir DIR]`: every stored key and its value as one JSON
// object, ordered by key, so that a save can be read without the game.
#include "app/Commands.h"
#include "app/Saves.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"

#include <nlohmann/json.hpp>

#include <cstdio>

int RunPrefsCommand(const Args& args) {
    ArgReader r(args);
    std::string dataDir;
    bool ok = true;
    while (ok && !r.Done()) {
        const std::string a = r.Next();
        if (a == "--data-dir")
            ok = r.Value(a, dataDir);
        else
            r.Fail("unknown argument \"" + a + "\""), ok = false;
    }
    if (!ok) {
        std::fprintf(stderr, "kerf: %s\nusage: kerf prefs [--data-dir DIR]\n", r.Error().c_str());
        return kExitUsage;
    }
    Log::SetQuiet(true);
    // Only read: nothing is made, changed or repaired, and a game may be playing on the same folder.
    int code = kExitOk;
    const std::unique_ptr<Prefs> prefs = Saves::OpenForReading(dataDir, "kerf prefs", code);
    if (!prefs) return code;
    // Built as text: the values are JSON already, and a JSON object would
    // sort keys its own way rather than keep the store's order.
    std::string out = "{";
    bool first = true;
    for (const Prefs::Entry& e : prefs->Dump()) {
        out += first ? "\n  " : ",\n  ";
        out += nlohmann::json(e.key).dump() + ": " + e.json;
        first = false;
    }
    out += first ? "}\n" : "\n}\n";
    std::fputs(out.c_str(), stdout);
    return kExitOk;
}
