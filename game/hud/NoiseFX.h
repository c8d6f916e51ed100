#pragma once

#include <memory>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioEmitter;
class Material;
} // namespace engine

// The static over the picture and its hiss, stronger as a chasing nextbot closes in. The nextbots
// report their distance every frame; with several chasers the nearest one of the frame counts,
// whichever order they report in. The player's death silences it, as it silences the nextbots.
class NoiseFX : public engine::Component {
public:
    float maxDistanceToShowNoise = 30.0f;
    float minNoiseAlpha = 0.0f;
    float maxNosieAlpha = 0.6f;
    // The overlay's material: its "_Alpha" is the static's strength.
    std::shared_ptr<engine::Material> material;

    // The hiss on this object, silenced, and "_Alpha" 0.
    void Awake() override;
    // The player's death clears the noise: the nextbots that struck last report no more.
    void Start() override;
    void OnDestroy() override;
    // A frozen round (a panel, the tutorial, an ad) hears no hiss; the picture keeps its static.
    void LateUpdate() override;
    // A nextbot at `distance`: the static and hiss for it, unless a nearer one reported this frame.
    // 0 or less is as near as it gets; `maxDistanceToShowNoise` or more gives the least static and silence.
    void SetNoise(float distance);
    // The player's comfort setting for the overlay and the hiss, 0..1, read at once from the store;
    // both are scaled by it.
    static float strength();

    // The nearest distance applied this frame (while the frame lasts).
    float lastDistance() const { return _distance; }

private:
    // Shows the noise for `distance`, whoever reports it.
    void Show(float distance);

    engine::Ref<engine::AudioEmitter> _hiss;
    engine::Callbacks<>::Id _onDeath = 0;
    long _frame = -1;
    float _distance = 0.0f;
};
