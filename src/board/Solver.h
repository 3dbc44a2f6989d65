#pragma once
// Finds the fewest counted swipes that complete a level, by breadth-first
// search over board states played by the real game: every candidate swipe
// is resolved by the level's own scene, behaviours and physics steps.
//
// The search runs on a few worker threads, one per CPU this process may run
// on, each with a world of its own into which it loads the same level. A
// board state is kept as a BoardSnapshot's bytes: to expand a state, a
// worker puts its board back from the bytes, plays one swipe and answers
// with the board's key, the outcome and the new board's bytes. The calling
// thread keeps the level untouched and coordinates; a board the snapshot
// cannot take or put back stops the search with the reason in
// Result::failure rather than risk a wrong answer.
//
// Moves are counted as the game counts them, so a swipe that only sets off
// a button without moving a brick costs nothing; the search takes cheaper
// states first (0-1 breadth first). Equal paths are told apart by length,
// then U < R < D < L, so the answer is the same on every run.
#include <functional>
#include <string>
#include <vector>

class LevelRunner;

class Solver {
  public:
    struct Options {
        int maxMoves = 30;
        // Worker threads playing swipes at the same time; 0 means one per CPU
        // this process may run on (its affinity mask, as taskset or a container sets it).
        int workers = 0;
        // A swipe whose board does not come to rest by then is a dead end.
        int maxFramesPerMove = 6000;
        // Explore instead of solve: play on past the first solution until no
        // board within maxMoves (or maxStates boards) is left, and keep every
        // board and swipe in Result::graph.
        bool explore = false;
        int maxStates = 0; // explore only: boards expanded at most; 0 = no bound
        // Told each time the search moves on to states one move dearer.
        std::function<void(int moves, int states, int swipesPlayed)> onLayer;
    };

    // The boards an exploration reached and the swipes between them. Every
    // won board is one board, as is every failed one; a swipe that moves
    // nothing leads back to its own board.
    struct Graph {
        enum class Kind { Playing, Won, Failed };
        struct Board {
            std::string key; // BoardState::Key of a playing board
            Kind kind = Kind::Playing;
            int cost = 0; // fewest counted swipes that reach it
            bool expanded = false;
        };
        struct Swipe {
            int from = 0;
            char direction = 'U';
            int to = 0;
            bool counted = false;
        };
        std::vector<Board> boards; // the start board first
        std::vector<Swipe> swipes;
        bool whole = true; // false: maxStates left boards within maxMoves unexpanded
    };

    struct Result {
        bool solvable = false;
        int moves = 0;
        std::string swipes;
        // What the search cost.
        int states = 0; // distinct boards reached
        int swipesPlayed = 0;
        int workers = 0; // worker threads
        Graph graph;     // explore only
        // Why the search could not be finished soundly (a board that could
        // not be kept or put back, a worker that could not load the level); the
        // rest of the result is then not an answer. Empty when it ran clean.
        std::string failure;
    };

    // `run` holds a level that has started and accepts swipes, loaded from
    // a level file or a scene its engine's content can build again; the
    // calling thread keeps it untouched and only coordinates. Every worker
    // thread has ended when this returns.
    static Result Solve(LevelRunner& run, const Options& options);

    // The CPUs this process may run on, at least 1.
    static int UsableCpus();
};
