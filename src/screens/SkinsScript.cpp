#include "screens/SkinsScript.h"

#include "platform/core/EnumNames.h"
#include "screens/ScriptExtensions.h"
#include "screens/UICanvas.h"
#include "skins/SkinManager.h"
#include "skins/StoreScreen.h"

#include <cstdio>

namespace {
// What "store tab N" and "store page N" take: the store clamps a tab and wraps a page itself, so any
// number of a few digits will do.
constexpr long long kLowestPage = -99;
constexpr long long kHighestPage = 999;
} // namespace

void SkinsScript::Register() {
    // What `kerf script` prints in every dump: the selected skins, and the
    // store's tab and page while it is open (null when it is not).
    ScriptExtensions::AddDumpField("skins", [](World& world) {
        return nlohmann::json{{"brick", SkinManager::ActiveBrickSkin(world)},
                              {"mesh", SkinManager::ActiveMeshSkin(world)},
                              {"saw", SkinManager::ActiveSawSkin(world)},
                              {"trail", SkinManager::ActiveTrailSkin(world)}};
    });
    // "store open|close|tab N|page N": what the home screen's store button,
    // the back button, the tabs and the dots do; tiles are tapped by path.
    ScriptExtensions::AddAction(
        "store",
        {.parse =
             [](const std::vector<std::string>& words, std::string& error) {
                 const bool one = words.size() == 1 && (words[0] == "open" || words[0] == "close");
                 long long n = 0;
                 const bool two = words.size() == 2 && (words[0] == "tab" || words[0] == "page") &&
                                  ScriptExtensions::ReadWholeNumber(words[1], kLowestPage, kHighestPage, n);
                 if (one || two) return true;
                 error = "store takes open, close, tab N or page N";
                 return false;
             },
         .run =
             [](World& world, const std::vector<std::string>& words) {
                 StoreScreen* store = StoreScreen::Instance(world);
                 if (words[0] == "open") {
                     if (UICanvas* canvas = UICanvas::Instance(world)) canvas->ShowStore();
                 } else if (!store) {
                     std::fprintf(stderr, "kerf script: store %s: there is no store\n", words[0].c_str());
                 } else if (words[0] == "close") {
                     store->HideStore();
                 } else {
                     long long n = 0;
                     ScriptExtensions::ReadWholeNumber(words[1], kLowestPage, kHighestPage, n);
                     if (words[0] == "tab")
                         store->SetTab(static_cast<int>(n));
                     else
                         store->SetPage(static_cast<int>(n), false);
                 }
             }});
    ScriptExtensions::AddDumpField("store", [](World& world) -> nlohmann::json {
        const StoreScreen* store = StoreScreen::Instance(world);
        if (!store || !store->IsOpen()) return nullptr;
        return {{"tab", EnumName(store->currentTab)}, {"page", store->currentPage}};
    });
}
