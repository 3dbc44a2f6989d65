#pragma once
// Benchmarks run from build/bench/, where the content folder is not found
// from the program's own place; they read the source tree's.
#include "platform/content/ContentLocator.h"

inline const bool kBenchReadsSourceContent = (ContentLocator::Use(KERF_CONTENT_DIR), true);
