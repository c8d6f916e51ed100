/*
 * Shows how much of a speed boost is left: Start settles which cell to read and what counts as
 * full, and Update turns the two into the picture's fill.
 */
#include "game/hud/FastRunBar.h"

#include "engine/ui/Image.h"
#include "game/hud/StaminaBar.h"
#include "game/player/SC_FPSController.h"
#include "game/services/RemoteConfigData.h"
#include "game/services/RemoteConfigSDK.h"
#include "game/state/FloatVariable.h"

void FastRunBar::Start() {
    if (const SC_FPSController* player = SC_FPSController::instance.get(); player && !staminaSO) {
        staminaSO = player->fastSpeedVariable;
    }
    const RemoteConfigData* remote = remoteConfig;
    if (!remote) {
        if (auto* sdk = Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK::instance()) {
            remote = &sdk->remoteConfigData;
        }
    }
    // Brings seconds to the cell's unit, tenths of a second: a 15-second boost is full at 150.
    maxStamina = (remote ? remote->timeDoubleSpeed : RemoteConfigData{}.timeDoubleSpeed) * 10.0f;
}

void FastRunBar::Update() {
    if (engine::Image* fill = staminaFillImg.get(); fill && staminaSO) {
        fill->fillAmount = StaminaBar::Fraction(staminaSO->value, maxStamina);
    }
}
