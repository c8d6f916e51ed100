/*
 * Makes a glow swell and fade by moving a phase from 0 to 1 and turning it into the picture's
 * alpha.
 */
#include "game/hud/AttentionPulse.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace {
constexpr float TWO_PI = 6.2831853f;
}

void AttentionPulse::OnEnable() {
    _phase = 0.0f;
    if (engine::Image* g = glow.get()) {
        g->sceneObject().SetActive(true);
    }
}

void AttentionPulse::OnDisable() {
    if (engine::Image* g = glow.get()) {
        g->sceneObject().SetActive(false);
    }
}

void AttentionPulse::Update() {
    engine::Image* g = glow.get();
    if (!g) {
        return;
    }
    // Scaled time: a frozen round's HUD stands still.
    _phase = std::fmod(_phase + engine::Time::deltaTime() / PERIOD_SECONDS, 1.0f);
    // A raised cosine has no jump where the phase wraps: alpha is 0 at phase 0, 0.45 at 0.25 and
    // 0.9 at 0.5.
    g->color.w = MAX_ALPHA * 0.5f * (1.0f - std::cos(_phase * TWO_PI));
}
