#pragma once
// The UI font: the display font content ships (content/fonts/Font.ttf;
// DejaVu Sans Bold without one)
// baked on demand into a signed-distance atlas, so one atlas draws every
// size crisply and outlines come free. The character "§" is the crystal
// sign; it is laid out like a letter but drawn with the "crystal" sprite.
// Everything here is CPU work, so text layout runs headless too.
#include "platform/core/Math.h"
#include "platform/render/ImageFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Font {
  public:
    static constexpr float kBakeSize = 48; // pixel height the atlas glyphs are baked at
    static constexpr int kPadding = 6;     // distance-field spread around each glyph, in atlas pixels
    static constexpr char32_t kCrystal = U'\u00A7';

    struct Glyph {
        Vec2 offset{0.0f}; // lower left of the quad from the pen, y up, in bake pixels
        Vec2 size{0.0f};   // quad size in bake pixels
        float advance = 0;
        Vec2 uvMin{0.0f}, uvMax{0.0f};
        bool crystal = false;
    };
    struct PlacedGlyph {
        Vec2 lo, hi; // in layout units, origin at the top left of the text, y up (so lines go negative)
        Vec2 uvLo, uvHi;
        bool crystal;
        int line;
    };
    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        std::vector<float> lineWidths;
        float width = 0;
        float height = 0;
    };

    // The shared font, loaded on first use. A font that cannot be used (missing,
    // cut short, damaged: see FontFileCheck) gives way to the fallback, with a
    // warning; without one it lays out nothing (and says so once).
    static Font& Default();
    // Characters `ttfFile` lacks are taken from `fallbackFile` when given.
    explicit Font(const std::filesystem::path& ttfFile, const std::filesystem::path& fallbackFile = {});
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Loaded() const { return !data_.empty(); }
    // Lines are broken at spaces (and "\n") to fit `maxWidth` when it is positive.
    Layout LayoutText(const std::string& utf8, float fontSize, float maxWidth, float lineSpacing = 1.0f);
    float LineHeight(float fontSize) const;

    const Bitmap& Atlas() const { return atlas_; }
    // Bumps whenever glyphs are added to the atlas.
    int AtlasVersion() const { return atlasVersion_; }

    static std::u32string Decode(const std::string& utf8);
    static std::filesystem::path DefaultPath(const std::filesystem::path& contentRoot);
    // Where Default() reads from; set once at start by the window.
    static void SetContentRoot(const std::filesystem::path& contentRoot);

  private:
    const Glyph& GetGlyph(char32_t cp);
    void Bake(char32_t cp, Glyph& g);
    void UseFallback(const std::filesystem::path& fallbackFile, const std::filesystem::path& ttfFile);
    // The checked bytes of `file`, or of `fallbackFile` in its place (both then name the one used,
    // and the fallback is cleared); empty when neither can be used.
    std::vector<unsigned char> Read(std::filesystem::path& file, std::filesystem::path& fallbackFile);
    bool Reserve(int w, int h, int& x, int& y);
    float Kerning(char32_t a, char32_t b) const;

    std::vector<unsigned char> data_;
    struct StbFont;
    std::unique_ptr<StbFont> font_;
    float scale_ = 1, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    Bitmap atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int atlasVersion_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};
