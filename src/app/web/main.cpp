#include "app/web/WebGame.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// clang-format off
EM_JS(void, kerf_page_cannot_play, (const char* why), {
    if (Module.onCannotPlay) Module.onCannotPlay(UTF8ToString(why));
});
// clang-format on

namespace {
void RunFrame(void* game) {
    static_cast<WebGame*>(game)->Frame();
}

// Frames to run with a fixed step (`--frames N`, from the page's address: ?frames=N), or -1.
long long FramesAsked(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) {
            char* end = nullptr;
            const long long n = std::strtoll(argv[i + 1], &end, 10);
            if (end && *end == '\0' && n >= 0) return n;
        }
    return -1;
}
} // namespace

// The page's tests look the game up through the pointer the page is given (Module.kerfGame); the
// text is the caller's to free.
extern "C" EMSCRIPTEN_KEEPALIVE char* kerf_describe(WebGame* game) {
    return strdup(game->Describe().c_str());
}

// The page has mounted the data folder (tools/web/page/kerf-page.js) before this runs; the game then
// lives for as long as the page does, one call a browser frame.
int main(int argc, char** argv) {
    std::string error;
    std::unique_ptr<WebGame> game = WebGame::Start("/kerf", FramesAsked(argc, argv), error);
    if (!game) {
        std::fprintf(stderr, "kerf: %s\n", error.c_str());
        kerf_page_cannot_play(error.c_str());
        return 1;
    }
    WebGame* running = game.release(); // the page's for as long as it is open
    EM_ASM({ Module.kerfGame = $0; }, running);
    emscripten_set_main_loop_arg(RunFrame, running, 0, 0);
    return 0;
}
