/*
 * Paints line charts into an in-memory RGBA bitmap and saves it as a PNG. Write sizes one Canvas
 * for the whole set of series, then draws panel by panel, back to front: background, grid, title,
 * curve. Lines and text end up in Fill, which clips to the bitmap, so callers need not check
 * bounds.
 */
#include "tools/levelgen/CurvePicture.h"

#include "platform/render/ImageFile.h"

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kWidth = 1200, kPanel = 180, kMargin = 70, kTop = 24;

struct Canvas {
    Bitmap image;
    // Covers x0 up to but not including x1, and y likewise, so a reversed range paints nothing.
    // The colour is 0xRRGGBB: 0x27ae60 gives the bytes 39, 174, 96.
    void Fill(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
        for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
                auto* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
                p[0] = (rgb >> 16) & 0xff, p[1] = (rgb >> 8) & 0xff, p[2] = rgb & 0xff, p[3] = 255;
            }
    }
    void Line(double x0, double y0, double x1, double y1, std::uint32_t rgb) {
        // The added 1 keeps steps above zero when both ends coincide, and samples less than a
        // pixel apart leave no gaps.
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(x0 + (x1 - x0) * t), y = static_cast<int>(y0 + (y1 - y0) * t);
            Fill(x - 1, y - 1, x + 1, y + 1, rgb);
        }
    }
    // stb_easy_font's quads, doubled in size.
    void Text(int x, int y, const std::string& text, std::uint32_t rgb) {
        static char buffer[99999];
        const int quads =
            stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof buffer);
        const float* v = reinterpret_cast<const float*>(buffer);
        // A vertex takes 16 bytes (x, y, z and colour), so a quad is 16 floats: v[0], v[1] are one
        // corner and v[8], v[9] the opposite one.
        for (int q = 0; q < quads; ++q, v += 16)
            Fill(x + static_cast<int>(2 * v[0]), y + static_cast<int>(2 * v[1]),
                 x + static_cast<int>(2 * v[8]), y + static_cast<int>(2 * v[9]), rgb);
    }
};

} // namespace

bool CurvePicture::Write(const std::string& path, const std::vector<Series>& series, std::string& error) {
    Canvas c;
    c.image.width = kWidth;
    c.image.height = static_cast<int>(series.size()) * kPanel + kTop;
    c.image.pixels.assign(static_cast<std::size_t>(c.image.width * c.image.height * 4), 255);
    c.Text(
        kMargin, 4,
        "difficulty per level (thought swipes + key decisions, raised by dead boards, cut by greedy wins); "
        "green: a chapter's first level",
        0x333333);
    double top = 10;
    for (const auto& s : series)
        for (double v : s.values)
            top = std::max(top, v);
    // All panels share this scale. Starting at 10 keeps the division in height off zero; a maximum
    // of 43 becomes 50.
    top = 10 * std::ceil(top / 10);
    for (std::size_t p = 0; p < series.size(); ++p) {
        const int y0 = kTop + static_cast<int>(p) * kPanel, y1 = y0 + kPanel - 30;
        const auto height = [&](double v) { return y1 - (y1 - y0 - 20) * v / top; };
        c.Fill(kMargin, y0 + 20, kWidth - kMargin, y1 + 1, 0xf3f3f3);
        for (double line = 10; line <= top; line += 10) {
            const int y = static_cast<int>(height(line));
            c.Fill(kMargin, y, kWidth - kMargin, y + 1, 0xd0d0d0);
            c.Text(4, y - 6, std::to_string(static_cast<long long>(line)), 0x777777);
        }
        c.Text(kMargin, y0 + 2, series[p].name, 0x222222);
        const auto& v = series[p].values;
        // Eleven levels stand 1060 / 10 = 106 pixels apart. The size test also keeps size() - 1
        // from wrapping on an empty series.
        const double step = v.size() > 1 ? static_cast<double>(kWidth - 2 * kMargin) / (v.size() - 1) : 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const double x = kMargin + step * i, y = height(v[i]);
            if (i > 0) c.Line(kMargin + step * (i - 1), height(v[i - 1]), x, y, 0x2f6db5);
            // Levels past the end of opens are drawn as ordinary ones.
            const bool opens = i < series[p].opens.size() && series[p].opens[i];
            c.Fill(static_cast<int>(x) - 2, static_cast<int>(y) - 2, static_cast<int>(x) + 3,
                   static_cast<int>(y) + 3, opens ? 0x27ae60 : 0xc0392b);
        }
    }
    if (!ImageFile::SavePng(path, c.image)) return error = "cannot write " + path, false;
    return true;
}
