#pragma once
// The rules that turn a level's proved optimum into its mode's numbers.
class LevelLimits {
  public:
    // Turn limit of a turn-limited level: the optimum and some room for
    // a mistake, growing with the length of the solution.
    static int TurnLimit(int optimum) { return optimum + 1 + optimum / 5; }
    // Seconds of a timed level: time to find the way as well as to swipe it.
    static int Seconds(int optimum) { return 5 + 2 * optimum; }
};
