/*
 * Turns a press on a boost button into the boost itself, either at once from the free use or later
 * through the reward callback of an ad. Both routes meet in TurnOnBtn, which picks the speed
 * decoration from _freeBoostRunning, so that flag has to be set first. GameData keeps which boosts
 * are used up, while the badges ask RewardAdsController. Awake has to run before the other methods
 * can reach the button and the pulse; an empty reference to a button, pulse, decoration or player
 * is skipped.
 */
#include "game/hud/AdsSpeedBtn.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/hud/AttentionPulse.h"
#include "game/hud/RewardAdsController.h"
#include "game/player/SC_FPSController.h"
#include "game/services/AdsManager.h"
#include "game/services/ConstString.h"
#include "game/services/CoreAnalytic.h"
#include "game/state/GameData.h"

using DefaultNamespace::ConstString;
using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

namespace {

// An unset reference is passed over, so a health button can leave both running-boost groups empty.
void SetActive(const engine::Ref<engine::SceneObject>& ref, bool active) {
    if (engine::SceneObject* o = ref.get()) {
        o->SetActive(active);
    }
}

} // namespace

void AdsSpeedBtn::Awake() {
    button = sceneObject().GetComponent<engine::Button>();
    animator = sceneObject().GetComponent<AttentionPulse>();
    // Before the first showing: the speed button calls for attention until the boost is first used.
    if (btnType == AdsBtnType::SPEED) {
        SetAttention(!GameData::HasUseSpeedy());
    }
}

void AdsSpeedBtn::Start() {
    playerControl = SC_FPSController::instance.get();
    // Without a controller the ad badge shows, since CheckFreeAds then answers false.
    SetBadges(CheckFreeAds());
    if (engine::Button* b = button.get()) {
        b->onClick.Subscribe([this] { OnClick(); });
    }
}

void AdsSpeedBtn::OnEnable() {
    if (btnType == AdsBtnType::SPEED) {
        // Once the refill has been tried, the speed button calls until the boost is tried too.
        if (GameData::HasUseHealth()) {
            SetAttention(!GameData::HasUseSpeedy());
        }
        // Until the refill has been used, the pulse keeps the state Awake or OnDisable gave it, so
        // a speed button hidden and shown again stays still.
        return;
    }
    SetAttention(!GameData::HasUseHealth());
    SetBadges(CheckFreeAds());
}

void AdsSpeedBtn::OnDisable() {
    SetAttention(false);
}

bool AdsSpeedBtn::CheckFreeAds() const {
    const RewardAdsController* controller = RewardAdsController::instance.get();
    if (!controller) {
        return false;
    }
    return btnType == AdsBtnType::HEALTH ? controller->IsFreeHealth() : controller->IsFreeDoubleSpeed();
}

void AdsSpeedBtn::OnClick() {
    const bool health = btnType == AdsBtnType::HEALTH;
    CoreAnalytic::LogEvent(true, health ? ConstString::first_use_health : ConstString::first_use_speed);
    // Asked of GameData directly, so a press does not depend on a RewardAdsController as the
    // badges do.
    const bool free = health ? GameData::IsFreeHealth() : GameData::IsFreeDoubleSpeed();
    AdsManager* ads = AdsManager::instance.get();
    if (free) {
        if (health) {
            GameData::UseFreeHealth();
            if (SC_FPSController* player = Player()) {
                player->GetHealthAfterWatchAds();
            }
        } else {
            // Spent now: the boost is granted, whatever ends it.
            GameData::UseFreeDoubleSpeed();
            // Set before TurnOnBtn below, which reads it to choose the free group over the paid
            // one.
            _freeBoostRunning = true;
            SetPressable(false);
            if (SC_FPSController* player = Player()) {
                player->DoubleSpeed();
            }
        }
        TurnOnBtn();
    } else {
        if (ads) {
            // The ad may pay out after this button is gone, so the callback looks the Ref up again
            // and does nothing if it is empty. It is installed before the ad is shown, so that a
            // reward finds it in place.
            engine::Ref<AdsSpeedBtn> self = this;
            ads->OnGrantReward = [self] {
                if (AdsSpeedBtn* b = self.get()) {
                    b->OnReward();
                }
            };
            ads->ShowRewardedAd(AdsBtnTypeName(btnType));
        }
        // Counted as asked for, whether or not an ad then shows.
        CoreAnalytic::LogEvent(true, health ? ConstString::first_use_health_ads : ConstString::first_use_speed_ads);
        CoreAnalytic::LogEvent(false, health ? ConstString::use_health_ads : ConstString::use_speed_ads);
    }
    // Reached after a free use as well as after an ad request. The speed button is only blocked,
    // not hidden, because it still has to show the running boost.
    if (ads && ads->IsRewardAdsReady()) {
        if (health) {
            sceneObject().SetActive(false);
        } else {
            SetPressable(false);
        }
    }
}

void AdsSpeedBtn::OnReward() {
    SC_FPSController* player = Player();
    if (btnType == AdsBtnType::HEALTH) {
        if (player) {
            player->GetHealthAfterWatchAds();
        }
    } else {
        // Cleared so that TurnOnBtn lights the paid group even when a free boost ran before.
        _freeBoostRunning = false;
        SetPressable(false);
        if (player) {
            player->DoubleSpeed();
        }
    }
    TurnOnBtn();
}

void AdsSpeedBtn::TurnOnBtn() {
    if (btnType == AdsBtnType::HEALTH) {
        return;
    }
    SetActive(freeIcon, false);
    SetActive(adsIcon, false);
    SetActive(onGroupFreeAds, _freeBoostRunning);
    SetActive(onGroupAds, !_freeBoostRunning);
}

void AdsSpeedBtn::TurnOffBtn() {
    if (btnType == AdsBtnType::HEALTH) {
        GameData::UseFreeHealth();
    }
    // The free speed boost was spent when granted: a death with no boost running leaves it free.
    _freeBoostRunning = false;
    // Asked again because the free use may have been spent since Start set the badges.
    SetBadges(CheckFreeAds());
    SetActive(onGroupFreeAds, false);
    SetActive(onGroupAds, false);
}

void AdsSpeedBtn::SetBadges(bool free) {
    SetActive(freeIcon, free);
    SetActive(adsIcon, !free);
}

void AdsSpeedBtn::SetAttention(bool on) {
    if (AttentionPulse* pulse = animator.get()) {
        pulse->SetEnabled(on);
    }
}

void AdsSpeedBtn::SetPressable(bool pressable) {
    if (engine::Button* b = button.get()) {
        b->interactable = pressable;
    }
}

// Looks the player up again when the reference is empty, which covers a player that did not exist
// yet when Start ran. The result can still be null, so callers check it.
SC_FPSController* AdsSpeedBtn::Player() {
    if (!playerControl) {
        playerControl = SC_FPSController::instance.get();
    }
    return playerControl.get();
}
