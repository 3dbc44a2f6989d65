// The renderer lets the driver drop its shader compiler once its programs are
// made. Whatever is compiled afterwards (a second renderer, a program made
// later) must still compile, report its errors and draw. Needs a display (a
// virtual one when there is none).
#include "TestWindow.h"
#include "VirtualDisplay.h"
#include "platform/core/Log.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/ShaderProgram.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

const char* kOrange = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.5, 0.0, 1.0); }
)";

const char* kBroken = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = undeclared; }
)";

constexpr int kSide = 64;

TEST(ShaderCompilerRelease, ProgramsMadeAfterTheReleaseCompileReportErrorsAndDraw) {
    RUN_WITH_A_DISPLAY();
    Log::SetQuiet(true);
    std::string error;
    std::unique_ptr<Window> window = OpenTestWindow(kSide, kSide, error);
    ASSERT_TRUE(window) << error;
    GlRenderer first(KERF_CONTENT_DIR);
    ASSERT_TRUE(first.Valid()) << first.Error();
    // The first renderer released the compiler; the second compiles all of its programs again.
    GlRenderer second(KERF_CONTENT_DIR);
    EXPECT_TRUE(second.Valid()) << second.Error();

    struct Case {
        const char* fragment;
        bool valid;
        const char* errorStart;
    };
    for (const Case& c : {Case{kOrange, true, ""}, Case{kBroken, false, "fragment shader:"}}) {
        std::string why;
        ShaderProgram program(kFullScreenTriangle, c.fragment, why);
        EXPECT_EQ(program.Valid(), c.valid) << why;
        EXPECT_EQ(why.rfind(c.errorStart, 0), 0u) << why;
        ShaderProgram::ReleaseCompiler();
    }

    ShaderProgram orange(kFullScreenTriangle, kOrange, error);
    ASSERT_TRUE(orange.Valid()) << error;
    ShaderProgram::ReleaseCompiler();
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kSide, kSide);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    orange.Use();
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const std::array<unsigned char, 4> pixel = PixelAt(kSide / 2, kSide / 2);
    glDeleteVertexArrays(1, &vao);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);
}

} // namespace
