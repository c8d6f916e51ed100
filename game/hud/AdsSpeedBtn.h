#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/hud/AdsBtnType.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

class AttentionPulse;
class SC_FPSController;

// One rewarded boost button of the HUD: the speed boost or the health refill. The first use of each
// boost is free for the life of the installation; later uses go through a rewarded ad. The badges
// tell which: `freeIcon` while free, `adsIcon` after. While a speed boost runs, the button shows
// `onGroupFreeAds` or `onGroupAds`. RewardAdsController decides when the button is shown and
// pressable.
//
// The free speed boost is spent when it is granted, so leaving the round during it cannot keep it
// free; the end of a boost (or a death without one) only resets the decorations.
class AdsSpeedBtn : public engine::Component {
public:
    AdsBtnType btnType = AdsBtnType::SPEED;
    engine::Ref<engine::SceneObject> freeIcon;
    engine::Ref<engine::SceneObject> adsIcon;
    // The decorations of a running speed boost, free or paid.
    engine::Ref<engine::SceneObject> onGroupFreeAds;
    engine::Ref<engine::SceneObject> onGroupAds;
    // Both taken from this object when created.
    engine::Ref<engine::Button> button;
    engine::Ref<AttentionPulse> animator;
    // Taken from its singleton at start.
    engine::Ref<SC_FPSController> playerControl;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // This button's boost is still free. False without a RewardAdsController.
    bool CheckFreeAds() const;
    // The running-boost decoration (speed button only): badges off, the free or the paid group on.
    void TurnOnBtn();
    // The end of a speed boost: decorations off, the badge the boost's state calls for.
    void TurnOffBtn();

    // The press: a free boost at once, else a rewarded ad whose reward grants it.
    void OnClick();
    // Run by AdsManager when the ad pays out.
    void OnReward();

private:
    void SetBadges(bool free);
    void SetAttention(bool on);
    void SetPressable(bool pressable);
    SC_FPSController* Player();

    // The running speed boost was the free one: its decoration is the free group.
    bool _freeBoostRunning = false;
};
