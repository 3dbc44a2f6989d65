// A texture's smaller levels are made on the CPU and uploaded with it; drawn
// far smaller than its size, a fine checkerboard must come out as its mean
// grey (a missing level would leave the texture incomplete: black), also
// after the pixels are replaced at another size. Needs a display (a virtual
// one when there is none).
#include "TestWindow.h"
#include "VirtualDisplay.h"
#include "platform/core/Log.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/Texture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

// The whole texture over the 8 x 8 viewport; red shows its colour, green its alpha.
const char* kFragment = R"(#version 330 core
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, gl_FragCoord.xy / 8.0);
    fragColor = vec4(t.r, t.a, 0.0, 1.0);
}
)";

constexpr int kView = 8;

// One-pixel squares of 0 and 255, in every channel that is not alpha; alpha opaque.
Bitmap Checkerboard(int width, int height, int channels) {
    Bitmap b;
    b.width = width;
    b.height = height;
    b.channels = channels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            if (channels == 1)
                b.pixels.push_back(v);
            else
                b.pixels.insert(b.pixels.end(), {v, v, v, 255});
        }
    return b;
}

std::array<unsigned char, 4> Drawn(const Texture& texture, ShaderProgram& program, unsigned vao) {
    glViewport(0, 0, kView, kView);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    program.Use();
    texture.Bind(0);
    program.Set("uTexture", 0);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return PixelAt(kView / 2, kView / 2);
}

TEST(TextureMipmaps, AFineCheckerboardDrawnSmallIsItsMeanGrey) {
    RUN_WITH_A_DISPLAY();
    Log::SetQuiet(true);
    std::string error;
    std::unique_ptr<Window> window = OpenTestWindow(64, 64, error);
    ASSERT_TRUE(window) << error;
    ShaderProgram program(kFullScreenTriangle, kFragment, error);
    ASSERT_TRUE(program.Valid()) << error;
    unsigned vao = 0;
    glGenVertexArrays(1, &vao);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);

    struct Case {
        const char* what;
        Bitmap first;
        Bitmap replaced; // empty: not replaced
        int red, green;  // expected, give or take 3
    };
    const Case cases[] = {
        {"RGBA, 64 x 64", Checkerboard(64, 64, 4), {}, 128, 255},
        {"RGBA, replaced by 32 x 128", Checkerboard(64, 64, 4), Checkerboard(32, 128, 4), 128, 255},
        {"coverage only (white with that alpha)", Checkerboard(64, 64, 1), {}, 255, 128},
    };
    for (const Case& c : cases) {
        Texture texture(c.first);
        if (!c.replaced.Empty()) texture.Update(c.replaced);
        const std::array<unsigned char, 4> pixel = Drawn(texture, program, vao);
        EXPECT_NEAR(pixel[0], c.red, 3) << c.what;
        EXPECT_NEAR(pixel[1], c.green, 3) << c.what;
        EXPECT_EQ(pixel[2], 0) << c.what << ": nothing drawn";
    }
    glDeleteVertexArrays(1, &vao);
}

} // namespace
