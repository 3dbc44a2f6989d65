/*
 * Keeps the screen table and a name list derived from it, indexed by state number. Every accepted
 * Add rebuilds the names, so the two agree. Pointers from Find and spans from Names are best taken
 * after registration, since a later Add can move the storage.
 */
#include "screens/ScreenRegistry.h"

#include <algorithm>

namespace {
struct Table {
    std::vector<ScreenRegistry::Screen> screens;
    std::vector<const char*> names; // by number from kFirst: LastState's "LastState" first
};

// A function-local static is built on first use, so registration does not depend on static
// initialisation order.
Table& TheTable() {
    static Table table{{}, {"LastState"}};
    return table;
}

void RebuildNames(Table& t) {
    int last = ScreenRegistry::kFirst;
    for (const ScreenRegistry::Screen& s : t.screens)
        last = std::max(last, static_cast<int>(s.state));
    // Slots run from kFirst to the highest state: a highest state five above it gives six slots,
    // and numbers without a screen stay "".
    t.names.assign(static_cast<std::size_t>(last - ScreenRegistry::kFirst + 1), "");
    t.names[0] = "LastState";
    for (const ScreenRegistry::Screen& s : t.screens)
        t.names[static_cast<std::size_t>(static_cast<int>(s.state) - ScreenRegistry::kFirst)] = s.name;
}
} // namespace

// The name is kept as a pointer, so it must outlive the table, as a string literal does.
void ScreenRegistry::Add(UICanvas::UIState state, const char* name, EntryAction enter) {
    if (static_cast<int>(state) <= kFirst) return; // LastState is the way back, not a screen
    Table& t = TheTable();
    auto it =
        std::find_if(t.screens.begin(), t.screens.end(), [&](const Screen& s) { return s.state == state; });
    if (it != t.screens.end())
        *it = {state, name, enter};
    else
        t.screens.push_back({state, name, enter});
    RebuildNames(t);
}

const ScreenRegistry::Screen* ScreenRegistry::Find(UICanvas::UIState state) {
    for (const Screen& s : TheTable().screens)
        if (s.state == state) return &s;
    return nullptr;
}

const std::vector<ScreenRegistry::Screen>& ScreenRegistry::All() {
    return TheTable().screens;
}

std::span<const char* const> ScreenRegistry::Names() {
    return TheTable().names;
}
