/*
 * Renders boards with the real game and compares the screenshots to work out how much of each tile
 * or edge element stays uncovered. Look has Elements make one board without each element, for the
 * level itself and for its Bare form, and Draw turns both sets into image files. Changed then
 * counts differing pixels against the first shot of a set, and Hidden turns low shares into
 * messages. The sets are matched by index alone, so Elements must list a level and its bare form
 * in the same order. Levels and shots live in a scratch folder owned by the object.
 */
#include "tools/levelgen/LevelSight.h"

#include "board/BoardElement.h"
#include "platform/render/ImageFile.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kRedraws = 3; // a virtual server that lost the race for its display number is tried again

// Numbers the sights of one process; with the process id it keeps two scratch folders from sharing
// a name.
std::atomic<int> sights{0};

// Wraps a string for the shell. Nothing is special inside single quotes except the quote itself,
// so each one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Cell(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Pixels that differ clearly between two shots of one size: an element's
// own colours against the floor's, not the faint shift of a shadow.
constexpr int kClearly = 150; // summed over red, green and blue

// Gives -1 when the shots differ in size or channels and cannot be compared pixel by pixel. The
// sum must exceed the threshold: differences of 50, 50 and 50 make 150 and do not count, 50, 50
// and 51 do.
long long Changed(const Bitmap& a, const Bitmap& b) {
    if (a.width != b.width || a.height != b.height || a.channels != b.channels) return -1;
    long long changed = 0;
    const auto step = static_cast<std::size_t>(a.channels);
    // Steps by whole pixels and reads just the first three channels, so a fourth one never adds to
    // the difference.
    for (std::size_t i = 0; i + 2 < a.pixels.size(); i += step)
        if (std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
            kClearly)
            ++changed;
    return changed;
}

// An empty name means the tile is not checked for visibility, which covers walls, plain floor and
// glyphs without a board element. Doors and saws sit on edges, so Elements names them itself.
std::string Named(char glyph) {
    const BoardElement* e = BoardElement::ForGlyph(glyph);
    using Kind = LevelFile::TileKind;
    if (!e) return "";
    switch (e->tile.kind) {
    case Kind::Hole:
        return "hole";
    case Kind::Spike:
        return "spike";
    case Kind::Key:
        return "key";
    case Kind::DirectionButton:
    case Kind::GroupButton:
        return "button";
    default:
        return "";
    }
}

} // namespace

LevelSight::LevelSight(Options options) : options_(std::move(options)) {
    scratch_ = fs::temp_directory_path() /
               ("levelgen-sight-" + std::to_string(getpid()) + "-" + std::to_string(sights++));
    fs::create_directories(scratch_);
}

LevelSight::~LevelSight() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(scratch_, ec);
}

std::vector<LevelSight::Element> LevelSight::Elements(const LevelDraft& draft) {
    std::vector<Element> elements;
    for (int y = 1; y <= draft.Height(); ++y)
        for (int x = 1; x <= draft.Width(); ++x) {
            const std::string name = Named(draft.FloorAt(x, y));
            if (name.empty()) continue;
            LevelDraft without = draft;
            // Plain floor replaces the element, so the two shots differ where the element was
            // drawn and not by a gap in the board.
            without.SetFloor(x, y, BoardElement::GlyphOf(LevelFile::TileKind::Floor));
            elements.push_back({"the " + name + " at " + Cell(x, y), std::move(without)});
        }
    // Edges follow the tiles in stored order. Each copy drops one entry by its index, so two edges
    // on the same cell are still told apart.
    for (std::size_t i = 0; i < draft.Edges().size(); ++i) {
        const auto& e = draft.Edges()[i];
        LevelDraft without = draft;
        without.Edges().erase(without.Edges().begin() + static_cast<std::ptrdiff_t>(i));
        elements.push_back({std::string("the ") + (e.door ? "door" : "saw") + " on the " +
                                (e.side == 'E' ? "east" : "north") + " side of " + Cell(e.x, e.y),
                            std::move(without)});
    }
    return elements;
}

// Touches only walls and bricks, never other tiles or edges, so Elements gives the same list in
// the same order as for the full draft; Look pairs the two lists by index.
LevelDraft LevelSight::Bare(const LevelDraft& draft) {
    LevelDraft d = draft;
    d.animateAppearance = false;
    for (int y = 1; y <= d.Height(); ++y)
        for (int x = 1; x <= d.Width(); ++x) {
            if (d.FloorAt(x, y) == BoardElement::GlyphOf(LevelFile::TileKind::Wall))
                d.SetFloor(x, y, BoardElement::GlyphOf(LevelFile::TileKind::Floor));
            d.SetBrick(x, y, '.');
        }
    // A board needs a brick to load; one on the far row hides nothing behind it.
    for (int y = d.Height(); y >= 1; --y)
        for (int x = 1; x <= d.Width(); ++x)
            if (d.FloorAt(x, y) == BoardElement::GlyphOf(LevelFile::TileKind::Floor)) {
                // The search starts at the greatest y and takes plain floor only, so the brick
                // never lands on an element being measured. A board with no plain floor comes back
                // without a brick.
                d.SetBrick(x, y, 'B');
                return d;
            }
    return d;
}

bool LevelSight::Draw(const std::vector<LevelDraft>& boards, std::pair<int, int> size,
                      std::vector<fs::path>& shots, std::string& why) {
    const std::string geometry = std::to_string(size.first) + "x" + std::to_string(size.second);
    // Numbers run on through all calls of one object, so a shot left by an earlier call cannot be
    // taken for a fresh one when Draw checks that the file exists.
    const int first = drawn_;
    drawn_ += static_cast<int>(boards.size());
    shots.assign(boards.size(), fs::path());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&](int thread) {
        // One data folder per worker: games running at the same time never share one, while the
        // boards of one worker use theirs in turn.
        const fs::path data = scratch_ / ("data-" + std::to_string(thread));
        // The atomic counter hands each index to one worker, and each worker writes only shots[i]
        // for its own indices, so the vector needs no lock.
        for (std::size_t i; (i = next++) < boards.size();) {
            const std::string stem = "board-" + std::to_string(first + static_cast<int>(i));
            const fs::path level = scratch_ / (stem + ".json"),
                           shot = scratch_ / (stem + "-" + geometry + ".png");
            LevelDraft board = boards[i];
            board.scene = "levelgen sight " + scratch_.filename().string() + " " + stem;
            std::ofstream(level, std::ios::binary) << board.ToFileText();
            // The -a flag lets xvfb-run look for a free display number, which can collide when
            // several workers start together. Paths go through Quote because the shell parses the
            // whole line.
            const std::string command = "xvfb-run -a -s " + Quote("-screen 0 " + geometry + "x24") + " " +
                                        Quote(options_.kerf) + " --level-file " + Quote(level.string()) +
                                        " --data-dir " + Quote(data.string()) + " --size " + geometry +
                                        " --screenshot " + Quote(shot.string()) + " --at-frame " +
                                        std::to_string(options_.frame) + " >/dev/null 2>&1";
            bool drawn = false;
            // Both a zero exit status and an image file are required. After the last failed
            // attempt the worker goes on with other boards, and Draw reports the failure once all
            // have finished.
            for (int attempt = 0; attempt < kRedraws && !drawn; ++attempt)
                drawn = std::system(command.c_str()) == 0 && fs::exists(shot);
            if (!drawn) failed = true;
            shots[i] = shot;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max(1, options_.threads); ++t)
        threads.emplace_back(work, t);
    for (auto& t : threads)
        t.join();
    if (failed) why = "the game could not draw a level at " + geometry + " (is xvfb-run installed?)";
    return !failed;
}

std::optional<std::vector<LevelSight::Verdict>> LevelSight::Look(const LevelDraft& draft, std::string& why) {
    const std::vector<Element> elements = Elements(draft);
    // An empty list says there is nothing to hide; nullopt is kept for a drawing that failed.
    if (elements.empty()) return std::vector<Verdict>{};
    const LevelDraft bare = Bare(draft);
    const std::vector<Element> bareElements = Elements(bare);
    // The bare board goes first, so shot 0 is the base and shot i + 1 is the one without element
    // i. The boards for the full level are laid out the same way.
    std::vector<LevelDraft> unhidden{bare};
    for (const auto& e : bareElements)
        unhidden.push_back(e.without);
    // The unhidden pixels are counted once at the first size and scaled by area to the others.
    std::vector<fs::path> shots;
    // Needs at least one size in the options.
    const auto reference = options_.sizes.front();
    if (!Draw(unhidden, reference, shots, why)) return std::nullopt;
    std::vector<double> full;
    const Bitmap bareShot = ImageFile::Load(shots.front().string());
    for (std::size_t i = 1; i < shots.size(); ++i)
        full.push_back(static_cast<double>(Changed(bareShot, ImageFile::Load(shots[i].string()))));
    std::vector<Verdict> verdicts;
    std::vector<LevelDraft> boards{draft};
    for (const auto& e : elements)
        boards.push_back(e.without);
    for (const auto& size : options_.sizes) {
        if (!Draw(boards, size, shots, why)) return std::nullopt;
        const Bitmap base = ImageFile::Load(shots.front().string());
        // With the default sizes, 1080x1920 has 4 times the area of 540x960. An element changing
        // 400 pixels on the bare board is expected to change 1600 there, and 1200 on the real
        // board give a share of 0.75.
        const double scale =
            static_cast<double>(size.first) * size.second / (reference.first * reference.second);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const double shown = static_cast<double>(Changed(base, ImageFile::Load(shots[i + 1].string())));
            const double whole = full[i] * scale;
            verdicts.push_back({elements[i].what,
                                std::to_string(size.first) + "x" + std::to_string(size.second),
                                whole > 0 ? shown / whole : 0});
        }
    }
    // Clears levels and shots but keeps the workers' data folders, which have no extension, for
    // the next Look.
    for (const auto& shot : fs::directory_iterator(scratch_))
        if (shot.path().extension() != "" && !fs::is_directory(shot.path())) fs::remove(shot.path());
    return verdicts;
}

std::vector<std::string> LevelSight::Hidden(const std::vector<Verdict>& verdicts) const {
    std::vector<std::string> hidden;
    // The unrounded share is compared: with a least share of 0.7, exactly 0.7 passes and 0.69 is
    // listed as 69 %.
    for (const auto& v : verdicts)
        if (v.share < options_.minShare)
            hidden.push_back(v.what + " shows " + std::to_string(static_cast<int>(v.share * 100 + 0.5)) +
                             " % of itself at " + v.size);
    return hidden;
}
