/*
 * Adds a dump field that reads the solution watch afresh at each call.
 */
#include "screens/WatchScript.h"

#include "screens/ScriptExtensions.h"
#include "screens/SolutionWatch.h"

namespace {

nlohmann::json WatchField(World& world) {
    const SolutionWatch* watch = SolutionWatch::Find(world);
    // Both cases give JSON null, so a dump does not distinguish an absent watch from an idle one.
    if (!watch || !watch->Playing()) return nullptr;
    nlohmann::ordered_json out;
    out["playing"] = watch->PlayingKind() == SolutionWatch::Kind::Own ? "own" : "best";
    out["swipes"] = watch->Swipes();
    out["played"] = watch->SwipesPlayed();
    return out;
}

} // namespace

void WatchScript::Register() {
    ScriptExtensions::AddDumpField("watch", WatchField);
}
