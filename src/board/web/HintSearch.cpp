// The browser build's HintSearch: the page is built without threads, which
// the solver's workers are, so no hint is searched for there and the game
// hides its hint control (Available() is false). Every answer says why.
#include "board/HintSearch.h"

namespace {
HintSearch::Answer NoSearchHere() {
    HintSearch::Answer a;
    a.kind = HintSearch::Answer::Kind::Unavailable;
    a.reason = "this build searches for no hints";
    return a;
}
} // namespace

struct HintSearch::Impl {};

HintSearch::HintSearch(Request) : impl_(std::make_unique<Impl>()) {}
HintSearch::~HintSearch() = default;

std::optional<HintSearch::Answer> HintSearch::Poll() {
    return NoSearchHere();
}

HintSearch::Answer HintSearch::Wait() {
    return NoSearchHere();
}

HintSearch::Answer HintSearch::From(LevelRunner&, const Options&) {
    return NoSearchHere();
}

bool HintSearch::Available() {
    return false;
}
