// Every button and slider that content builds can be pressed: a tap finds
// a graphic of its own that takes presses (one that is drawn, and not left
// out of the hit test), so no control is only a picture of one.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
}

class ContentControls {
  public:
    explicit ContentControls(const fs::path& content) {
        for (const auto& entry : fs::recursive_directory_iterator(content / "templates"))
            if (entry.path().extension() == ".json") templates_[entry.path().stem().string()] = entry.path();
    }

    // Each control of the file that no press can reach, as "file: name".
    std::vector<std::string> Unpressable(const fs::path& file, const std::string& where) {
        std::vector<std::string> out;
        Walk(ReadJson(file), where, out);
        return out;
    }

  private:
    static const nlohmann::json* Behaviours(const nlohmann::json& object) {
        const auto b = object.find("behaviours");
        return b != object.end() && b->is_array() ? &*b : nullptr;
    }

    static bool HasBehaviour(const nlohmann::json& object, std::initializer_list<const char*> types) {
        if (const nlohmann::json* list = Behaviours(object))
            for (const nlohmann::json& b : *list)
                for (const char* type : types)
                    if (b.value("type", "") == type) return true;
        return false;
    }

    static bool IsControl(const nlohmann::json& object) { return HasBehaviour(object, {"Button", "Slider"}); }

    // A slider made not interactable is a gauge, shown and never pressed.
    static bool IsGauge(const nlohmann::json& object) {
        if (const nlohmann::json* list = Behaviours(object))
            for (const nlohmann::json& b : *list)
                if (b.value("type", "") == "Slider" &&
                    !b.value("fields", nlohmann::json::object()).value("interactable", true))
                    return true;
        return false;
    }

    // A colour written as "#rrggbbaa" with a zero alpha is never hit.
    static bool Drawn(const nlohmann::json& fields) {
        const std::string color = fields.value("color", "#ffffff");
        return !(color.size() == 9 && color.substr(7) == "00");
    }

    static bool TakesPresses(const nlohmann::json& object) {
        if (const nlohmann::json* list = Behaviours(object))
            for (const nlohmann::json& b : *list) {
                const std::string type = b.value("type", "");
                if (type != "Image" && type != "Label") continue;
                const nlohmann::json fields = b.value("fields", nlohmann::json::object());
                if (fields.value("raycastTarget", true) && Drawn(fields)) return true;
            }
        return false;
    }

    // The object as built: a template reference stands for the template's root.
    const nlohmann::json& Resolved(const nlohmann::json& object) {
        const auto t = object.find("template");
        if (t == object.end() || !t->is_string() || object.contains("behaviours")) return object;
        const auto file = templates_.find(t->get<std::string>());
        if (file == templates_.end()) return object;
        auto [it, added] = loaded_.try_emplace(file->first);
        if (added) it->second = ReadJson(file->second);
        return it->second;
    }

    // A press on a graphic goes up to the nearest control, so a graphic
    // under a control of its own presses that one instead.
    bool Pressable(const nlohmann::json& object) {
        if (TakesPresses(object)) return true;
        if (const auto c = object.find("children"); c != object.end() && c->is_array())
            for (const nlohmann::json& child : *c) {
                const nlohmann::json& built = Resolved(child);
                if (!IsControl(built) && Pressable(built)) return true;
            }
        return false;
    }

    void Walk(const nlohmann::json& node, const std::string& where, std::vector<std::string>& out) {
        if (node.is_array()) {
            for (const nlohmann::json& item : node)
                Walk(item, where, out);
            return;
        }
        if (!node.is_object()) return;
        if (IsControl(node) && !IsGauge(node) && !Pressable(node))
            out.push_back(where + ": " + node.value("name", "?"));
        for (const auto& [key, value] : node.items())
            Walk(value, where, out);
    }

    std::map<std::string, fs::path> templates_;
    std::map<std::string, nlohmann::json> loaded_;
};

TEST(ScreenControls, EveryButtonAndSliderInContentHasAGraphicThatTakesAPress) {
    const fs::path content = KERF_CONTENT_DIR;
    ContentControls controls(content);
    int files = 0;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::recursive_directory_iterator(content / folder)) {
            if (entry.path().extension() != ".json") continue;
            ++files;
            for (const std::string& control :
                 controls.Unpressable(entry.path(), fs::relative(entry.path(), content).string()))
                ADD_FAILURE() << control << " cannot be pressed: no graphic of its own takes presses";
        }
    EXPECT_GT(files, 0);
}

// The check itself: a label-only control, a transparent hit image and a
// control whose only graphic belongs to a nested control are all refused.
TEST(ScreenControls, TheCheckRefusesControlsThatOnlyLookPressable) {
    const fs::path dir = fs::path(testing::TempDir()) / ("kerf_controls_" + std::to_string(::getpid()));
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "templates" / "Face.json") << R"({"name": "Face", "behaviours": [
        {"type": "Image", "fields": {"sprite": "panel"}}]})";
    std::ofstream(dir / "Screen.json") << R"({"name": "Screen", "children": [
        {"name": "Quiet Label", "behaviours": [{"type": "Button"},
            {"type": "Label", "fields": {"text": "x", "raycastTarget": false}}]},
        {"name": "Clear Slider", "behaviours": [{"type": "Slider"},
            {"type": "Image", "fields": {"color": "#ffffff00"}}]},
        {"name": "Outer", "behaviours": [{"type": "Button"}], "children": [
            {"name": "Inner", "behaviours": [{"type": "Button"}, {"type": "Image"}]}]},
        {"name": "Gauge", "behaviours": [{"type": "Slider", "fields": {"interactable": false}}]},
        {"name": "Text Link", "behaviours": [{"type": "Button"}, {"type": "Label", "fields": {"text": "x"}}]},
        {"name": "Templated", "behaviours": [{"type": "Button"}], "children": [{"template": "Face"}]}
    ]})";
    ContentControls controls(dir);
    const std::vector<std::string> refused = controls.Unpressable(dir / "Screen.json", "Screen");
    const std::set<std::string> got(refused.begin(), refused.end());
    EXPECT_EQ(got, (std::set<std::string>{"Screen: Quiet Label", "Screen: Clear Slider", "Screen: Outer"}));
    fs::remove_all(dir);
}

} // namespace
