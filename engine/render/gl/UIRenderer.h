#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "engine/render/gl/GLTextureCache.h"

namespace engine::gl {

// Draws every enabled canvas of the running engine over the bound framebuffer, bottom canvas first,
// and the frame-time overlay when it is on. Inside a canvas, objects go in hierarchy order (parents
// before children, later siblings on top): each active object with an enabled UIRect draws its
// enabled widgets, in component order, at UIRect::ScreenRect(). A Canvas further down starts a UI
// of its own and draws in its own turn.
//
// - Image: its sprite tinted by its colour; fillAmount keeps the left part of the sprite (texture
//   cut, not squashed). A sprite name with neither '/' nor '.' is "<name>.png" in the UI folder
//   (TextureFolders), anything else a path as given (relative to the asset roots, or absolute).
//   Empty: plain colour.
// - Button and TouchButton have no look of their own: the Images on their object draw darker while
//   pressed, and a Button's greyed while it is not interactable.
// - A Toggle with an Image on its object draws that Image dimmed while off, greyed while not
//   interactable.
// - Label: text in the UI fonts (see FontLibrary, TextLayout, RichText for the markup).
// - Joystick: the knob ("joystick_knob", darker while a touch drives it), moved by Direction() times
//   half the rect's smaller side times handleRange (so it sits under the finger); the base ring
//   ("joystick_base") too, unless an Image on its object is the base.
// - Built-in looks, for a bare Slider or Toggle only (no Image on its object or anywhere below it;
//   once the game puts Images there, they draw by themselves): a Slider's track ("slider_track"),
//   fill up to the value ("slider_fill") and handle at the value's x ("slider_handle"); a Toggle's
//   "toggle_on" / "toggle_off" filling its rect. These names are files in the UI folder; while the
//   files are missing, plain shapes stand in.
//
// Needs a current GL 3.3 context for its whole life. After the first frames with the same labels
// and sprites, drawing allocates nothing beyond the list Canvas::InDrawOrder() returns.
class UIRenderer {
public:
    explicit UIRenderer(GLTextureCache& textures);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Blending on, depth test off while drawing; both are put back.
    void Draw(int width, int height);

    // The overlay shows, top left, the last frame's milliseconds and the average and worst of the
    // last 120 reported frames.
    void SetFrameTimeOverlay(bool on);
    bool frameTimeOverlay() const;
    // The overlay's box, in pixels.
    static constexpr glm::vec2 OVERLAY_SIZE{200.0f, 46.0f};
    // Where the overlay's box goes: its top-left corner, in pixels right of and down from the
    // screen's top-left corner, so a game can keep it off its own HUD. (8, 8) until set.
    void SetFrameTimeOverlayPlace(glm::vec2 fromTopLeft);
    // The last frame's cost, for the overlay.
    void ReportFrameTime(float milliseconds);

    // Draw calls of the last Draw (one per texture switch).
    int drawCalls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine::gl
