/*
 * Drives the ad network for interstitial, rewarded, banner and medium rectangle ads, and turns its
 * notifications into loads, retries, status lines and game callbacks. Start attaches the panel
 * buttons and initializes the network; once that is reported, the handlers of the first three
 * formats are subscribed and their first requests go out. A full-screen ad then cycles from loaded
 * to shown to hidden or display failed, and its ending requests the next one, while a failed load
 * waits on a timer with growing delays. An interstitial request that cannot be shown still runs
 * its completion, whereas a rewarded one that cannot be shown drops its handler unpaid unless ads
 * are switched off.
 */
#include "game/services/AdsManager.h"

// Handlers run on the main thread from the network's notifications. Each holds a Ref to this
// manager and does nothing once it is gone; the manager unsubscribes in OnDestroy while the
// network is still installed.
//
// Exactly-once bookkeeping: a full-screen show of each format is "on screen" from Show to its
// first ending notification (hidden or display failed). The completion and the reward handler are
// moved out before they run, so a second ending (hidden after a display failure, as some networks
// send) finds nothing to run, and nothing from one show can leak into the next.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/CheckShowInterstitialInGame.h"
#include "game/services/ConstString.h"
#include "game/services/CoreAnalytic.h"
#include "game/services/RemoteConfigSDK.h"

using engine::AdError;
using engine::AdErrorCodeName;
using engine::AdFormat;
using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;
using Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK;

namespace {

// Runs a one-shot callback after taking it out of its slot, so it can neither run twice nor
// be overwritten while it runs.
template <typename Fn> void RunOnce(Fn& slot) {
    Fn fn = std::move(slot);
    // A moved-from std::function may still hold something, so the slot is emptied explicitly. This
    // happens before the call, so a callback that fills the slot again keeps its new value.
    slot = nullptr;
    if (fn) {
        fn();
    }
}

// The delay is cut to whole seconds for display: 8.0 reads "Retrying in 8s...".
std::string LoadFailedText(const AdError& error, double delay) {
    return "Load failed: " + std::string(AdErrorCodeName(error.code)) + "\nRetrying in " +
           std::to_string(static_cast<long long>(delay)) + "s...";
}

} // namespace

// Doubles with each attempt: 1 gives 2 seconds, 2 gives 4, 3 gives 8, until the exponent reaches
// its cap. The clamp also turns a negative attempt into 0, a delay of 1 second.
double AdsManager::RetryDelaySeconds(std::int32_t attempt) {
    return std::pow(2.0, std::clamp(attempt, 0, MAX_RETRY_EXPONENT));
}

void AdsManager::Awake() {
    FastSingleton::Awake();
    // A copy that lost its component stays with its own scene; only the registered one is kept.
    if (instance.get() == this) {
        engine::DontDestroyOnLoad(sceneObject());
    }
}

// Looked up afresh on each call instead of being cached, so the result follows whatever services
// are installed now. Null means there are none or they carry no ads, and callers must check for
// it.
engine::AdNetwork* AdsManager::Network() const {
    engine::Services* services = engine::Services::Current();
    return services && services->hasAds() ? &services->ads() : nullptr;
}

// Gives an empty view when no services are installed or the format is none of those listed.
std::string_view AdsManager::Unit(AdFormat format) const {
    engine::Services* services = engine::Services::Current();
    if (!services) {
        return {};
    }
    const auto& units = services->deployment().adUnits;
    switch (format) {
    case AdFormat::Interstitial:
        return units.interstitial;
    case AdFormat::Rewarded:
        return units.rewarded;
    case AdFormat::Banner:
        return units.banner;
    case AdFormat::MediumRectangle:
        return units.mediumRectangle;
    case AdFormat::AppOpen:
        return units.appOpen;
    }
    return {};
}

float AdsManager::MinTimeBetweenShowInterAds() const {
    if (auto* remote = RemoteConfigSDK::instance()) {
        return remote->remoteConfigData.minTimeBetweenShowInterAds;
    }
    // Without a remote config the default-constructed record supplies the gap, so the spacing rule
    // applies either way.
    return RemoteConfigData{}.minTimeBetweenShowInterAds;
}

// An empty or expired reference is skipped, so the ad logic runs the same without the panel.
void AdsManager::SetLabel(const engine::Ref<engine::Label>& label, std::string text) {
    if (engine::Label* l = label.get()) {
        l->text = std::move(text);
    }
}

void AdsManager::Start() {
    // The click handlers capture this Ref and test it on each press, because a button's
    // subscription could outlive the manager.
    engine::Ref<AdsManager> self(this);
    if (auto* b = showInterstitialButton.get()) {
        b->onClick.Subscribe([self] {
            if (self) {
                // The panel has nothing to continue after the ad, hence the null completion.
                self->ShowInterstitial(nullptr, "");
            }
        });
    }
    if (auto* b = showRewardedButton.get()) {
        b->onClick.Subscribe([self] {
            if (self) {
                self->ShowRewardedAd("");
            }
        });
    }
    if (auto* b = showBannerButton.get()) {
        b->onClick.Subscribe([self] {
            if (self) {
                self->ToggleBannerVisibility();
            }
        });
    }
    if (auto* b = initBannerButton.get()) {
        b->onClick.Subscribe([self] {
            if (self) {
                self->InitBanner();
            }
        });
    }

    engine::AdNetwork* network = Network();
    if (!network) {
        engine::Log::Info("AdsManager: no ad network; every show continues at once");
        return;
    }
    if (engine::Services* services = engine::Services::Current()) {
        // The timer and the key are set before Initialize: its callback starts loads, and a load
        // that fails needs the timer to schedule its retry.
        _retryTimer = &services->timer();
        network->SetSdkKey(services->deployment().sdkKey);
    }
    network->Initialize([self] {
        if (self) {
            self->OnNetworkInitialized();
        }
    });
}

void AdsManager::OnNetworkInitialized() {
    engine::Log::Info("ZEPH SDK Initialized");
    // With ads off nothing is subscribed or loaded. The show methods test the same switch and
    // answer their callers without the network.
    if (isNoAds) {
        return;
    }
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

void AdsManager::OnDestroy() {
    UnsubscribeAll();
    // A retry left on the timer would find its Ref empty and do nothing; cancelling takes it off
    // the timer as well.
    CancelRetry(AdFormat::Interstitial);
    CancelRetry(AdFormat::Rewarded);
    // Only the end of the run destroys the manager: nothing still waiting on a show is woken then.
    _pendingReward = nullptr;
    OnInterstitialAdsHide = nullptr;
    FastSingleton::OnDestroy();
}

// --- subscriptions ---

void AdsManager::Subscribe(AdFormat format, Subscription::Kind kind, std::function<void()> fn) {
    engine::AdNetwork* network = Network();
    if (!network) {
        return;
    }
    // Remembers which network handed out the ids, so that UnsubscribeAll does not use them on
    // another one.
    _subscribedNetwork = network;
    engine::AdNotifications& n = network->notifications(format);
    engine::Ref<AdsManager> self(this);
    // The handlers passed in capture a raw `this`, so the Ref is tested before each call to keep
    // them from running on a destroyed manager.
    auto guarded = [self, fn = std::move(fn)] {
        if (self) {
            fn();
        }
    };
    engine::Callbacks<>::Id id = 0;
    switch (kind) {
    case Subscription::Kind::Loaded:
        id = n.loaded.Subscribe(guarded);
        break;
    case Subscription::Kind::Displayed:
        id = n.displayed.Subscribe(guarded);
        break;
    case Subscription::Kind::Hidden:
        id = n.hidden.Subscribe(guarded);
        break;
    case Subscription::Kind::Reward:
        // The reward's contents are dropped: what is granted is decided by the handler the game
        // set, not by the network.
        id = n.rewardReceived.Subscribe([guarded](const engine::AdReward&) { guarded(); });
        break;
    case Subscription::Kind::Clicked:
        id = n.clicked.Subscribe(guarded);
        break;
    case Subscription::Kind::Revenue:
        id = n.revenuePaid.Subscribe([guarded](const engine::AdRevenue&) { guarded(); });
        break;
    case Subscription::Kind::LoadFailed:
    case Subscription::Kind::DisplayFailed:
        // Returns before the bookkeeping below, so no entry is recorded without a real
        // subscription.
        return; // error kinds go through SubscribeError
    }
    // An id has to be kept with its format and kind, since those two select the list it must be
    // removed from.
    _subscriptions.push_back({format, kind, id});
}

void AdsManager::SubscribeError(AdFormat format, Subscription::Kind kind, std::function<void(const AdError&)> fn) {
    engine::AdNetwork* network = Network();
    if (!network) {
        return;
    }
    _subscribedNetwork = network;
    engine::AdNotifications& n = network->notifications(format);
    engine::Ref<AdsManager> self(this);
    auto guarded = [self, fn = std::move(fn)](const AdError& error) {
        if (self) {
            fn(error);
        }
    };
    // Any kind other than LoadFailed is taken as DisplayFailed, so pass only these two.
    engine::Callbacks<>::Id id =
        kind == Subscription::Kind::LoadFailed ? n.loadFailed.Subscribe(guarded) : n.displayFailed.Subscribe(guarded);
    _subscriptions.push_back({format, kind, id});
}

void AdsManager::UnsubscribeAll() {
    engine::AdNetwork* network = Network();
    // If the network has been replaced or removed, the ids mean nothing to the current one and are
    // just forgotten below.
    if (network && network == _subscribedNetwork) {
        for (const Subscription& s : _subscriptions) {
            engine::AdNotifications& n = network->notifications(s.format);
            switch (s.kind) {
            case Subscription::Kind::Loaded:
                n.loaded.Unsubscribe(s.id);
                break;
            case Subscription::Kind::LoadFailed:
                n.loadFailed.Unsubscribe(s.id);
                break;
            case Subscription::Kind::Displayed:
                n.displayed.Unsubscribe(s.id);
                break;
            case Subscription::Kind::DisplayFailed:
                n.displayFailed.Unsubscribe(s.id);
                break;
            case Subscription::Kind::Hidden:
                n.hidden.Unsubscribe(s.id);
                break;
            case Subscription::Kind::Reward:
                n.rewardReceived.Unsubscribe(s.id);
                break;
            case Subscription::Kind::Clicked:
                n.clicked.Unsubscribe(s.id);
                break;
            case Subscription::Kind::Revenue:
                n.revenuePaid.Unsubscribe(s.id);
                break;
            }
        }
    }
    _subscriptions.clear();
    _subscribedNetwork = nullptr;
}

// --- retries ---

void AdsManager::ScheduleRetry(AdFormat format, double seconds) {
    // At most one retry waits per format, and a new one replaces the old. Pass only Interstitial
    // or Rewarded: anything else is handled as Rewarded.
    CancelRetry(format);
    // The timer is set in Start only when a network exists.
    if (!_retryTimer) {
        return;
    }
    engine::Ref<AdsManager> self(this);
    const engine::RealTimeTimer::Id id = _retryTimer->After(seconds, [self, format] {
        if (!self) {
            return;
        }
        if (format == AdFormat::Interstitial) {
            // The stored id is cleared first because it has already fired; otherwise the load
            // below would try to cancel it.
            self->_interstitialRetry.reset();
            self->LoadInterstitial();
        } else {
            self->_rewardedRetry.reset();
            self->LoadRewardedAd();
        }
    });
    (format == AdFormat::Interstitial ? _interstitialRetry : _rewardedRetry) = id;
}

void AdsManager::CancelRetry(AdFormat format) {
    auto& retry = format == AdFormat::Interstitial ? _interstitialRetry : _rewardedRetry;
    if (!retry) {
        return;
    }
    engine::Services* services = engine::Services::Current();
    // The stored timer belongs to the services present at Start. Comparing addresses first avoids
    // calling into a timer whose services have since been replaced or removed; the id is forgotten
    // in any case.
    if (_retryTimer && services && &services->timer() == _retryTimer) {
        _retryTimer->Cancel(*retry);
    }
    retry.reset();
}

// --- interstitials ---

void AdsManager::InitializeInterstitialAds() {
    // A repeated call skips the subscriptions, since a second set of handlers would handle each
    // notification twice, and goes straight to the load.
    if (!_interstitialInitialized) {
        _interstitialInitialized = true;
        using K = Subscription::Kind;
        Subscribe(AdFormat::Interstitial, K::Loaded, [this] { OnInterstitialLoaded(); });
        SubscribeError(AdFormat::Interstitial, K::LoadFailed,
                       [this](const AdError& e) { OnInterstitialLoadFailed(e); });
        SubscribeError(AdFormat::Interstitial, K::DisplayFailed,
                       [this](const AdError& e) { OnInterstitialDisplayFailed(e); });
        Subscribe(AdFormat::Interstitial, K::Hidden, [this] { OnInterstitialHidden(); });
        Subscribe(AdFormat::Interstitial, K::Revenue, [] { engine::Log::Info("Interstitial revenue paid"); });
    }
    // Loads only after subscribing, so even an immediate answer finds its handlers.
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    SetLabel(interstitialStatusText, "Loading...");
    engine::AdNetwork* network = Network();
    // One load at a time: a second one would be answered twice and count one failure as two.
    if (!network || _interstitialLoading) {
        return;
    }
    // This load takes the place of a waiting retry, which would otherwise ask again later for an
    // ad that may already be there.
    CancelRetry(AdFormat::Interstitial);
    // Set before the call, so an answer that arrives during Load clears the flag instead of being
    // overwritten by it.
    _interstitialLoading = true;
    network->Load(AdFormat::Interstitial, std::string(Unit(AdFormat::Interstitial)));
}

void AdsManager::OnInterstitialLoaded() {
    _interstitialLoading = false;
    SetLabel(interstitialStatusText, "Loaded");
    engine::Log::Info("Interstitial loaded");
    // Success ends the run of failures: the next failure counts as attempt 1 and waits 2 seconds
    // again.
    interstitialRetryAttempt = 0;
}

void AdsManager::OnInterstitialLoadFailed(const AdError& error) {
    _interstitialLoading = false;
    // Stops at the largest value, because overflowing a signed integer is undefined. The delay has
    // long been capped by then.
    if (interstitialRetryAttempt < INT32_MAX) {
        ++interstitialRetryAttempt;
    }
    // The attempt was counted just above, so the first failure already waits 2 seconds rather than
    // 1.
    const double delay = RetryDelaySeconds(interstitialRetryAttempt);
    SetLabel(interstitialStatusText, LoadFailedText(error, delay));
    engine::Log::Info("Interstitial failed to load with error code: " + std::string(AdErrorCodeName(error.code)));
    ScheduleRetry(AdFormat::Interstitial, delay);
}

// No time is stored until the first show, which is therefore allowed at once. After that, with a
// gap of 30 and a show at 100, a request at 129 is refused and one at 130 passes.
bool AdsManager::CanShowInterAds() const {
    if (!lastTimeShowInterAds) {
        return true;
    }
    return engine::Time::realtime() - *lastTimeShowInterAds >= MinTimeBetweenShowInterAds();
}

bool AdsManager::IsInterstitialAdsReady() const {
    engine::AdNetwork* network = Network();
    return network && network->IsReady(AdFormat::Interstitial, Unit(AdFormat::Interstitial));
}

// Takes ownership of the completion and tests the time gap first, then the no-ads switch, then
// readiness. Callers may wait on `onDone` to continue the game: it runs before this returns if no
// ad is shown, and otherwise when the ad ends.
void AdsManager::ShowInterstitial(OnDone onDone, std::string_view placement) {
    if (!CanShowInterAds()) {
        engine::Log::Error("Not show qua gan!");
    } else if (isNoAds) {
        // continue at once
    } else if (!_interstitialShowing && IsInterstitialAdsReady()) {
        SetLabel(interstitialStatusText, "Showing");
        // Completion and flags are stored before Show, so an ending reported during the call still
        // finds them.
        OnInterstitialAdsHide = std::move(onDone);
        _interstitialShowing = true;
        AppOpenAdManager::ResumeFromAds = true;
        Network()->Show(AdFormat::Interstitial, Unit(AdFormat::Interstitial), std::string(placement));
        CoreAnalytic::LogEvent(false,
                               std::string(DefaultNamespace::ConstString::show_inter_ads_) + std::string(placement));
        // Only a request that reached the network starts a new gap; refused ones leave the earlier
        // time alone.
        lastTimeShowInterAds = engine::Time::realtime();
        return;
    } else {
        // Not loaded, or one is on screen already (its caller keeps its own completion).
        SetLabel(interstitialStatusText, "Ad not ready");
    }
    // Reached by the refused, no-ads and not-ready branches, but not by the one that showed an ad.
    // The completion may be null.
    if (onDone) {
        onDone();
    }
}

void AdsManager::FinishInterstitial() {
    // Cleared before the completion runs, so that code already sees no interstitial on screen.
    _interstitialShowing = false;
    RunOnce(OnInterstitialAdsHide);
}

void AdsManager::OnInterstitialHidden() {
    // Read before FinishInterstitial clears it. After a display failure it is already false, and
    // that handler has requested the next ad, so no second load is made here.
    const bool wasShowing = _interstitialShowing;
    FinishInterstitial();
    engine::Log::Info("Interstitial dismissed");
    if (wasShowing) {
        LoadInterstitial();
    }
    AppOpenAdManager::ResumeFromAds = false;
}

void AdsManager::OnInterstitialDisplayFailed(const AdError& error) {
    engine::Log::Info("Interstitial failed to display with error code: " + std::string(AdErrorCodeName(error.code)));
    SetLabel(interstitialStatusText, "Failed here");
    // A failed display still runs the completion, so the caller moves on as if the ad had been
    // closed.
    FinishInterstitial();
    // The network gives the app back before it reports the failure, so no return to the
    // foreground is still to come from this ad: the next one is the player's own.
    AppOpenAdManager::ResumeFromAds = false;
    LoadInterstitial();
}

// --- rewarded ---

void AdsManager::InitializeRewardedAds() {
    // Works as for interstitials: subscriptions are made once, and a load is requested on each
    // call.
    if (!_rewardedInitialized) {
        _rewardedInitialized = true;
        using K = Subscription::Kind;
        Subscribe(AdFormat::Rewarded, K::Loaded, [this] { OnRewardedLoaded(); });
        SubscribeError(AdFormat::Rewarded, K::LoadFailed, [this](const AdError& e) { OnRewardedLoadFailed(e); });
        SubscribeError(AdFormat::Rewarded, K::DisplayFailed, [this](const AdError& e) { OnRewardedDisplayFailed(e); });
        Subscribe(AdFormat::Rewarded, K::Displayed, [] { engine::Log::Info("Rewarded ad displayed"); });
        Subscribe(AdFormat::Rewarded, K::Clicked, [] { engine::Log::Info("Rewarded ad clicked"); });
        Subscribe(AdFormat::Rewarded, K::Hidden, [this] { OnRewardedHidden(); });
        Subscribe(AdFormat::Rewarded, K::Reward, [this] { OnRewardedReward(); });
        Subscribe(AdFormat::Rewarded, K::Revenue, [] { engine::Log::Info("Rewarded ad revenue paid"); });
    }
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    SetLabel(rewardedStatusText, "Loading...");
    engine::AdNetwork* network = Network();
    // As with interstitials, a single load is in flight at a time and it replaces a waiting retry.
    if (!network || _rewardedLoading) {
        return;
    }
    CancelRetry(AdFormat::Rewarded);
    _rewardedLoading = true;
    network->Load(AdFormat::Rewarded, std::string(Unit(AdFormat::Rewarded)));
}

void AdsManager::OnRewardedLoaded() {
    _rewardedLoading = false;
    SetLabel(rewardedStatusText, "Loaded");
    engine::Log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void AdsManager::OnRewardedLoadFailed(const AdError& error) {
    _rewardedLoading = false;
    // Rewarded failures have their own counter, so they do not lengthen the interstitial delays.
    if (rewardedRetryAttempt < INT32_MAX) {
        ++rewardedRetryAttempt;
    }
    const double delay = RetryDelaySeconds(rewardedRetryAttempt);
    SetLabel(rewardedStatusText, LoadFailedText(error, delay));
    engine::Log::Info("Rewarded ad failed to load with error code: " + std::string(AdErrorCodeName(error.code)));
    ScheduleRetry(AdFormat::Rewarded, delay);
}

// With ads off this reports ready, so callers keep offering the reward, which ShowRewardedAd then
// grants without an ad.
bool AdsManager::IsRewardAdsReady() const {
    if (isNoAds) {
        return true;
    }
    engine::AdNetwork* network = Network();
    return !_rewardedShowing && network && network->IsReady(AdFormat::Rewarded, Unit(AdFormat::Rewarded));
}

// The caller sets OnGrantReward before this call, and each path empties it: ads off runs it, not
// ready discards it, and a show moves it aside. A handler therefore serves one request and must be
// set again for the next.
void AdsManager::ShowRewardedAd(std::string_view placement) {
    if (isNoAds) {
        RunOnce(OnGrantReward);
        return;
    }
    if (!IsRewardAdsReady()) {
        SetLabel(rewardedStatusText, "Ad not ready");
        OnGrantReward = nullptr;
        return;
    }
    SetLabel(rewardedStatusText, "Showing");
    // Held apart from OnGrantReward, so a handler set for a later request while this ad is up
    // cannot be paid by this ad's reward.
    _pendingReward = std::exchange(OnGrantReward, nullptr);
    _rewardedShowing = true;
    AppOpenAdManager::ResumeFromAds = true;
    Network()->Show(AdFormat::Rewarded, Unit(AdFormat::Rewarded), std::string(placement));
    // A rewarded show puts the in-round interstitial counter back to zero. The counter may not
    // exist in the current scene, hence the check.
    if (auto* inGame = CheckShowInterstitialInGame::instance.get()) {
        inGame->counter = 0.0f;
    }
}

void AdsManager::OnRewardedReward() {
    engine::Log::Info("Rewarded ad received reward");
    // The handler is taken out as it runs, so a repeated reward notification for the same show
    // pays nothing more.
    RunOnce(_pendingReward);
}

void AdsManager::OnRewardedHidden() {
    // False when a display failure came first; its handler has already requested the next ad.
    const bool wasShowing = _rewardedShowing;
    _rewardedShowing = false;
    _pendingReward = nullptr; // closed before the end: it pays nothing, now or later
    engine::Log::Info("Rewarded ad dismissed");
    if (wasShowing) {
        LoadRewardedAd();
    }
    AppOpenAdManager::ResumeFromAds = false;
}

void AdsManager::OnRewardedDisplayFailed(const AdError& error) {
    engine::Log::Info("Rewarded ad failed to display with error code: " + std::string(AdErrorCodeName(error.code)));
    _rewardedShowing = false;
    // Unlike an interstitial's completion, the reward handler is dropped unrun: an ad that was not
    // displayed grants nothing.
    _pendingReward = nullptr;
    AppOpenAdManager::ResumeFromAds = false;
    LoadRewardedAd();
}

// --- banner and medium rectangle ---

void AdsManager::InitBanner() {
    InitializeBannerAds();
}

void AdsManager::InitializeBannerAds() {
    // Guards only the subscriptions. The banner itself is requested from the network on each call.
    if (!_bannerInitialized) {
        _bannerInitialized = true;
        using K = Subscription::Kind;
        Subscribe(AdFormat::Banner, K::Loaded, [this] { OnBannerLoaded(); });
        SubscribeError(AdFormat::Banner, K::LoadFailed, [this](const AdError& e) { OnBannerLoadFailed(e); });
        Subscribe(AdFormat::Banner, K::Clicked, [this] {
            engine::Log::Info("Banner ad clicked");
            SetLabel(bannerStatusText, "clicked");
        });
        Subscribe(AdFormat::Banner, K::Revenue, [] { engine::Log::Info("Banner ad revenue paid"); });
    }
    SetLabel(bannerStatusText, "Initing banner");
    engine::AdNetwork* network = Network();
    if (!network) {
        return;
    }
    const std::string unit(Unit(AdFormat::Banner));
    network->CreateBanner(AdFormat::Banner, unit, engine::AdPosition::BottomCenter);
    // The width is set on the banner just created, so this has to follow CreateBanner.
    network->SetBannerWidth(AdFormat::Banner, unit, BANNER_WIDTH);
}

void AdsManager::OnBannerLoaded() {
    engine::Log::Info("Banner ad loaded");
    SetLabel(bannerStatusText, "loaded");
    // The banner is shown by its loaded notification, so whoever calls InitBanner need not show it
    // afterwards.
    ShowBanner();
}

// Only reports the failure: the retry timer here serves interstitial and rewarded ads alone.
void AdsManager::OnBannerLoadFailed(const AdError& error) {
    const std::string code(AdErrorCodeName(error.code));
    engine::Log::Info("Banner ad failed to load with error code: " + code);
    SetLabel(bannerStatusText, "failed" + code);
}

void AdsManager::ShowBanner() {
    if (engine::AdNetwork* network = Network()) {
        network->ShowBanner(AdFormat::Banner, Unit(AdFormat::Banner));
    }
    // Records the requested state even without a network; ToggleBannerVisibility picks its next
    // action from this flag.
    isBannerShowing = true;
}

void AdsManager::HideBanner() {
    if (engine::AdNetwork* network = Network()) {
        network->HideBanner(AdFormat::Banner, Unit(AdFormat::Banner));
    }
    isBannerShowing = false;
}

void AdsManager::ToggleBannerVisibility() {
    engine::AdNetwork* network = Network();
    if (network) {
        if (isBannerShowing) {
            network->HideBanner(AdFormat::Banner, Unit(AdFormat::Banner));
        } else {
            network->ShowBanner(AdFormat::Banner, Unit(AdFormat::Banner));
        }
    }
    isBannerShowing = !isBannerShowing;
}

// Follows the banner's pattern, with handlers subscribed once and an ad view created on each call,
// but the handlers only write to the log. Nothing here shows the rectangle, and
// OnNetworkInitialized does not start this format.
void AdsManager::InitializeMRecAds() {
    if (!_mrecInitialized) {
        _mrecInitialized = true;
        using K = Subscription::Kind;
        Subscribe(AdFormat::MediumRectangle, K::Loaded, [] { engine::Log::Info("MRec ad loaded"); });
        SubscribeError(AdFormat::MediumRectangle, K::LoadFailed, [](const AdError& e) {
            engine::Log::Info("MRec ad failed to load with error code: " + std::string(AdErrorCodeName(e.code)));
        });
        Subscribe(AdFormat::MediumRectangle, K::Clicked, [] { engine::Log::Info("MRec ad clicked"); });
        Subscribe(AdFormat::MediumRectangle, K::Revenue, [] { engine::Log::Info("MRec ad revenue paid"); });
    }
    if (engine::AdNetwork* network = Network()) {
        network->CreateBanner(AdFormat::MediumRectangle, std::string(Unit(AdFormat::MediumRectangle)),
                              engine::AdPosition::BottomCenter);
    }
}
