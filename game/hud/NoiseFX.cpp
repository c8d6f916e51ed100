/*
 * Turns the distances that nextbots report through SetNoise into one strength for both the hiss
 * and the static on the picture. Show keeps the nearest report of a frame, so the order of the
 * callers does not matter, and the result holds until another report. Death resets it to the far
 * end, and reports are ignored until revival.
 */
#include "game/hud/NoiseFX.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEmitter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/state/ComfortSettings.h"
#include "game/state/IPlayer.h"
#include "game/state/PlayerLookup.h"
#include "game/state/SoundData.h"

namespace {
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

void NoiseFX::Awake() {
    _hiss = sceneObject().GetComponent<engine::AudioEmitter>();
    if (engine::AudioEmitter* hiss = _hiss.get()) {
        hiss->volume = 0.0f;
    }
    if (material) {
        material->SetFloat("_Alpha", 0.0f);
    }
}

void NoiseFX::Start() {
    engine::Ref<NoiseFX> self(this);
    _onDeath = PlayerLookup::OnPlayerDie().Subscribe([self] {
        if (NoiseFX* fx = self.get()) {
            fx->_frame = -1; // whatever came this frame
            fx->Show(fx->maxDistanceToShowNoise);
        }
    });
}

void NoiseFX::OnDestroy() {
    if (_onDeath != 0) {
        PlayerLookup::OnPlayerDie().Unsubscribe(_onDeath);
        _onDeath = 0;
    }
}

void NoiseFX::LateUpdate() {
    // While time stands still no report may come to lower the volume, so the hiss is muted here; a
    // later Show sets it again.
    if (engine::AudioEmitter* hiss = _hiss.get(); hiss && engine::Time::timeScale() == 0.0f) {
        hiss->volume = 0.0f;
    }
}

void NoiseFX::SetNoise(float distance) {
    // NaN would slip past the nearness test in Show and end up in the volume and the alpha.
    if (std::isnan(distance)) {
        return;
    }
    // The striker that killed the player still reports its distance as it lets go of its target;
    // a dead player hears and sees no monster until revived.
    if (const IPlayer* player = PlayerLookup::Get(); player && player->IsDie()) {
        return;
    }
    Show(distance);
}

void NoiseFX::Show(float distance) {
    const long frame = engine::Time::frameCount();
    if (frame == _frame && distance >= _distance) {
        return; // a nearer nextbot already set this frame's noise
    }
    _frame = frame;
    _distance = distance;
    // Linear from 1 at the nextbot to 0 at the maximum distance: 10 of 25 gives 0.6. Lerp clamps
    // whatever falls outside.
    const float s = maxDistanceToShowNoise > 0.0f ? (maxDistanceToShowNoise - distance) / maxDistanceToShowNoise
                                                  : (distance <= 0.0f ? 1.0f : 0.0f);
    const float comfort = strength();
    if (engine::AudioEmitter* hiss = _hiss.get()) {
        hiss->volume = engine::Time::timeScale() > 0.0f ? Lerp(0.0f, SoundData::SFXVolume(), s) * comfort : 0.0f;
    }
    if (material) {
        material->SetFloat("_Alpha", Lerp(minNoiseAlpha, maxNosieAlpha, s) * comfort);
    }
}

float NoiseFX::strength() { return ComfortSettings::Current().noiseStrength; }
