/*
 * Builds a hidden SDL window, a GL context and a framebuffer with colour and depth-stencil
 * storage, then reads the drawn picture back for saving. Create hands the context over with its
 * framebuffer bound and its viewport set, so drawing can start at once. After another framebuffer
 * has been bound, Bind brings this one back. SavePng chains ReadPixels, which flips the rows, into
 * WritePng, which also works on pixels from elsewhere.
 */
#include "engine/render/gl/OffscreenContext.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine::gl {

// Each step stores its handle in ctx as soon as it exists, so an early return through fail lets
// the destructor release just what was made.
std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<OffscreenContext> {
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    // SDL picks its video driver during initialisation, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("no offscreen video: ") + SDL_GetError());
    }
    // SDL reads these attributes when it creates the window and context; set later, they would not
    // affect this one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    std::unique_ptr<OffscreenContext> ctx(new OffscreenContext());
    ctx->_width = width;
    ctx->_height = height;
    SDL_Window* window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        return fail(std::string("no offscreen window: ") + SDL_GetError());
    }
    ctx->_window = window;
    // SDL also makes the new context current, which the GL calls below depend on.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        return fail(std::string("no GL 3.3 context: ") + SDL_GetError());
    }
    ctx->_context = context;

    glGenFramebuffers(1, &ctx->_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, ctx->_framebuffer);
    glGenRenderbuffers(1, &ctx->_color);
    glBindRenderbuffer(GL_RENDERBUFFER, ctx->_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ctx->_color);
    glGenRenderbuffers(1, &ctx->_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, ctx->_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, ctx->_depth);
    // Some drivers may refuse a combination of formats or sizes; drawing into an incomplete
    // framebuffer would give GL errors instead of a picture.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return fail("offscreen framebuffer is incomplete");
    }
    glViewport(0, 0, width, height);
    return ctx;
}

// Goes in reverse order of creation: GL objects need their context, and the context belongs to the
// window. Handles still null or 0 after a failed Create are skipped.
OffscreenContext::~OffscreenContext() {
    if (_context) {
        if (_framebuffer) {
            glDeleteFramebuffers(1, &_framebuffer);
            glDeleteRenderbuffers(1, &_color);
            glDeleteRenderbuffers(1, &_depth);
        }
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
    if (_window) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    }
}

void OffscreenContext::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
}

// Leaves this framebuffer bound afterwards, for reading and drawing alike.
std::vector<unsigned char> OffscreenContext::ReadPixels() const {
    std::vector<unsigned char> pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first.
    const size_t row = static_cast<size_t>(_width) * 4;
    // Swaps each row with its mirror row. With 5 rows, 0 swaps with 4 and 1 with 3, and the middle
    // row stays put.
    for (int y = 0; y < _height / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<long>(y * row), pixels.begin() + static_cast<long>((y + 1) * row),
                         pixels.begin() + static_cast<long>((_height - 1 - y) * row));
    }
    return pixels;
}

bool OffscreenContext::SavePng(const std::string& path) const { return WritePng(path, _width, _height, ReadPixels()); }

// rgba must hold width * height * 4 bytes, tightly packed; the size is not checked here.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("cannot write the picture " + path);
        return false;
    }
    return true;
}

} // namespace engine::gl
