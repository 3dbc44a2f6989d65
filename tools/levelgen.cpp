// levelgen: makes and looks after the shipped level packs.
//
//   levelgen show FILE... [--prove]        draw levels and measure them
//   levelgen generate [PARAMS] --out DIR   draw candidates, keep the ones the solver proves
//   levelgen pack RECIPE [--content DIR]   build a whole pack from its recipe
//   levelgen sync [--content DIR]          rewrite the level lists of scenes/Main.json from the packs
//
// Candidates are judged first by a quick model of the rules and then proved
// by the game's own solver, which alone decides what is kept.
#include "tools/levelgen/LevelCommands.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(LevelCommands::Usage().c_str(), args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    return LevelCommands::Run(command, args);
}
