#pragma once
// The daily level made in this process: the generator's rules draw and
// judge it, and the game's own solver, playing the real board in worlds of
// its own, proves it. `kerf daily` prints what this makes; the benchmark
// times it.
#include "levelgen/DailyLevel.h"

// Every solver worker on one thread when `workers` is 1, as the daily runs on one core.
DailyLevel::Made MakeDailyLevel(DailyLevel::Date date, int workers = 1);
