#pragma once

#include <glm/vec2.hpp>

#include "engine/core/SceneObject.h"
#include "game/hud/HudTemplate.h"

struct LevelData;
class TuningAssets;

// Builds the level's player: character mover and knock-back, the first-person rig (camera pivot,
// camera rig with its animator, camera with the run zoom and bob, torch), the third-person and
// top-down cameras, one character model per roster entry, the four audio emitters, and the HUD
// with the joystick, the look area, the "Jump" button, the run button, the look-sensitivity
// slider and the bars and screen effects of HudTemplate. Call inside an ObjectBatch (a scene build
// is one).
class PlayerTemplate {
public:
    // The HUD's layout: pixel offsets from the corner each widget is anchored to.
    static constexpr glm::vec2 STICK_MIN{60.0f, 60.0f}, STICK_MAX{320.0f, 320.0f};   // bottom left
    static constexpr glm::vec2 JUMP_MIN{-220.0f, 60.0f}, JUMP_MAX{-80.0f, 200.0f};   // bottom right
    static constexpr glm::vec2 RUN_MIN{-380.0f, 60.0f}, RUN_MAX{-240.0f, 200.0f};    // bottom right
    static constexpr glm::vec2 SLIDER_MIN{-360.0f, -80.0f}, SLIDER_MAX{-60.0f, -40.0f}; // top right
    static constexpr glm::vec2 FINGER_MIN{20.0f, -44.0f}, FINGER_MAX{180.0f, -20.0f};   // top left
    // A free spot for a debug overlay's top-left corner, in pixels right of and down from the
    // screen's top-left corner: under the bars and the coin counter.
    static constexpr glm::vec2 DEBUG_OVERLAY_PLACE{FINGER_MIN.x, -HudTemplate::COIN_INFO_MIN.y + 8.0f};
    // The top-down view shows what lies below this height above the player's feet: under the
    // lowest ceiling (3 m), above the player's head.
    static constexpr float TOP_VIEW_CUT = 2.6f;
    // How long the red hit flash shows, in seconds of game time: shorter than the cooldown between
    // strikes, so each accepted strike flashes on its own.
    static constexpr float RED_FLASH_SECONDS = 0.35f;

    static engine::SceneObject& Spawn(const LevelData& level, TuningAssets* assets);
};
