#include "app/ScriptRunner.h"

#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/core/TextExcerpt.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree.h"
#include "screens/BackButton.h"
#include "screens/QuitConfirm.h"
#include "screens/RateUsScreen.h"
#include "screens/ScriptExtensions.h"
#include "screens/UICanvas.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int kSettleFrames = 60 * 60; // a minute of game at most
constexpr int kTapFinger = 950;
constexpr int kTapHoldFrames = 2;
constexpr int kDragFrames = 3;                // down, moved, lifted: what InjectSwipe spreads a swipe over
constexpr std::size_t kQuotedPathLength = 80; // enough for the deepest control of the shipped screens

// Carriage returns are trimmed too, so a script with Windows line ends reads the same. For "
// \tab\r" the first kept index is 2 and the last 3, which gives 3 - 2 + 1 = 2 characters, "ab".
// Blank text returns early because there is no first index to count from.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Up is +y here. On an unknown letter `out` is left as it was.
bool SwipeVector(const std::string& letter, Vec2& out) {
    if (letter == "U")
        out = {0, 1};
    else if (letter == "R")
        out = {1, 0};
    else if (letter == "D")
        out = {0, -1};
    else if (letter == "L")
        out = {-1, 0};
    else
        return false;
    return true;
}

// Drawn at this moment: active, enabled and not faded out.
bool Visible(const Graphic& g) {
    return g.IsActiveAndEnabled() && g.DrawColor().a > 0.001f;
}

// Judged by the graphic on the button's own object, so a faded-out button counts as hidden. A
// button with no graphic there is visible whenever it is active and enabled.
bool ButtonVisible(const Button& b) {
    if (!b.IsActiveAndEnabled()) return false;
    if (const Graphic* g = b.gameObject().Get<Graphic>()) return Visible(*g);
    return true;
}

// Where a tap on the object presses: the centre of its rectangle, in screen pixels.
std::optional<Vec2> TapPoint(const GameObject& object) {
    const RectTransform* rt = object.Get<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!canvas) return std::nullopt;
    Vec2 corners[4];
    rt->CanvasCorners(corners);
    return canvas->CanvasToScreen((corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f);
}

// A press at its centre lands on something laid over it (a card, a dark
// overlay), not on the control itself or what it holds.
const Graphic* CoveredBy(World& world, const GameObject& object) {
    const std::optional<Vec2> point = TapPoint(object);
    if (!point) return nullptr;
    const Graphic* top = UiTree::HitTest(world, *point);
    if (!top) return nullptr;
    for (const GameObject* o = &top->gameObject(); o; o = o->Parent())
        if (o == &object) return nullptr;
    return top;
}

std::string ButtonText(const Button& b) {
    const Label* label = b.gameObject().GetInChildren<Label>();
    return label ? label->text : "";
}

bool BoardBusy(World& world) {
    // A level scene just loaded builds its board in its first frame; until
    // then the board's state is the last level's.
    const BrickCutGame* loaded = world.FindFirst<BrickCutGame>();
    const BrickCutGame* game = BrickCutGame::Instance(world);
    if (loaded && loaded != game) return true;
    if (!game) return false;
    const Board& board = world.System<Board>();
    // A skipped level carries its bricks to the hole outside the moving list.
    if (board.isSkippingLevel) return true;
    if (!board.IsInitialized()) {
        // A failed board stays frozen until the level is restarted.
        const UICanvas* ui = UICanvas::Instance(world);
        const bool failed = ui && ((ui->tryAgainScreen && ui->tryAgainScreen->ActiveSelf()) ||
                                   (ui->tryBonusAgainScreen && ui->tryBonusAgainScreen->ActiveSelf()));
        return !failed;
    }
    return board.MovingBricksCount() > 0 || !game->swipeQueue.empty();
}

} // namespace

// ---- Reading the script ---------------------------------------------------

namespace {

enum class LineRead { Line, End, TooLong };

// One line without its newline, read a byte at a time from the stream's
// buffer so that a line without end (a device of zeros) stops at the limit.
// A read error is thrown as std::ios_base::failure by the buffer.
LineRead ReadLine(std::streambuf& in, std::string& text) {
    text.clear();
    for (;;) {
        const int c = in.sbumpc();
        if (c == std::char_traits<char>::eof()) return text.empty() ? LineRead::End : LineRead::Line;
        if (c == '\n') return LineRead::Line;
        if (text.size() == ScriptRunner::kMaxLineLength) return LineRead::TooLong;
        text.push_back(static_cast<char>(c));
    }
}

} // namespace

bool ScriptRunner::Parse(std::istream& in, std::string& error) {
    lines_.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) {
        error = "nothing to read";
        return false;
    }
    try {
        std::string text;
        for (int number = 1;; ++number) {
            const LineRead read = ReadLine(*buffer, text);
            if (read == LineRead::End) return true;
            // Blank lines count too: an endless stream of them is refused like an endless line.
            if (static_cast<std::size_t>(number) > kMaxLines) {
                error = "line " + std::to_string(number) + ": a script holds at most " +
                        std::to_string(kMaxLines) + " lines";
                return false;
            }
            if (read == LineRead::TooLong) {
                error = "line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLineLength) +
                        " bytes";
                return false;
            }
            if (!ParseText(std::move(text), number, error)) return false;
        }
    } catch (const std::ios_base::failure& e) {
        error = "cannot be read: " + e.code().message();
        lines_.clear();
        return false;
    }
}

bool ScriptRunner::ParseText(std::string text, int number, std::string& error) {
    if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    text = Trim(text);
    if (text.empty()) return true;
    Line line;
    line.number = number;
    const auto space = text.find_first_of(" \t");
    line.verb = text.substr(0, space);
    line.rest = space == std::string::npos ? "" : Trim(text.substr(space));
    line.words = Words(line.rest);
    std::string reason;
    if (!ParseLine(line, reason)) {
        error = "line " + std::to_string(number) + ": " + reason;
        return false;
    }
    lines_.push_back(std::move(line));
    return true;
}

bool ScriptRunner::ParseLine(Line& line, std::string& error) const {
    const std::vector<std::string>& w = line.words;
    if (line.verb == "swipe") {
        Vec2 d;
        if (w.size() == 1 && SwipeVector(w[0], d)) return true;
        error = "swipe takes one of U, R, D, L";
        return false;
    }
    if (line.verb == "tap") {
        if (!line.rest.empty()) return true;
        error = "tap needs the path of a control, such as \"UI Canvas/Home/Play Button\"";
        return false;
    }
    if (line.verb == "wait") {
        if (w.size() == 1 && ScriptExtensions::ReadSeconds(w[0], 24 * 3600, line.amount)) return true;
        error = "wait takes a number of seconds from 0 to 86400, such as 2.5";
        return false;
    }
    if (line.verb == "frames") {
        long long n = 0;
        if (w.size() == 1 && ScriptExtensions::ReadWholeNumber(w[0], 0, 10'000'000, n)) {
            line.amount = static_cast<double>(n);
            return true;
        }
        error = "frames takes a whole number from 0 to 10000000";
        return false;
    }
    if (line.verb == "dump" || line.verb == "back") {
        if (w.empty()) return true;
        error = line.verb + " takes nothing after it";
        return false;
    }
    if (const ScriptExtensions::Action* action = ScriptExtensions::FindAction(line.verb)) {
        if (!action->parse || action->parse(w, error)) return true;
        if (error.empty()) error = "malformed " + line.verb;
        return false;
    }
    error = "unknown action " + TextExcerpt::Of(line.verb);
    return false;
}

// ---- Playing it -----------------------------------------------------------

bool ScriptRunner::Run(Engine& engine, std::string& error) {
    for (const Line& line : lines_) {
        // Every line was checked before the run; a fault that still escapes one is the run's end,
        // reported with the line that met it, not an abort.
        try {
            RunLine(engine, line);
        } catch (const std::exception& e) {
            error = "line " + std::to_string(line.number) + ": cannot be played: " + e.what();
            return false;
        }
    }
    return true;
}

void ScriptRunner::RunLine(Engine& engine, const Line& line) {
    if (line.verb == "swipe") {
        Swipe(engine, line.words[0]);
    } else if (line.verb == "tap") {
        Tap(engine, line.rest);
    } else if (line.verb == "wait") {
        const double until = engine.time().gameTime + line.amount;
        // A stopped clock (time scale 0) would never get there; a day of frames is the end.
        for (int n = 0; engine.time().gameTime + 1e-9 < until && n < 24 * 3600 * 60; ++n)
            engine.RunFrames(1);
    } else if (line.verb == "frames") {
        engine.RunFrames(static_cast<int>(line.amount));
    } else if (line.verb == "back") {
        Back(engine);
    } else if (line.verb == "dump") {
        if (!Settle(engine, kSettleFrames))
            std::fprintf(stderr, "kerf script: line %d: the game did not settle within a minute\n",
                         line.number);
        std::printf("%s\n", Dump(engine).dump().c_str());
        std::fflush(stdout);
    } else if (const ScriptExtensions::Action* action = ScriptExtensions::FindAction(line.verb)) {
        if (action->run) action->run(engine.world(), line.words);
    }
}

bool ScriptRunner::Settle(Engine& engine, int maxFrames) {
    auto pending = [&] {
        return !UICanvas::StartedUp(engine.world()) || engine.world().SceneLoadPending() ||
               BoardBusy(engine.world()) || UICanvas::FinishScreenPending(engine.world()) ||
               LevelManager::FailCheckPending(engine.world());
    };
    for (int n = 0; pending(); ++n) {
        if (n >= maxFrames) return false;
        engine.RunFrames(1);
    }
    return true;
}

// A drag waits, as a player would, until the board takes moves, and the
// line ends once the move has played out.
void ScriptRunner::Swipe(Engine& engine, const std::string& letter) {
    Settle(engine, kSettleFrames);
    Vec2 d;
    // The result is not needed, since Parse let only the four letters through.
    SwipeVector(letter, d);
    const Screen& s = engine.screen();
    const float shorter = static_cast<float>(std::min(s.width, s.height));
    // The drag starts at the middle of the screen and is a fifth of the shorter side long, so it
    // scales with the screen: at 800 x 600 it is 120 pixels from (400, 300).
    engine.input().InjectSwipe(d, shorter * 0.2f, Vec2(s.width, s.height) * 0.5f);
    // These frames must run before settling. Until the drag has been delivered no brick moves, and
    // Settle would find a still board and return at once.
    engine.RunFrames(kDragFrames);
    // The move plays out before the next line, so that a wait after a swipe
    // counts from where the move left the game (a finished level, say).
    Settle(engine, kSettleFrames);
}

void ScriptRunner::Tap(Engine& engine, const std::string& path) {
    Settle(engine, kSettleFrames);
    const std::string quoted = TextExcerpt::Of(path, kQuotedPathLength);
    GameObject* target = FindPath(engine, path);
    if (!target) {
        std::fprintf(stderr, "kerf script: tap %s: there is no such object\n", quoted.c_str());
        return;
    }
    const Button* button = target->Get<Button>();
    const RectTransform* rt = target->Get<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!rt || !canvas) {
        std::fprintf(stderr, "kerf script: tap %s: not a control on a canvas\n", quoted.c_str());
        return;
    }
    if (!target->ActiveInHierarchy() || (button && !ButtonVisible(*button))) {
        std::fprintf(stderr, "kerf script: tap %s: hidden, nothing happens\n", quoted.c_str());
        return;
    }
    if (button && !button->IsInteractable()) {
        std::fprintf(stderr, "kerf script: tap %s: not interactable, nothing happens\n", quoted.c_str());
        return;
    }
    if (const Graphic* cover = CoveredBy(engine.world(), *target))
        std::fprintf(stderr, "kerf script: tap %s: covered, the press lands on %s\n", quoted.c_str(),
                     TextExcerpt::Of(PathOf(cover->gameObject()), kQuotedPathLength).c_str());
    engine.input().PressFinger(kTapFinger, *TapPoint(*target));
    engine.RunFrames(kTapHoldFrames);
    engine.input().ReleaseFinger(kTapFinger);
    engine.RunFrames(1);
}

// The back key as Esc or a gamepad's B presses it in the window, once the
// game has settled as a player would see it.
void ScriptRunner::Back(Engine& engine) {
    Settle(engine, kSettleFrames);
    if (!BackButton::Press(engine.world())) engine.Quit();
    engine.RunFrames(kTapHoldFrames);
}

// ---- What is on screen ----------------------------------------------------

namespace {

std::vector<std::string> PathNames(const std::string& path) {
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
        const std::size_t end = path.find('/', start);
        names.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return names;
        start = end + 1;
    }
}

// "Level Button[7]": the seventh of the siblings named "Level Button", counted from 1.
bool SplitIndex(const std::string& segment, std::string& name, std::size_t& index) {
    if (segment.size() < 4 || segment.back() != ']') return false;
    const std::size_t open = segment.rfind('[');
    if (open == std::string::npos || open == 0 || open + 2 >= segment.size()) return false;
    const char* first = segment.data() + open + 1;
    const char* last = segment.data() + segment.size() - 1;
    const auto [end, ec] = std::from_chars(first, last, index);
    if (ec != std::errc() || end != last || index == 0) return false;
    name = segment.substr(0, open);
    return true;
}

// A name alone is the first object of that name, as it always was; a name
// with an index picks among siblings that share it.
GameObject* Pick(const std::vector<GameObject*>& siblings, const std::string& segment) {
    for (GameObject* o : siblings)
        if (o->name == segment) return o;
    std::string name;
    std::size_t index = 0;
    if (!SplitIndex(segment, name, index)) return nullptr;
    for (GameObject* o : siblings)
        if (o->name == name && --index == 0) return o;
    return nullptr;
}

// The segment of `object` among `siblings`: its name, with its place among
// the siblings of that name when it is not the only one.
std::string Segment(const GameObject& object, const std::vector<GameObject*>& siblings) {
    std::size_t same = 0, place = 0;
    for (const GameObject* o : siblings)
        if (o->name == object.name) {
            ++same;
            if (o == &object) place = same;
        }
    return same > 1 && place > 0 ? object.name + "[" + std::to_string(place) + "]" : object.name;
}

} // namespace

GameObject* ScriptRunner::FindPath(Engine& engine, const std::string& path) {
    const std::vector<std::string> names = PathNames(path);
    auto below = [&](GameObject* o) {
        for (std::size_t i = 1; o && i < names.size(); ++i)
            o = Pick(o->Children(), names[i]);
        return o;
    };
    const std::vector<GameObject*> roots = engine.world().Roots();
    // Roots that share a name are each tried, as before indices existed.
    for (GameObject* root : roots)
        if (root->name == names[0])
            if (GameObject* o = below(root)) return o;
    return below(Pick(roots, names[0]));
}

std::string ScriptRunner::PathOf(const GameObject& object) {
    std::string path;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const std::string segment = Segment(*o, o->Parent() ? o->Parent()->Children() : o->world().Roots());
        path = path.empty() ? segment : segment + "/" + path;
    }
    return path;
}

nlohmann::ordered_json ScriptRunner::Dump(Engine& engine) {
    nlohmann::ordered_json out;
    out["state"] = UICanvas::StateName(UICanvas::CurrentState(engine.world()));
    out["level"] = LevelManager::CurrentLevel(engine.world());
    out["mode"] = LevelManager::ModeName(LevelManager::CurrentGameMode(engine.world()));
    out["crystals"] = MoneyManager::Crystals(engine.world());
    out["coupons"] = CouponsManager::Coupons(engine.world());
    nlohmann::ordered_json overlays = nlohmann::ordered_json::array();
    if (const UICanvas* ui = UICanvas::Instance(engine.world())) {
        if (ui->tryAgainScreen && ui->tryAgainScreen->ActiveInHierarchy()) overlays.push_back("tryAgain");
        if (ui->tryBonusAgainScreen && ui->tryBonusAgainScreen->ActiveInHierarchy())
            overlays.push_back("tryBonusAgain");
    }
    if (const QuitConfirm* quit = engine.world().FindFirst<QuitConfirm>(); quit && quit->Shown())
        overlays.push_back("quitConfirm");
    if (const RateUsScreen* rating = RateUsScreen::Instance(engine.world()); rating && rating->Showing())
        overlays.push_back("rating");
    out["overlays"] = overlays;
    nlohmann::ordered_json labels = nlohmann::ordered_json::object();
    for (const Label* l : engine.world().FindAll<Label>())
        if (Visible(*l)) labels[PathOf(l->gameObject())] = l->text;
    out["labels"] = labels;
    nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
    for (const Button* b : engine.world().FindAll<Button>())
        if (ButtonVisible(*b) && !CoveredBy(engine.world(), b->gameObject()))
            buttons[PathOf(b->gameObject())] = {{"text", ButtonText(*b)},
                                                {"interactable", b->IsInteractable()}};
    out["buttons"] = buttons;
    for (const auto& [name, field] : ScriptExtensions::DumpFields())
        out[name] = field(engine.world());
    return out;
}
