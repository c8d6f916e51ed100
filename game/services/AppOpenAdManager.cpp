/*
 * Runs a cycle of load, show and reload that holds one app-open ad at a time. LoadAOA asks one of
 * three units, OnLoadFailed moves on to the next, and OnLoaded keeps the unit id that
 * ShowAdIfAvailable later hands to the network. A close or a failed display drops the id and
 * starts the next load. The flags _loading and _showInFlight tell the handlers whether a
 * notification answers a request made here.
 */
#include "game/services/AppOpenAdManager.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"

using engine::AdFormat;

namespace {

std::unique_ptr<AppOpenAdManager>& Slot() {
    static std::unique_ptr<AppOpenAdManager> instance;
    return instance;
}

engine::AdNetwork* CurrentNetwork() {
    engine::Services* services = engine::Services::Current();
    return services && services->hasAds() ? &services->ads() : nullptr;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

} // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
    if (!Slot()) {
        Slot() = std::make_unique<AppOpenAdManager>();
    }
    return *Slot();
}

void AppOpenAdManager::Reset() {
    Slot().reset();
}

AppOpenAdManager::~AppOpenAdManager() {
    Unsubscribe();
}

std::array<std::string, AppOpenAdManager::TIER_COUNT> AppOpenAdManager::TierUnits() {
    if (engine::Services* services = engine::Services::Current()) {
        return services->deployment().adUnits.AppOpenTiers();
    }
    return {};
}

// Calling this again with the same network changes nothing, so LoadAOA and ShowAdIfAvailable can
// both call it without doubling the handlers.
void AppOpenAdManager::Subscribe(engine::AdNetwork& network) {
    if (_network == &network) {
        return;
    }
    Unsubscribe();
    _network = &network;
    engine::AdNotifications& n = network.notifications(AdFormat::AppOpen);
    // The instance unsubscribes before it goes, so the handlers may hold it plainly.
    _loadedId = n.loaded.Subscribe([this] { OnLoaded(); });
    _loadFailedId = n.loadFailed.Subscribe([this](const engine::AdError& e) { OnLoadFailed(e); });
    _displayedId = n.displayed.Subscribe([this] { OnDisplayed(); });
    _hiddenId = n.hidden.Subscribe([this] { OnHidden(); });
    _displayFailedId = n.displayFailed.Subscribe([this](const engine::AdError& e) { OnDisplayFailed(e); });
    _paidId = n.revenuePaid.Subscribe([this](const engine::AdRevenue& r) { OnPaid(r); });
}

void AppOpenAdManager::Unsubscribe() {
    // Only while the network is still the installed one: a bundle that went took its network along.
    if (_network && _network == CurrentNetwork()) {
        engine::AdNotifications& n = _network->notifications(AdFormat::AppOpen);
        n.loaded.Unsubscribe(_loadedId);
        n.loadFailed.Unsubscribe(_loadFailedId);
        n.displayed.Unsubscribe(_displayedId);
        n.hidden.Unsubscribe(_hiddenId);
        n.displayFailed.Unsubscribe(_displayFailedId);
        n.revenuePaid.Unsubscribe(_paidId);
    }
    _network = nullptr;
}

bool AppOpenAdManager::IsAdAvailable() const {
    // The bound is strict: an ad loaded at 100 s is available at 14499 s and no longer at 14500 s.
    return _adUnit.has_value() && engine::Time::realtime() - loadTime < AD_LIFETIME_SECONDS;
}

void AppOpenAdManager::LoadAOA() {
    engine::AdNetwork* network = CurrentNetwork();
    if (!network || _loading) {
        return;
    }
    Subscribe(*network);
    // A tierIndex outside 1 to 3 asks tier 1: 3 reads element 2, while 0 or 7 reads element 0.
    const int tier = tierIndex == 2 || tierIndex == 3 ? tierIndex : 1;
    engine::Log::Info("Open ads Start request Open App Ads Tier " + std::to_string(tier));
    _loadingUnit = TierUnits()[static_cast<std::size_t>(tier - 1)];
    // Set before Load, so that an answer delivered during the call itself is not ignored by the
    // handlers.
    _loading = true;
    network->Load(AdFormat::AppOpen, _loadingUnit);
    engine::Log::Info("Open ads End load");
}

void AppOpenAdManager::OnLoaded() {
    if (!_loading) {
        return; // not ours: a load this manager did not ask for
    }
    _loading = false;
    engine::Log::Info("Open ads loaded");
    _adUnit = _loadingUnit;
    tierIndex = 1;
    loadTime = engine::Time::realtime();
    // A refused show also uses up the first-open attempt; the ad then stays held for a later
    // return to the foreground.
    if (!showFirstOpen && ConfigOpenApp) {
        engine::Log::Info("Open ads show here");
        ShowAdIfAvailable();
        showFirstOpen = true;
    }
}

void AppOpenAdManager::OnLoadFailed(const engine::AdError& error) {
    if (!_loading) {
        return;
    }
    _loading = false;
    engine::Log::Info("Open ads load failed");
    engine::Log::Info("Failed to load the ad. (reason: " + error.message + "), tier " + std::to_string(tierIndex));
    // Failures of tiers 1 and 2 request tiers 2 and 3 at once, without a delay. A third failure
    // makes the index 4, which ends the round. _loading has to be false by now, or LoadAOA would
    // return early.
    ++tierIndex;
    if (tierIndex > TIER_COUNT) {
        tierIndex = 1; // all three failed: idle until the next start of the app
        return;
    }
    LoadAOA();
}

void AppOpenAdManager::ShowAdIfAvailable() {
    engine::AdNetwork* network = CurrentNetwork();
    // Another full-screen ad on screen counts as showing: the network would refuse this one.
    const bool showing = isShowingAd || _showInFlight || (network && network->fullScreenShowing());
    const bool available = IsAdAvailable() && network;
    if (!available || showing) {
        engine::Log::Info(std::string("Open ads here") + TrueFalse(available) + ", " + TrueFalse(showing));
        return;
    }
    Subscribe(*network);
    // Covers the gap until OnDisplayed sets isShowingAd, so a second call in between is refused.
    _showInFlight = true;
    network->Show(AdFormat::AppOpen, *_adUnit, "");
}

void AppOpenAdManager::OnDisplayed() {
    engine::Log::Info("Open ads displayed");
    engine::Log::Info("Recorded ad impression");
    isShowingAd = true;
}

void AppOpenAdManager::OnHidden() {
    if (!_showInFlight) {
        return; // a stray close after a failed presentation
    }
    engine::Log::Info("Open ads closed");
    // Cleared before LoadAOA, because an answer arriving inside that call sets _adUnit again and a
    // later reset would lose the new ad.
    _adUnit.reset();
    isShowingAd = false;
    _showInFlight = false;
    LoadAOA();
}

void AppOpenAdManager::OnDisplayFailed(const engine::AdError& error) {
    if (!_showInFlight) {
        return;
    }
    engine::Log::Info("Open ads failed present fullscreen");
    engine::Log::Info("Failed to present the ad (reason: " + error.message + ")");
    _adUnit.reset();
    isShowingAd = false;
    _showInFlight = false;
    LoadAOA();
}

// Changes no state, so it may come before or after the close.
void AppOpenAdManager::OnPaid(const engine::AdRevenue& revenue) {
    engine::Log::Info("Received paid event. (currency: " + revenue.currencyCode +
                      ", value: " + std::to_string(revenue.valueMicros));
}
