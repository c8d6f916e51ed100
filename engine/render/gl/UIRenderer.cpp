/*
 * Walks the object tree of each canvas and turns its widgets into textured quads, all added to one
 * batch between Begin and End. Control goes from Draw to the recursive DrawObject, then to
 * DrawWidgets, which picks a drawing method per component; built-in shapes go through Sprite,
 * which finds their texture on first use. Texture lookups, text buffers and the frame-time history
 * live in Impl and persist between frames. Later quads are meant to cover earlier ones, so the
 * order of the Add calls is the stacking order.
 */
#include "engine/render/gl/UIRenderer.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/core/AssetPaths.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFolders.h"
#include "engine/render/gl/FontLibrary.h"
#include "engine/render/gl/QuadBatch.h"
#include "engine/render/gl/RichText.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UIRect.h"

namespace engine::gl {

namespace {

constexpr glm::vec4 PRESSED{0.7f, 0.7f, 0.7f, 1.0f};
constexpr glm::vec4 GREYED{0.55f, 0.55f, 0.55f, 0.6f};
constexpr glm::vec4 TOGGLE_OFF{0.75f, 0.75f, 0.75f, 0.7f};
constexpr size_t FRAME_HISTORY = 120;

// These values index BUILT_IN_NAMES, looks and the TINTS table in Sprite, so a new entry needs its
// place in each, in the same order, before BuiltInCount.
enum BuiltIn { SliderTrack, SliderFill, SliderHandle, ToggleOn, ToggleOff, JoystickBase, JoystickKnob, BuiltInCount };
constexpr std::array<const char*, BuiltInCount> BUILT_IN_NAMES = {
    "slider_track", "slider_fill", "slider_handle", "toggle_on", "toggle_off", "joystick_base", "joystick_knob"};

// An anti-aliased white disc, or a ring when `inner` > 0 (radii as fractions of half the side).
std::shared_ptr<const Texture> RoundTexture(const char* name, float inner) {
    constexpr int SIDE = 64;
    // Colour stays white in all texels, the transparent ones included, and only alpha is written
    // below; the tint given at draw time decides the colour.
    std::vector<std::uint8_t> rgba(SIDE * SIDE * 4, 255);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            // Samples at the texel's centre, which keeps the shape symmetric: x = 0 gives -0.984
            // and x = 63 gives +0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / (SIDE * 0.5f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (SIDE * 0.5f) - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float edge = 2.0f / SIDE; // one texel, in radius units
            // Alpha falls from 1 to 0 over the last texel before radius 1. For a ring it also
            // climbs over one texel from the inner radius: with inner 0.82, from 0 at 0.82 to full
            // at about 0.851.
            float a = std::clamp((1.0f - r) / edge, 0.0f, 1.0f);
            if (inner > 0.0f) {
                a = std::min(a, std::clamp((r - inner) / edge, 0.0f, 1.0f));
            }
            rgba[static_cast<size_t>((y * SIDE + x) * 4 + 3)] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    }
    return Texture::FromPixels(name, SIDE, SIDE, std::move(rgba));
}

// The first enabled component of the type, or null. A disabled one is passed over, so it doesn't
// hide an enabled one listed after it.
template <typename T> T* Live(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled()) {
            return t;
        }
    }
    return nullptr;
}

// An Image on the object or anywhere below it, active or not: the game styled it itself.
bool HasImageBelow(SceneObject& o) {
    if (o.GetComponent<Image>()) {
        return true;
    }
    // Depth first, ending at the first Image found. Unlike DrawObject, this doesn't stop at a
    // nested Canvas. It runs again on each draw, so Images added or removed by the game count from
    // the next frame.
    for (Transform* child : o.transform().children()) {
        if (HasImageBelow(child->sceneObject())) {
            return true;
        }
    }
    return false;
}

} // namespace

struct UIRenderer::Impl {
    explicit Impl(GLTextureCache& t) : textures(t) {}

    void DrawObject(SceneObject& o, bool canvasRoot);
    void DrawWidgets(SceneObject& o, const Rect& rect);
    void DrawImage(const Image& image, const Rect& rect, glm::vec4 state);
    void DrawLabel(const Label& label, const Rect& rect);
    void DrawSlider(const Slider& slider, const Rect& rect);
    void DrawJoystick(const Joystick& stick, const Rect& rect, bool ownBase);
    void DrawOverlay(int height);
    void Sprite(BuiltIn which, glm::vec2 min, glm::vec2 max, glm::vec4 tint, float fill = 1.0f);
    unsigned SpriteTexture(const std::string& sprite);
    glm::vec4 StateTint(const SceneObject& o) const;

    // Held by reference, so the cache must outlive the renderer.
    GLTextureCache& textures;
    QuadBatch batch;
    FontLibrary fonts;
    // Scratch shared by the labels and the overlay: each Parse and Layout replaces the previous
    // result, so the quads must go into the batch before the next text is laid out.
    RichText rich;
    TextLayout layout;
    // Texture by sprite name as widgets spell it. Entries are never dropped, so a name keeps its
    // texture for the renderer's life.
    std::unordered_map<std::string, unsigned> sprites;

    struct Look {
        bool resolved = false;
        unsigned texture = 0;
        glm::vec4 tint{1.0f}; // for the stand-in shape
    };
    std::array<Look, BuiltInCount> looks;
    std::shared_ptr<const Texture> disc;
    std::shared_ptr<const Texture> ring;

    bool overlay = false;
    glm::vec2 overlayPlace{8.0f, 8.0f};
    // Ring buffer of reported times: frameNext is the slot to write next, frameCount how many
    // slots hold a value.
    std::array<float, FRAME_HISTORY> frames{};
    size_t frameCount = 0;
    size_t frameNext = 0;
    float lastFrameMs = 0.0f;
    char overlayText[96] = {};
};

unsigned UIRenderer::Impl::SpriteTexture(const std::string& sprite) {
    if (sprite.empty()) {
        return textures.White();
    }
    // A hit skips building the path, which would otherwise cost string work for each image in each
    // frame.
    if (auto it = sprites.find(sprite); it != sprites.end()) {
        return it->second;
    }
    const unsigned texture = textures.Get(TextureFolders::UIPath(sprite));
    sprites.emplace(sprite, texture);
    return texture;
}

// Draws a built-in shape, keeping the left `fill` part of it. With x from 100 to 300 and fill
// 0.25, the quad ends at x = 150 and u at 0.25, so the picture is cut rather than squeezed.
void UIRenderer::Impl::Sprite(BuiltIn which, glm::vec2 min, glm::vec2 max, glm::vec4 tint, float fill) {
    Look& look = looks[which];
    if (!look.resolved) {
        // Set before the lookup and never reset: the disk is asked once per shape, and a picture
        // that appears later isn't picked up by this renderer.
        look.resolved = true;
        const std::string path = TextureFolders::UIPath(BUILT_IN_NAMES[which]);
        std::error_code ec;
        if (std::filesystem::exists(AssetPaths::Resolve(path), ec)) {
            look.texture = textures.Get(path);
        } else {
            // Stand-ins until the generated pictures are there.
            static constexpr std::array<glm::vec4, BuiltInCount> TINTS = {glm::vec4(0.1f, 0.1f, 0.1f, 0.55f),
                                                                          glm::vec4(0.95f, 0.95f, 0.95f, 0.9f),
                                                                          glm::vec4(1.0f),
                                                                          glm::vec4(0.3f, 0.8f, 0.45f, 0.9f),
                                                                          glm::vec4(0.35f, 0.35f, 0.35f, 0.8f),
                                                                          glm::vec4(1.0f, 1.0f, 1.0f, 0.45f),
                                                                          glm::vec4(1.0f, 1.0f, 1.0f, 0.75f)};
            look.tint = TINTS[which];
            if (which == SliderHandle || which == JoystickKnob) {
                disc = disc ? disc : RoundTexture("ui disc", 0.0f);
                look.texture = textures.Get(disc);
            } else if (which == JoystickBase) {
                // An inner radius of 0.82 leaves a band as wide as 18% of the radius.
                ring = ring ? ring : RoundTexture("ui ring", 0.82f);
                look.texture = textures.Get(ring);
            } else {
                look.texture = textures.White();
            }
        }
    }
    fill = std::clamp(fill, 0.0f, 1.0f);
    const glm::vec2 cut{min.x + (max.x - min.x) * fill, max.y};
    batch.Add(look.texture, min, cut, {0.0f, 0.0f}, {fill, 1.0f}, look.tint * tint);
}

// Product of the tints from the object's own enabled widgets; parents aren't consulted, so an
// Image on a child of a Button doesn't darken with it. A pressed Button together with a Toggle
// that is off gives 0.7 * 0.75 = 0.525 per colour channel and alpha 0.7.
glm::vec4 UIRenderer::Impl::StateTint(const SceneObject& o) const {
    glm::vec4 tint{1.0f};
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        if (const auto* button = dynamic_cast<const Button*>(c.get())) {
            // Not being interactable is tested first, so it wins over pressed.
            tint *= !button->interactable ? GREYED : button->isPressed() ? PRESSED : glm::vec4(1.0f);
        } else if (const auto* touch = dynamic_cast<const TouchButton*>(c.get())) {
            tint *= touch->isPressed() ? PRESSED : glm::vec4(1.0f);
        } else if (const auto* toggle = dynamic_cast<const Toggle*>(c.get())) {
            tint *= !toggle->interactable ? GREYED : toggle->isOn() ? glm::vec4(1.0f) : TOGGLE_OFF;
        }
    }
    return tint;
}

void UIRenderer::Impl::DrawImage(const Image& image, const Rect& rect, glm::vec4 state) {
    // Clamped because a larger amount would push the quad past the rect and the u coordinate past
    // the sprite.
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    const glm::vec2 max{rect.min.x + rect.size().x * fill, rect.max.y};
    batch.Add(SpriteTexture(image.sprite), rect.min, max, {0.0f, 0.0f}, {fill, 1.0f}, image.color * state);
}

void UIRenderer::Impl::DrawLabel(const Label& label, const Rect& rect) {
    if (label.text.empty() || label.fontSize <= 0.0f) {
        return;
    }
    rich.Parse(label.text, label.richText, {false, label.color, label.fontSize});
    layout.Layout(rich, fonts, rect, label.align, label.verticalAlign);
    // Glyph positions are already final screen pixels; they go to the batch unchanged, with the
    // colour of their own style.
    for (const TextLayout::Quad& q : layout.quads()) {
        batch.Add(*q.atlas, q.min, q.max, q.uvMin, q.uvMax, q.color);
    }
}

void UIRenderer::Impl::DrawSlider(const Slider& slider, const Rect& rect) {
    const glm::vec4 tint = slider.interactable ? glm::vec4(1.0f) : GREYED;
    const float span = slider.maxValue - slider.minValue;
    // Equal limits would divide by zero, so the handle then sits at the left end. Limits in
    // reverse order still work: from 10 down to 0, value 4 gives -6 / -10 = 0.6.
    const float t = span != 0.0f ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
    const float h = rect.size().y;
    // The bar is half the rect's height, centred; the handle is a square as tall as the rect.
    const glm::vec2 barMin{rect.min.x, rect.min.y + h * 0.25f};
    const glm::vec2 barMax{rect.max.x, rect.max.y - h * 0.25f};
    // Track, fill, handle: each overlaps the one before. In a 200 x 40 rect at the origin with t =
    // 0.4, the bar spans y 10 to 30, the fill ends at x = 80 and the handle covers x 60 to 100. At
    // either end the handle sticks out of the rect by half its width.
    Sprite(SliderTrack, barMin, barMax, tint);
    Sprite(SliderFill, barMin, barMax, tint, t);
    const float x = rect.min.x + rect.size().x * t;
    Sprite(SliderHandle, {x - h * 0.5f, rect.min.y}, {x + h * 0.5f, rect.max.y}, tint);
}

void UIRenderer::Impl::DrawJoystick(const Joystick& stick, const Rect& rect, bool ownBase) {
    if (!ownBase) {
        Sprite(JoystickBase, rect.min, rect.max, glm::vec4(1.0f));
    }
    // The smaller side sets the scale, so travel is equal in both axes. A 200 x 100 rect gives
    // half = 50: a full push right with range 1 moves the knob's centre by 50, and the knob is 45
    // wide.
    const float half = std::min(rect.size().x, rect.size().y) * 0.5f;
    // A range of zero or less counts as 1, so the knob still moves.
    const float range = stick.handleRange > 0.0f ? stick.handleRange : 1.0f;
    const glm::vec2 centre = rect.center() + stick.Direction() * half * range;
    const float knob = half * 0.45f;
    Sprite(JoystickKnob, centre - knob, centre + knob, stick.isDriven() ? PRESSED : glm::vec4(1.0f));
}

void UIRenderer::Impl::DrawWidgets(SceneObject& o, const Rect& rect) {
    // Worked out before the loop, so a Button or Toggle listed after the Image still tints it.
    // Only Images receive it: labels, joysticks and the built-in looks don't.
    const glm::vec4 state = StateTint(o);
    const bool hasImage = o.GetComponent<Image>() != nullptr;
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        Component* component = c.get();
        if (const auto* image = dynamic_cast<const Image*>(component)) {
            DrawImage(*image, rect, state);
        } else if (const auto* label = dynamic_cast<const Label*>(component)) {
            DrawLabel(*label, rect);
        } else if (const auto* stick = dynamic_cast<const Joystick*>(component)) {
            // Components draw in list order, so an Image listed after the Joystick covers the
            // knob.
            DrawJoystick(*stick, rect, hasImage);
        } else if (const auto* slider = dynamic_cast<const Slider*>(component)) {
            if (!HasImageBelow(o)) {
                DrawSlider(*slider, rect);
            }
        } else if (const auto* toggle = dynamic_cast<const Toggle*>(component)) {
            // With an Image on this object the toggle's state already shows through StateTint;
            // drawing the built-in look as well would cover or double it.
            if (!HasImageBelow(o)) {
                Sprite(toggle->isOn() ? ToggleOn : ToggleOff, rect.min, rect.max,
                       toggle->interactable ? glm::vec4(1.0f) : GREYED);
            }
        }
    }
}

void UIRenderer::Impl::DrawObject(SceneObject& o, bool canvasRoot) {
    // A nested Canvas is skipped with its whole subtree here, because Draw reaches it through its
    // own entry in the canvas list, with canvasRoot set. Without the test its widgets would be
    // drawn twice.
    if (!o.activeInHierarchy() || o.destroying() || (!canvasRoot && o.GetComponent<Canvas>())) {
        return;
    }
    // Without an enabled UIRect the object itself draws nothing, but its children are still
    // visited.
    if (const UIRect* rect = Live<UIRect>(o)) {
        DrawWidgets(o, rect->ScreenRect());
    }
    for (Transform* child : o.transform().children()) {
        DrawObject(child->sceneObject(), false);
    }
}

void UIRenderer::Impl::DrawOverlay(int height) {
    float sum = 0.0f;
    float worst = 0.0f;
    // Slots fill from index 0, so the first frameCount entries are the valid ones even before the
    // ring is full. Their order doesn't matter for a sum and a maximum.
    for (size_t i = 0; i < frameCount; ++i) {
        sum += frames[i];
        worst = std::max(worst, frames[i]);
    }
    const float average = frameCount ? sum / static_cast<float>(frameCount) : 0.0f;
    // The buffer size bounds the write, so longer text would be cut off, still terminated.
    std::snprintf(overlayText, sizeof overlayText, "%.1f ms\navg %.1f  max %.1f", lastFrameMs, average, worst);
    // Wide enough for three-digit times on one line each.
    const float top = static_cast<float>(height) - overlayPlace.y;
    const Rect box{{overlayPlace.x, top - OVERLAY_SIZE.y}, {overlayPlace.x + OVERLAY_SIZE.x, top}};
    batch.Add(textures.White(), box.min, box.max, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.85f});
    rich.Parse(overlayText, false, {false, glm::vec4(1.0f), 14.0f});
    // Insets the text by 8 pixels left and right, leaving 184 of the box's 200 as the wrapping
    // width.
    const Rect inner{box.min + glm::vec2(8.0f, 0.0f), box.max - glm::vec2(8.0f, 0.0f)};
    layout.Layout(rich, fonts, inner, TextAlign::Left, VerticalAlign::Middle);
    for (const TextLayout::Quad& q : layout.quads()) {
        batch.Add(*q.atlas, q.min, q.max, q.uvMin, q.uvMax, q.color);
    }
}

UIRenderer::UIRenderer(GLTextureCache& textures) : _impl(std::make_unique<Impl>(textures)) {}
// Defined here, where Impl is complete: unique_ptr can't delete the type that the header only
// declares.
UIRenderer::~UIRenderer() = default;

void UIRenderer::Draw(int width, int height) {
    Impl& d = *_impl;
    // Rects are in the screen's pixels (Input::screenSize); the target may be smaller (resolution scale).
    d.batch.Begin(width, height, Input::screenSize());
    for (Canvas* canvas : Canvas::InDrawOrder()) {
        d.DrawObject(canvas->sceneObject(), true);
    }
    // After the canvases, so the overlay lies on top of them. It gets the screen's height, not the
    // target's: with a 1080 pixel screen drawn into a 540 pixel target, positions still count in
    // 1080.
    if (d.overlay) {
        d.DrawOverlay(static_cast<int>(Input::screenSize().y));
    }
    d.batch.End();
}

void UIRenderer::SetFrameTimeOverlay(bool on) {
    _impl->overlay = on;
}
bool UIRenderer::frameTimeOverlay() const {
    return _impl->overlay;
}
void UIRenderer::SetFrameTimeOverlayPlace(glm::vec2 fromTopLeft) {
    _impl->overlayPlace = fromTopLeft;
}

// Records whether or not the overlay is on, so its average covers past frames as soon as it is
// switched on. The 121st report goes to slot 0, replacing the oldest time, and frameCount stays at
// 120.
void UIRenderer::ReportFrameTime(float milliseconds) {
    Impl& d = *_impl;
    d.lastFrameMs = milliseconds;
    d.frames[d.frameNext] = milliseconds;
    d.frameNext = (d.frameNext + 1) % FRAME_HISTORY;
    d.frameCount = std::min(d.frameCount + 1, FRAME_HISTORY);
}

int UIRenderer::drawCalls() const {
    return _impl->batch.drawCalls();
}

} // namespace engine::gl
