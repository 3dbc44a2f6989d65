#pragma once
// What the headless script runner (`kerf script`) can be taught by each
// subsystem without touching the runner: extra action verbs and extra
// fields of `dump`. A subsystem adds its own from its behaviour
// registration (Register...Behaviours), which every run calls first.
//
//   ScriptExtensions::AddAction("purchase", {
//       .parse = [](const std::vector<std::string>& words, std::string& error) {
//           if (words.size() == 1) return true;
//           error = "purchase takes one product id";
//           return false;
//       },
//       .run = [](World& world, const std::vector<std::string>& words) { ... }});
//   ScriptExtensions::AddDumpField("store", [](World& world) { return nlohmann::json{...}; });
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class World;

namespace ScriptExtensions {

struct Action {
    // Checks the words after the verb before the script runs; false with a
    // reason makes the line malformed (the run stops before it starts).
    std::function<bool(const std::vector<std::string>& words, std::string& error)> parse;
    // Performs the line once the runner reaches it. It may run frames
    // through the current engine; notes for the reader go to stderr.
    std::function<void(World& world, const std::vector<std::string>& words)> run;
};

// A later registration of the same verb or field replaces the earlier one.
void AddAction(const std::string& verb, Action action);
void AddDumpField(const std::string& name, std::function<nlohmann::json(World& world)> field);

const Action* FindAction(const std::string& verb);

// The numbers a line may carry, read the same way when it is checked and when it runs, so a line
// that passed the check cannot fail in its turn. A whole number in plain digits with an optional
// leading minus, within [lo, hi].
bool ReadWholeNumber(const std::string& word, long long lo, long long hi, long long& out);
// Seconds in plain decimal notation ("2.5", "0", "30"), within [0, max]: no exponent, sign, "inf"
// or "nan", so no value is too small or too large to stand for a time.
bool ReadSeconds(const std::string& word, double max, double& out);
// In the order they were first added.
const std::vector<std::pair<std::string, std::function<nlohmann::json(World& world)>>>& DumpFields();

} // namespace ScriptExtensions
