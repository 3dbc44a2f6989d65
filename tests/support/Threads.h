#pragma once
// A test that runs worlds on threads of their own says so first: the browser build's test
// programs run under node without threads, where they are skipped with the reason.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define SKIP_WITHOUT_THREADS() GTEST_SKIP() << "the browser build has no threads"
#else
#define SKIP_WITHOUT_THREADS() static_cast<void>(0)
#endif
