#include "app/Commands.h"

#include <cstdio>

// Replaced by the window backend once it lands.
int RunWindowCommand(const Args&) {
    std::fprintf(stderr, "kerf: this build has no window yet; run headless: kerf --headless --scene NAME --frames N\n");
    return 1;
}
