#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine::gl {

// A TrueType face read whole from a file (stb_truetype): metrics and glyph bitmaps, CPU only.
// Sizes are em sizes in pixels.
class Font {
public:
    // Null when the file cannot be read or holds no font.
    static std::unique_ptr<Font> Load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return _path; }

    struct LineMetrics {
        float ascent = 0.0f;  // above the baseline
        float descent = 0.0f; // below it, negative
        float lineGap = 0.0f;
    };
    LineMetrics Metrics(float pixelSize) const;
    // 0 when the face has no glyph for the code point (the face's "missing" box).
    int GlyphIndex(char32_t codepoint) const;
    float Advance(int glyph, float pixelSize) const;
    float Kerning(int left, int right, float pixelSize) const;

    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;                        // from the pen, pixels right
        int top = 0;                         // from the baseline, pixels up to the first row
        std::vector<unsigned char> coverage; // rows top first
    };
    // Rasterises one glyph into `out`, reusing its storage.
    void Rasterise(int glyph, float pixelSize, Bitmap& out) const;

private:
    Font() = default;
    float Scale(float pixelSize) const;

    struct Face;
    std::string _path;
    std::vector<unsigned char> _data;
    std::unique_ptr<Face> _face;
};

} // namespace engine::gl
