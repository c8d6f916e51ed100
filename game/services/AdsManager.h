#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/RealTimeTimer.h"
#include "game/state/FastSingleton.h"

namespace engine {
class Button;
class Label;
} // namespace engine

// The front of the ad network: interstitials between screens and during play, rewarded ads that pay
// through OnGrantReward, the banner at the bottom, and a medium-rectangle slot that is prepared but
// never started. Lives across scene loads. Unit ids come from the deployment settings and are never
// logged.
//
// Every callback it is handed runs exactly once: ShowInterstitial's OnDone (at once when nothing is
// shown, else when the ad closes or fails to display), and the reward handler a show takes (when
// the network pays out; dropped when the ad ends without paying). Load retries and the interstitial
// pacing count real time, so they go on while the game is frozen.
class AdsManager : public FastSingleton<AdsManager> {
public:
    using OnDone = std::function<void()>;

    // The test panel, set on the scene object.
    engine::Ref<engine::Button> showInterstitialButton;
    engine::Ref<engine::Button> showRewardedButton;
    engine::Ref<engine::Button> showBannerButton;
    engine::Ref<engine::Button> initBannerButton;
    engine::Ref<engine::Label> interstitialStatusText;
    engine::Ref<engine::Label> rewardedStatusText;
    engine::Ref<engine::Label> bannerStatusText;

    bool isBannerShowing = false;
    // Consecutive load failures of each format.
    std::int32_t interstitialRetryAttempt = 0;
    std::int32_t rewardedRetryAttempt = 0;
    // What the next rewarded show pays out with. ShowRewardedAd takes it (the field is empty
    // afterwards), so a handler set for one show never pays a later one.
    std::function<void()> OnGrantReward;
    // No ad is loaded or shown: interstitial callers continue at once, rewards are granted at once.
    bool isNoAds = false;
    // Real-clock seconds of the last interstitial shown; none yet in this run.
    std::optional<double> lastTimeShowInterAds;

    // The longest wait between load retries, in seconds: 2^6.
    static constexpr int MAX_RETRY_EXPONENT = 6;
    static constexpr float BANNER_WIDTH = 320.0f;

    // Seconds before the next load after `attempt` consecutive failures (attempt >= 1): 2, 4, ... 64.
    static double RetryDelaySeconds(std::int32_t attempt);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // `onDone` (may be empty) runs exactly once. `placement` names the spot ("InGame", "MainMenu",
    // "Retry"; may be empty) and goes into the event "show_inter_ads_" + placement.
    void ShowInterstitial(OnDone onDone, std::string_view placement);
    // The pacing rule: no interstitial yet, or at least minTimeBetweenShowInterAds real seconds
    // since the last one.
    bool CanShowInterAds() const;
    // Shows a rewarded ad paying OnGrantReward (set it first). Not ready: nothing runs and the
    // handler is dropped.
    void ShowRewardedAd(std::string_view placement);
    // A rewarded show would pay: a loaded ad, or no ads at all (the reward is then granted at once).
    bool IsRewardAdsReady() const;
    bool IsInterstitialAdsReady() const;

    void LoadInterstitial();
    void LoadRewardedAd();

    void ShowBanner();
    void HideBanner();
    void ToggleBannerVisibility();
    void InitBanner();

    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();

    // A full-screen show of this manager is on screen or waiting for its answer.
    bool interstitialShowing() const { return _interstitialShowing; }
    bool rewardedShowing() const { return _rewardedShowing; }

private:
    struct Subscription {
        engine::AdFormat format;
        enum class Kind { Loaded, LoadFailed, Displayed, DisplayFailed, Hidden, Reward, Clicked, Revenue } kind;
        engine::Callbacks<>::Id id;
    };

    engine::AdNetwork* Network() const;
    std::string_view Unit(engine::AdFormat format) const;
    float MinTimeBetweenShowInterAds() const;
    void OnNetworkInitialized();
    void SetLabel(const engine::Ref<engine::Label>& label, std::string text);

    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed(const engine::AdError& error);
    void OnInterstitialDisplayFailed(const engine::AdError& error);
    void OnInterstitialHidden();
    void OnRewardedLoaded();
    void OnRewardedLoadFailed(const engine::AdError& error);
    void OnRewardedDisplayFailed(const engine::AdError& error);
    void OnRewardedHidden();
    void OnRewardedReward();
    void OnBannerLoaded();
    void OnBannerLoadFailed(const engine::AdError& error);

    // The delayed load after a failure, on the real clock.
    void ScheduleRetry(engine::AdFormat format, double seconds);
    void CancelRetry(engine::AdFormat format);
    void FinishInterstitial();

    void Subscribe(engine::AdFormat format, Subscription::Kind kind, std::function<void()> fn);
    void SubscribeError(engine::AdFormat format, Subscription::Kind kind,
                        std::function<void(const engine::AdError&)> fn);
    void UnsubscribeAll();

    // The network the handlers are subscribed to; only unsubscribed while it is still installed.
    engine::AdNetwork* _subscribedNetwork = nullptr;
    std::vector<Subscription> _subscriptions;
    bool _interstitialInitialized = false;
    bool _rewardedInitialized = false;
    bool _bannerInitialized = false;
    bool _mrecInitialized = false;

    // The interstitial on screen's completion: taken when it runs.
    OnDone OnInterstitialAdsHide;
    bool _interstitialShowing = false;
    // The reward handler of the rewarded ad on screen: taken when it pays.
    std::function<void()> _pendingReward;
    bool _rewardedShowing = false;

    bool _interstitialLoading = false;
    bool _rewardedLoading = false;
    std::optional<engine::RealTimeTimer::Id> _interstitialRetry;
    std::optional<engine::RealTimeTimer::Id> _rewardedRetry;
    // The timer the retries wait on; cancelled only while it is still installed.
    engine::RealTimeTimer* _retryTimer = nullptr;
};
