#include "game/hud/NoiseFX.h"

#include "game/state/ComfortSettings.h"

float NoiseFX::strength() {
    return ComfortSettings::Current().noiseStrength;
}

void NoiseFX::SetNoise(float /*distance*/) {}
