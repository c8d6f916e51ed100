#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Callbacks.h"

namespace engine {

// The formats an ad network serves. Interstitial, rewarded and app-open ads cover the whole screen;
// banners and medium rectangles sit over the game.
enum class AdFormat { Interstitial, Rewarded, Banner, MediumRectangle, AppOpen };
inline constexpr int AD_FORMAT_COUNT = 5;

// "interstitial", "rewarded", "banner", "mediumRectangle", "appOpen": the format's name in the
// trace and in the deployment settings.
std::string_view AdFormatName(AdFormat format);
std::optional<AdFormat> ParseAdFormat(std::string_view name);
bool IsFullScreen(AdFormat format);

// Why a load or a display failed.
enum class AdErrorCode {
    NoFill,         // the network had no ad for the unit
    NetworkError,   // the request did not reach the network
    Timeout,        // the network did not answer in time
    InvalidRequest, // the unit id or the request was refused
    NotInitialized, // a load or show before the initialisation completed
    InternalError,  // the network failed on its side
    NotReady,       // a show with no loaded ad for the unit
    AlreadyShowing, // a full-screen show while another full-screen ad is on screen
    DisplayFailed,  // the loaded ad could not be put on screen
};

// "NoFill", "NetworkError", ...: the enumerator's own name, as logged and traced.
std::string_view AdErrorCodeName(AdErrorCode code);
// Exact and case-sensitive; none for any other text.
std::optional<AdErrorCode> ParseAdErrorCode(std::string_view name);

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;
};

// What a rewarded ad pays out when watched to the end.
struct AdReward {
    std::string label;
    int amount = 1;
};

// Revenue of one impression, in millionths of a unit of the currency.
struct AdRevenue {
    std::string currencyCode;
    std::int64_t valueMicros = 0;
};

// Where a banner or a medium rectangle sits on the screen.
enum class AdPosition { BottomCenter, TopCenter };

// The notifications of one format. Subscribers hold what they need (a Ref<> to a scene object) and
// unsubscribe when they go.
struct AdNotifications {
    // Each Load (or CreateBanner) is answered by exactly one of these two.
    Callbacks<> loaded;
    Callbacks<const AdError&> loadFailed;
    // Each Show is answered by exactly one of: displayFailed; or displayed, then hidden. A rewarded
    // ad sends rewardReceived at most once per show, between displayed and hidden, and only when
    // it was watched to the end.
    Callbacks<> displayed;
    Callbacks<const AdError&> displayFailed;
    Callbacks<> hidden;
    Callbacks<const AdReward&> rewardReceived;
    // The player tapped the ad; none, once or more per display.
    Callbacks<> clicked;
    // At most once per display, after displayed.
    Callbacks<const AdRevenue&> revenuePaid;
};

// An ad network (mediation included): interstitial, rewarded, banner, medium-rectangle and app-open
// ads by unit id. Every notification and completion runs on the main thread, never inside the call
// that caused it. Unit ids and the SDK key are secrets of the deployment: an implementation never
// logs or traces them. Showing a full-screen ad pauses the app until just before its hidden
// notification, as a phone does when the ad's screen covers the game.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Takes effect at the next Initialize.
    virtual void SetSdkKey(std::string sdkKey) = 0;
    // `done` runs exactly once, when the network is ready (at the next frame when it already is).
    // Every call gets its own completion.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual bool initialized() const = 0;

    virtual AdNotifications& notifications(AdFormat format) = 0;

    // Full-screen formats (interstitial, rewarded, app-open). A unit holds at most one loaded ad;
    // loading a unit that holds one answers "loaded" again.
    virtual void Load(AdFormat format, std::string unitId) = 0;
    // The unit holds a loaded ad that a Show would put on screen.
    virtual bool IsReady(AdFormat format, std::string_view unitId) const = 0;
    // Puts the unit's loaded ad on screen and uses it up; `placement` names the spot in the game
    // (may be empty) and goes into the trace.
    virtual void Show(AdFormat format, std::string_view unitId, std::string placement) = 0;
    // A full-screen ad is on screen (between displayed and hidden).
    virtual bool fullScreenShowing() const = 0;

    // Banners and medium rectangles: creating one loads it (answered by loaded or loadFailed).
    // It stays hidden until shown.
    virtual void CreateBanner(AdFormat format, std::string unitId, AdPosition position) = 0;
    // Width in points (a banner is 50 high, a medium rectangle 300 by 250).
    virtual void SetBannerWidth(AdFormat format, std::string_view unitId, float width) = 0;
    virtual void SetBannerPosition(AdFormat format, std::string_view unitId, AdPosition position) = 0;
    virtual void ShowBanner(AdFormat format, std::string_view unitId) = 0;
    virtual void HideBanner(AdFormat format, std::string_view unitId) = 0;
};

} // namespace engine
