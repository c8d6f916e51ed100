#include "game/hud/NoiseFX.h"

void NoiseFX::SetNoise(float /*distance*/) {}
