/*
 * Converts a solver's graph to JSON, with one list of boards and one of swipes, both in the
 * graph's order; ordered_json also keeps keys in the order they are added. Only boards still in
 * play carry bricks and connections, which are rebuilt from the board's key. Won and failed boards
 * give just their kind, cost and expanded flag.
 */
#include "app/SolverGraphJson.h"

#include "board/BoardState.h"

namespace {

nlohmann::ordered_json CellJson(Vec2i c) {
    return nlohmann::ordered_json::array({c.x, c.y});
}

} // namespace

nlohmann::ordered_json SolverGraphJson(const Solver::Graph& graph) {
    using ordered = nlohmann::ordered_json;
    ordered out;
    out["whole"] = graph.whole;
    ordered boards = ordered::array();
    for (const Solver::Graph::Board& b : graph.boards) {
        using Kind = Solver::Graph::Kind;
        ordered entry{{"kind", b.kind == Kind::Won      ? "won"
                               : b.kind == Kind::Failed ? "failed"
                                                        : "playing"},
                      {"cost", b.cost},
                      {"expanded", b.expanded}};
        if (b.kind == Kind::Playing) {
            const BoardState s = BoardState::FromKey(b.key);
            ordered bricks = ordered::array(), joins = ordered::array();
            for (const auto& brick : s.bricks)
                bricks.push_back(ordered::array({brick.cell.x, brick.cell.y, brick.group}));
            for (const auto& [a, c] : s.connections)
                joins.push_back(ordered::array({CellJson(a), CellJson(c)}));
            entry["bricks"] = std::move(bricks);
            entry["connections"] = std::move(joins);
        }
        boards.push_back(std::move(entry));
    }
    out["boards"] = std::move(boards);
    ordered swipes = ordered::array();
    // The direction is wrapped in a string because the library would store a bare char as a
    // number. A counted swipe 'U' from 0 to 3 becomes [0,"U",3,1].
    for (const Solver::Graph::Swipe& s : graph.swipes)
        swipes.push_back(ordered::array({s.from, std::string(1, s.direction), s.to, s.counted ? 1 : 0}));
    out["swipes"] = std::move(swipes);
    return out;
}
