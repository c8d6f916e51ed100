#include "engine/render/gl/OffscreenContext.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace {

TEST(OffscreenContextTest, ClearsAndReadsBackTopRowFirst) {
    std::string error;
    auto ctx = engine::gl::OffscreenContext::Create(64, 32, &error);
    ASSERT_NE(ctx, nullptr) << error;
    ctx->Bind();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Paint the top half red to see the row order.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 16, 64, 16);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const auto pixels = ctx->ReadPixels();
    ASSERT_EQ(pixels.size(), 64u * 32u * 4u);
    EXPECT_EQ(pixels[0], 255);               // top-left is red
    EXPECT_EQ(pixels[(31 * 64) * 4 + 2], 255); // bottom-left is blue
}

} // namespace
