/*
 * Polls ad readiness, the boost cell and the player's health each frame and shows or hides the two
 * buttons to match. The health button's rhythm is a chain of two delayed calls: the poll shows it
 * and schedules the hide, the hide schedules the end of the pause, and that end clears
 * `isPending`, so a later poll can start the next showing.
 */
#include "game/hud/RewardAdsController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/hud/AdsSpeedBtn.h"
#include "game/player/SC_FPSController.h"
#include "game/services/AdsManager.h"
#include "game/state/FloatVariable.h"
#include "game/state/GameData.h"

namespace {

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.get()) {
        b->sceneObject().SetActive(shown);
    }
}

} // namespace

void RewardAdsController::Start() {
    Player();
}

void RewardAdsController::Update() {
    const AdsManager* ads = AdsManager::instance.get();
    if (!ads || !ads->IsRewardAdsReady()) {
        SetShown(x2SpeedBtn, false);
        SetShown(recoverHealthBtn, false);
        return;
    }
    SC_FPSController* player = Player();
    // Taken once, from the first player found; a cell assigned beforehand is kept. With no cell at
    // all the speed button stays pressable.
    if (!speedyVariable && player) {
        speedyVariable = player->fastSpeedVariable;
    }
    SetShown(x2SpeedBtn, true);
    if (engine::Button* speed = x2SpeedBtn.get()) {
        speed->interactable = !speedyVariable || speedyVariable->value <= 0.0f;
    }
    if (!player || player->CalculatePercentHP() == 1.0f) {
        SetShown(recoverHealthBtn, false);
        return;
    }
    // A delay is already running. Going on would schedule another hide each frame while the player
    // is hurt.
    if (isPending) {
        return;
    }
    isPending = true;
    SetShown(recoverHealthBtn, true);
    Invoke([this] { HideHealthBtn(); }, SHOW_HEALTH_SECONDS);
}

bool RewardAdsController::IsFreeDoubleSpeed() const {
    return GameData::IsFreeDoubleSpeed();
}

bool RewardAdsController::IsFreeHealth() const {
    return GameData::IsFreeHealth();
}

void RewardAdsController::HideHealthBtn() {
    SetShown(recoverHealthBtn, false);
    ShowHealthAgain();
    engine::Log::Info("Hide Health");
}

void RewardAdsController::ShowHealthAgain() {
    const int seconds = engine::Random::Range(HIDE_HEALTH_MIN, HIDE_HEALTH_MAX);
    isPending = true;
    Invoke([this] { ShowHealthBtn(); }, static_cast<float>(seconds));
}

void RewardAdsController::ShowHealthBtn() {
    isPending = false;
}

void RewardAdsController::ShowDoubleSpeedAgain() {
    if (AdsSpeedBtn* speed = speedBtn.get()) {
        speed->TurnOffBtn();
    }
}

void RewardAdsController::EnableHealthBtn() {
    SetShown(recoverHealthBtn, true);
}

// Looks the singleton up again while the reference is empty, so a player that appears after Start
// is still found; can return null.
SC_FPSController* RewardAdsController::Player() {
    if (!playerControl) {
        playerControl = SC_FPSController::instance.get();
    }
    return playerControl.get();
}
