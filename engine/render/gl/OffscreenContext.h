#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine::gl {

// A GL 3.3 core context with no display, through SDL's offscreen video driver (EGL, Mesa's
// software rasteriser on a machine without a GPU). For tests and screenshots. Draws into a
// framebuffer of its own of the given size.
class OffscreenContext {
public:
    // Null with `error` set when no context can be made.
    static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string* error = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    // Binds the framebuffer for drawing (the renderer draws into whatever is bound).
    void Bind() const;
    // RGBA8, rows top to bottom.
    std::vector<unsigned char> ReadPixels() const;
    // False (with a log line) when the file cannot be written.
    bool SavePng(const std::string& path) const;

private:
    OffscreenContext() = default;

    void* _window = nullptr;
    void* _context = nullptr;
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _depth = 0;
    int _width = 0;
    int _height = 0;
};

// Writes RGBA8 pixels (rows top to bottom) as a PNG; false with a log line when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

} // namespace engine::gl
