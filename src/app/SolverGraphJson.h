#pragma once
// The boards an exploration reached, as `kerf solve --graph` prints them and
// the level tools read them: every board as its bricks on the board (x, y,
// group) and joins, every swipe as [from, direction, to, counted].
#include "board/Solver.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json SolverGraphJson(const Solver::Graph& graph);
