#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/services/AdNetwork.h"

// The app-open ad: loaded through three ad units tried in turn, shown once at the first successful
// load of a run and then on each return to the foreground that no other ad caused (AdsManager sets
// ResumeFromAds while its full-screen ads are up). A loaded ad is good for 4 hours on the real clock.
//
// One instance for the run, made on first use. It subscribes to the ad network's app-open
// notifications the first time it loads; Reset() drops the instance (tests, and a network that is
// being replaced) while that network is still installed.
class AppOpenAdManager {
public:
    // Show at the first successful load of the run.
    static inline bool ConfigOpenApp = true;
    // Show when the app comes back to the foreground.
    static inline bool ConfigResumeApp = true;
    // A full-screen ad of AdsManager is up: the coming return to the foreground is its doing.
    static inline bool ResumeFromAds = false;

    static constexpr int TIER_COUNT = 3;
    static constexpr double AD_LIFETIME_SECONDS = 4.0 * 3600.0;

    static AppOpenAdManager& Instance();
    static void Reset();

    AppOpenAdManager() = default;
    ~AppOpenAdManager();
    AppOpenAdManager(const AppOpenAdManager&) = delete;
    AppOpenAdManager& operator=(const AppOpenAdManager&) = delete;

    // A loaded ad, loaded less than 4 hours ago.
    bool IsAdAvailable() const;
    void LoadAd() { LoadAOA(); }
    // Requests an ad from the unit of tierIndex. A load already under way is left to finish.
    void LoadAOA();
    void ShowAdIfAvailable();

    // 1 to 3: the unit the next load asks.
    std::int32_t tierIndex = 1;
    bool isShowingAd = false;
    // The first-open ad was shown in this run.
    bool showFirstOpen = false;
    // Real-clock seconds of the last successful load.
    double loadTime = 0.0;

    bool hasAd() const { return _adUnit.has_value(); }
    bool loading() const { return _loading; }

private:
    void Subscribe(engine::AdNetwork& network);
    void Unsubscribe();
    void OnLoaded();
    void OnLoadFailed(const engine::AdError& error);
    void OnDisplayed();
    void OnHidden();
    void OnDisplayFailed(const engine::AdError& error);
    void OnPaid(const engine::AdRevenue& revenue);

    // The unit ids of the three tiers, from the deployment settings; an unset tier asks tier 1's unit.
    static std::array<std::string, TIER_COUNT> TierUnits();

    // The unit holding the loaded ad; none when no ad is held.
    std::optional<std::string> _adUnit;
    // The unit the load under way asked.
    std::string _loadingUnit;
    bool _loading = false;
    // A Show is under way (from the call to its hidden or display failure).
    bool _showInFlight = false;

    // The network the handlers are subscribed to.
    engine::AdNetwork* _network = nullptr;
    engine::Callbacks<>::Id _loadedId = 0, _displayedId = 0, _hiddenId = 0;
    engine::Callbacks<const engine::AdError&>::Id _loadFailedId = 0, _displayFailedId = 0;
    engine::Callbacks<const engine::AdRevenue&>::Id _paidId = 0;
};
