#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdPlaceholder.h"
#include "engine/services/AdSimulationSettings.h"
#include "engine/services/RealTimeTimer.h"

namespace engine {

// The desktop's ad network: it behaves as a real one does, failures included, from the deployment's
// simulation settings. Loads answer after their latency, filled by chance (or by the app-open
// tiers), failures report the configured codes in order; a show may fail to display; a displayed
// full-screen ad pauses the app and puts the placeholder over the game with its countdown. Its close
// button (or Escape) closes it once closable: an interstitial or app-open ad when the countdown
// ends, a rewarded ad at any time, paying the reward only when the countdown ended first. The app
// resumes just before "hidden". Self-closing runs (`auto_close`, headless) close each ad when its
// countdown ends, or earlier by the earlyClose chance. Every chance comes from its own generator
// seeded by the run, and every delay counts the engine's real clock, so they go on while the game is
// frozen or paused and a run repeats for its seed. Each step is traced as an "ad" event; unit ids
// and the SDK key are never logged or traced.
class SimulatedAdNetwork : public AdNetwork, public FrameSystem {
public:
    struct Options {
        AdSimulationSettings ads;
        // The deployment's app-open units, in tier order: the tiers setting decides their loads. A unit
        // not listed (or with no list) takes the tier after the app-open loads that failed in a row
        // since the last success, the first again after the third, as the game tries its units.
        std::vector<std::string> appOpenUnits;
        std::uint64_t seed = 1;
        // Close each full-screen ad by itself when its countdown ends (headless runs), so no run
        // waits for a hand.
        bool auto_close = false;
    };

    // Joins the engine's frame (for the countdown on screen and Escape); `timer` must outlive it.
    SimulatedAdNetwork(Engine& engine, RealTimeTimer& timer, Options options);
    // Takes the placeholder down and ends the pause it holds; what is in flight is dropped without
    // a notification (the app is going away).
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    void SetSdkKey(std::string sdkKey) override;
    void Initialize(std::function<void()> done) override;
    bool initialized() const override { return _initialized; }
    AdNotifications& notifications(AdFormat format) override { return _notifications[Index(format)]; }
    void Load(AdFormat format, std::string unitId) override;
    bool IsReady(AdFormat format, std::string_view unitId) const override;
    void Show(AdFormat format, std::string_view unitId, std::string placement) override;
    bool fullScreenShowing() const override { return _screen && _screen->displayed; }
    void CreateBanner(AdFormat format, std::string unitId, AdPosition position) override;
    void SetBannerWidth(AdFormat format, std::string_view unitId, float width) override;
    void SetBannerPosition(AdFormat format, std::string_view unitId, AdPosition position) override;
    void ShowBanner(AdFormat format, std::string_view unitId) override;
    void HideBanner(AdFormat format, std::string_view unitId) override;

    void BeginFrame() override;
    // The ad is up while the app is paused: its countdown and Escape go on.
    void PausedFrame(float /*realDeltaTime*/) override { BeginFrame(); }

    // The player's close (the close button, Escape): the ad on screen closes at the next frame, if
    // it may be closed now. False when nothing is on screen, it may not be closed yet, or a close is
    // already on its way.
    bool RequestClose();

    const AdPlaceholder& placeholder() const { return _placeholder; }
    const Options& options() const { return _options; }

private:
    static std::size_t Index(AdFormat format) { return static_cast<std::size_t>(format); }
    using Key = std::pair<AdFormat, std::string>;

    struct Screen {
        AdFormat format = AdFormat::Interstitial;
        std::string placement;
        bool displayed = false;
        bool countdownOver = false;
        bool closing = false;
        double countdownEnds = 0.0;
        RealTimeTimer::Id countdownTimer = 0;
        RealTimeTimer::Id earlyTimer = 0;
        RealTimeTimer::Id closeTimer = 0;
    };
    struct Banner {
        AdPosition position = AdPosition::BottomCenter;
        float width = 0.0f;
        bool visible = false;
        bool loaded = false;
        bool onScreen = false;
    };

    // A call after `seconds` of real time, dropped if the network goes first.
    RealTimeTimer::Id Schedule(double seconds, std::function<void()> fn);
    void Unschedule(RealTimeTimer::Id& id);
    double Draw();
    struct LoadAnswer {
        std::optional<AdError> error; // none: filled
        double afterSeconds = 0.0;
    };
    // Decides a load's outcome now (the chances are drawn in call order, so a run repeats). A
    // refused request is answered at the next frame; one the network works on, filled or not,
    // after the format's latency.
    LoadAnswer LoadOutcome(AdFormat format, const std::string& unitId);
    void Answer(AdFormat format, const std::optional<AdError>& error);
    void FailDisplay(AdFormat format, std::string placement, AdError error);
    void Display();
    void CountdownOver();
    void Close();
    void HoldAppPause(bool hold);
    void RefreshBanner(AdFormat format);
    void Trace(AdFormat format, const char* event, const std::string* placement = nullptr,
               const AdError* error = nullptr) const;

    Engine& _engine;
    RealTimeTimer& _timer;
    Options _options;
    std::mt19937_64 _rng;
    std::set<RealTimeTimer::Id> _scheduled;
    std::string _sdkKey;
    bool _initialized = false;
    bool _initializing = false;
    std::vector<std::function<void()>> _initDone;
    std::array<AdNotifications, AD_FORMAT_COUNT> _notifications;
    std::array<std::size_t, AD_FORMAT_COUNT> _nextFailure{};
    std::size_t _appOpenFailStreak = 0;
    std::map<Key, bool> _ready;
    std::map<Key, Banner> _banners;
    std::optional<Screen> _screen;
    AdPlaceholder _placeholder;
};

} // namespace engine
