#pragma once

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/GLTextureCache.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/UIRenderer.h"

// Draws the live UI at `size` over the menus' dark grey into an offscreen picture, saves it as
// facechase-<name>.png in the temporary folder for a look, and returns the context so the test can
// read its pixels. `prepare` sets the renderer up first. Null, with a failure recorded, when no GL
// context can be made.
inline std::unique_ptr<engine::gl::OffscreenContext>
DrawUIPicture(glm::ivec2 size, const std::string& name,
              const std::function<void(engine::gl::UIRenderer&)>& prepare = {}) {
    std::string error;
    auto ctx = engine::gl::OffscreenContext::Create(size.x, size.y, &error);
    EXPECT_NE(ctx, nullptr) << error;
    if (!ctx) {
        return nullptr;
    }
    engine::gl::GLTextureCache textures;
    engine::gl::UIRenderer ui(textures);
    if (prepare) {
        prepare(ui);
    }
    ctx->Bind();
    glClearColor(40 / 255.0f, 44 / 255.0f, 52 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Draw(size.x, size.y);
    EXPECT_EQ(engine::gl::CheckErrors(name), 0);
    const auto path = std::filesystem::temp_directory_path() / ("facechase-" + name + ".png");
    EXPECT_TRUE(ctx->SavePng(path.string()));
    std::cout << name << " picture: " << path.string() << "\n";
    return ctx;
}
