#include "platform/ui/Font.h"

#include "platform/content/ContentLocator.h"

#include "platform/core/Log.h"
#include "platform/ui/FontFileCheck.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <utility>

namespace {
constexpr int kAtlasSize = 1024;
std::filesystem::path gContentRoot;
} // namespace

struct Font::StbFont {
    stbtt_fontinfo info;
    // Characters the display font lacks (signs such as stars) come from here,
    // read when the first of them is asked for: most screens need none, and
    // the system font is several times the size of the display font.
    std::filesystem::path fallbackFile;
    bool fallbackRead = false;
    stbtt_fontinfo fallback;
    std::vector<unsigned char> fallbackData;
    float fallbackScale = 0;

    bool Has(const stbtt_fontinfo& f, char32_t cp) const {
        return stbtt_FindGlyphIndex(&f, static_cast<int>(cp)) != 0;
    }
    bool FromFallback(char32_t cp) {
        if (fallbackFile.empty() || Has(info, cp)) return false;
        ReadFallback();
        return !fallbackData.empty() && Has(fallback, cp);
    }
    void ReadFallback();
};

namespace {
// The whole file in a buffer of its own size (growing one a character at a
// time would leave up to twice the file's size allocated for as long as the font lives),
// once it is known to be a font stb_truetype can read; `offset` is where the font starts.
// Empty, with the reason in `problem`, when it is not.
std::vector<unsigned char> ReadFontFile(const std::filesystem::path& file, int& offset,
                                        std::string& problem) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        problem = std::filesystem::exists(file, ec) ? "not a file" : "missing";
        return {};
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > FontFileCheck::kMaxSize) {
        problem = ec ? "cannot be read" : "larger than a font can be";
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        problem = "cannot be read";
        return {};
    }
    problem = FontFileCheck::Problem(bytes, offset);
    if (!problem.empty()) return {};
    return bytes;
}
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
} // namespace

void Font::StbFont::ReadFallback() {
    if (fallbackRead) return;
    fallbackRead = true;
    int offset = 0;
    std::string problem;
    std::vector<unsigned char> bytes = ReadFontFile(fallbackFile, offset, problem);
    if (bytes.empty()) {
        Log::Warning("Font " + fallbackFile.string() + ": " + problem + "; signs it alone has are not drawn");
        return;
    }
    if (!stbtt_InitFont(&fallback, bytes.data(), offset)) return;
    // The info points into the buffer, which keeps its place when moved.
    fallbackData = std::move(bytes);
    fallbackScale = stbtt_ScaleForPixelHeight(&fallback, kBakeSize);
}

void Font::SetContentRoot(const std::filesystem::path& contentRoot) {
    gContentRoot = contentRoot;
}

std::filesystem::path Font::DefaultPath(const std::filesystem::path& contentRoot) {
    // The game's own display font ships in content (with its licence beside
    // it); the system's DejaVu only stands in when content has none. It must
    // have TrueType outlines: the distance-field baker draws no cubic curves.
    const std::filesystem::path root = contentRoot.empty() ? ContentLocator::Default() : contentRoot;
    const std::filesystem::path own = root / "fonts" / "Font.ttf";
    std::error_code ec;
    if (std::filesystem::exists(own, ec)) return own;
    return kSystemFont;
}

Font& Font::Default() {
    static Font font(DefaultPath(gContentRoot), kSystemFont);
    return font;
}

Font::Font(const std::filesystem::path& ttfFile, const std::filesystem::path& fallbackFile)
    : font_(std::make_unique<StbFont>()) {
    atlas_.width = atlas_.height = kAtlasSize;
    atlas_.channels = 1;
    atlas_.pixels.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    // A display font that cannot be used gives way to the fallback, so texts are still drawn.
    std::filesystem::path used = ttfFile;
    std::filesystem::path standIn = fallbackFile;
    std::vector<unsigned char> bytes = Read(used, standIn);
    if (bytes.empty()) return;
    // The info points into the buffer, which keeps its place when moved.
    data_ = std::move(bytes);
    scale_ = stbtt_ScaleForPixelHeight(&font_->info, kBakeSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&font_->info, &a, &d, &g);
    ascent_ = static_cast<float>(a) * scale_;
    descent_ = static_cast<float>(d) * scale_;
    lineGap_ = static_cast<float>(g) * scale_;
    UseFallback(standIn, used);
}

std::vector<unsigned char> Font::Read(std::filesystem::path& file, std::filesystem::path& fallbackFile) {
    int offset = 0;
    std::string problem;
    std::vector<unsigned char> bytes = ReadFontFile(file, offset, problem);
    if (bytes.empty() && !fallbackFile.empty()) {
        Log::Warning("Font " + file.string() + ": " + problem + "; texts are drawn in " +
                     fallbackFile.string());
        file = std::exchange(fallbackFile, {});
        bytes = ReadFontFile(file, offset, problem);
    }
    if (bytes.empty() || !stbtt_InitFont(&font_->info, bytes.data(), offset)) {
        Log::Warning("Font " + file.string() + ": " + (problem.empty() ? "cannot be read" : problem) +
                     "; texts are not drawn");
        return {};
    }
    return bytes;
}

void Font::UseFallback(const std::filesystem::path& fallbackFile, const std::filesystem::path& ttfFile) {
    std::error_code ec;
    if (fallbackFile.empty() || std::filesystem::equivalent(fallbackFile, ttfFile, ec)) return;
    font_->fallbackFile = fallbackFile;
}

Font::~Font() = default;

std::u32string Font::Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, extra = 3;
        else {
            ++i;
            continue; // a stray continuation byte
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        i += ok ? 1 + extra : 1;
        if (ok) out.push_back(cp);
    }
    return out;
}

bool Font::Reserve(int w, int h, int& x, int& y) {
    if (shelfX_ + w > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

void Font::Bake(char32_t cp, Glyph& g) {
    const bool fallback = font_->FromFallback(cp);
    const stbtt_fontinfo& info = fallback ? font_->fallback : font_->info;
    const float scale = fallback ? font_->fallbackScale : scale_;
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &lsb);
    g.advance = static_cast<float>(advance) * scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), kPadding, 128,
                                               128.0f / kPadding, &w, &h, &xoff, &yoff);
    if (!sdf) return; // a space: advance only
    int ax = 0, ay = 0;
    if (Reserve(w, h, ax, ay)) {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                atlas_.pixels[static_cast<std::size_t>(ay + row) * kAtlasSize + ax + col] =
                    sdf[row * w + col];
        // stb's offsets are y down from the baseline to the top row.
        g.offset = Vec2(static_cast<float>(xoff), -static_cast<float>(yoff + h));
        g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
        // Texture rows run from the top of the atlas image.
        g.uvMin = Vec2(static_cast<float>(ax) / kAtlasSize, static_cast<float>(ay + h) / kAtlasSize);
        g.uvMax = Vec2(static_cast<float>(ax + w) / kAtlasSize, static_cast<float>(ay) / kAtlasSize);
        ++atlasVersion_;
    } else {
        Log::Warning("Font atlas is full; some characters are not drawn");
    }
    stbtt_FreeSDF(sdf, nullptr);
}

const Font::Glyph& Font::GetGlyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (cp == kCrystal) {
        // A gem a little smaller than a capital, sitting on the baseline.
        g.crystal = true;
        g.advance = kBakeSize * 0.86f;
        g.offset = Vec2(kBakeSize * 0.06f, -kBakeSize * 0.08f);
        g.size = Vec2(kBakeSize * 0.76f);
        g.uvMin = Vec2(0, 0);
        g.uvMax = Vec2(1, 1);
    } else if (Loaded()) {
        Bake(cp, g);
    }
    return glyphs_.emplace(cp, g).first->second;
}

float Font::Kerning(char32_t a, char32_t b) const {
    if (!Loaded() || a == kCrystal || b == kCrystal || font_->FromFallback(a) || font_->FromFallback(b))
        return 0;
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(a), static_cast<int>(b))) *
           scale_;
}

float Font::LineHeight(float fontSize) const {
    if (!Loaded()) return fontSize;
    return (ascent_ - descent_ + lineGap_) * fontSize / kBakeSize;
}

Font::Layout Font::LayoutText(const std::string& utf8, float fontSize, float maxWidth, float lineSpacing) {
    Layout out;
    if (!Loaded() && utf8.find("\xC2\xA7") == std::string::npos) return out;
    const std::u32string text = Decode(utf8);
    const float k = fontSize / kBakeSize;
    const float lineHeight = LineHeight(fontSize) * lineSpacing;
    // Split into words, keeping the spaces with the word before them so the
    // widths add up; "\n" ends a line.
    struct Word {
        std::u32string chars;
        bool newlineAfter = false;
    };
    std::vector<Word> words(1);
    for (char32_t c : text) {
        if (c == U'\n') {
            words.back().newlineAfter = true;
            words.emplace_back();
            continue;
        }
        words.back().chars.push_back(c);
        if (c == U' ') words.emplace_back();
    }
    auto wordWidth = [&](const std::u32string& w, bool trimSpace) {
        float x = 0;
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (trimSpace && i + 1 == w.size() && w[i] == U' ') break;
            x += GetGlyph(w[i]).advance * k;
            if (i + 1 < w.size()) x += Kerning(w[i], w[i + 1]) * k;
        }
        return x;
    };
    // Lines of words.
    std::vector<std::vector<const Word*>> lines(1);
    float x = 0;
    for (const Word& w : words) {
        const float full = wordWidth(w.chars, false);
        const float trimmed = wordWidth(w.chars, true);
        if (maxWidth > 0 && !lines.back().empty() && x + trimmed > maxWidth) {
            lines.emplace_back();
            x = 0;
        }
        lines.back().push_back(&w);
        x += full;
        if (w.newlineAfter) {
            lines.emplace_back();
            x = 0;
        }
    }
    const float ascent = (Loaded() ? ascent_ : kBakeSize * 0.8f) * k;
    float baseline = -ascent;
    for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const auto& line = lines[lineIndex];
        float pen = 0;
        char32_t prev = 0;
        float lineWidth = 0;
        for (const Word* w : line) {
            for (char32_t c : w->chars) {
                if (prev) pen += Kerning(prev, c) * k;
                const Glyph& g = GetGlyph(c);
                if (g.size.x > 0) {
                    const Vec2 lo(pen + g.offset.x * k, baseline + g.offset.y * k);
                    out.glyphs.push_back(
                        {lo, lo + g.size * k, g.uvMin, g.uvMax, g.crystal, static_cast<int>(lineIndex)});
                }
                pen += g.advance * k;
                if (c != U' ') lineWidth = pen;
                prev = c;
            }
        }
        out.lineWidths.push_back(lineWidth);
        out.width = std::max(out.width, lineWidth);
        baseline -= lineHeight;
    }
    out.height = lineHeight * static_cast<float>(lines.size());
    return out;
}
