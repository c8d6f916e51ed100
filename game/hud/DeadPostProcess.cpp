#include "game/hud/DeadPostProcess.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Material.h"

namespace {
constexpr const char* OVERLAY_COLOR = "_OverlayColor";
}

void DeadPostProcess::OnEnable() {
    // A second enabling starts the fade over.
    if (_fade != 0) {
        StopRoutine(_fade);
    }
    _fade = StartRoutine(IEFade());
}

void DeadPostProcess::OnDisable() {
    if (_fade != 0) {
        StopRoutine(_fade);
        _fade = 0;
    }
}

engine::Routine DeadPostProcess::IEFade() {
    if (!material) {
        co_return;
    }
    material->SetColor(OVERLAY_COLOR, startColor);
    float c = 0.0f;
    while (c < timeEffect) {
        c += engine::Time::deltaTime();
        const float t = timeEffect > 0.0f ? std::clamp(c / timeEffect, 0.0f, 1.0f) : 1.0f;
        material->SetColor(OVERLAY_COLOR, startColor + (endColor - startColor) * t);
        co_await engine::NextFrame{};
    }
    // A zero or negative length lands on the end colour at once.
    material->SetColor(OVERLAY_COLOR, endColor);
}
