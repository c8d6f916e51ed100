#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/state/FastSingleton.h"

namespace engine {
class Button;
}

class AdsSpeedBtn;
class FloatVariable;
class SC_FPSController;

// Decides when the two rewarded boost buttons show. Neither shows while no rewarded ad is ready.
// The speed button shows otherwise, pressable while no boost runs. The health button hides while
// health is full; while the player is hurt it shows for SHOW_HEALTH_SECONDS, hides for 3 or 4
// seconds, and shows again (scaled seconds).
class RewardAdsController : public FastSingleton<RewardAdsController> {
public:
    static constexpr float SHOW_HEALTH_SECONDS = 6.0f;
    // The pause between two showings is drawn from [HIDE_HEALTH_MIN, HIDE_HEALTH_MAX): 3 or 4 s.
    static constexpr int HIDE_HEALTH_MIN = 3;
    static constexpr int HIDE_HEALTH_MAX = 5;

    engine::Ref<engine::Button> x2SpeedBtn;
    engine::Ref<engine::Button> recoverHealthBtn;
    engine::Ref<AdsSpeedBtn> speedBtn;
    // Taken from its singleton at start.
    engine::Ref<SC_FPSController> playerControl;
    // Above 0 while a speed boost runs: the player's boost cell (its own when left unset).
    FloatVariable* speedyVariable = nullptr;
    // The health button is inside its show-or-pause cycle.
    bool isPending = false;

    void Start() override;
    void Update() override;

    bool IsFreeDoubleSpeed() const;
    bool IsFreeHealth() const;
    void HideHealthBtn();
    void ShowHealthAgain();
    void ShowHealthBtn();
    // The end of a speed boost, from the player.
    void ShowDoubleSpeedAgain();
    void EnableHealthBtn();

private:
    SC_FPSController* Player();
};
