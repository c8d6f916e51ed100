#pragma once

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/AdNetwork.h"

namespace engine {

class Engine;

// A recording ad network for tests. Every call is recorded; loads and shows wait until the test
// completes them (or, with AutoLoad, loads are answered on the next frame). Completing a load makes
// its unit ready; a Show uses the unit's ad up and waits for Display/FailDisplay, then Reward and
// Hide. A Show of a unit with no ad is answered with displayFailed(NotReady) on the next frame, as
// the network does. The helpers send exactly what they are asked to (a test may send hidden after
// displayFailed, which some networks do) and return false when nothing waits for them.
class FakeAdNetwork : public AdNetwork {
public:
    struct Call {
        std::string name; // "SetSdkKey", "Initialize", "Load", "Show", "CreateBanner", ...
        std::optional<AdFormat> format;
        std::string unitId;
        std::string placement;
    };

    explicit FakeAdNetwork(MainThreadQueue& queue) : _queue(queue) {}

    void SetSdkKey(std::string sdkKey) override;
    void Initialize(std::function<void()> done) override;
    bool initialized() const override { return _initialized; }
    AdNotifications& notifications(AdFormat format) override { return _notifications[Index(format)]; }
    void Load(AdFormat format, std::string unitId) override;
    bool IsReady(AdFormat format, std::string_view unitId) const override;
    void Show(AdFormat format, std::string_view unitId, std::string placement) override;
    bool fullScreenShowing() const override;
    void CreateBanner(AdFormat format, std::string unitId, AdPosition position) override;
    void SetBannerWidth(AdFormat format, std::string_view unitId, float width) override;
    void SetBannerPosition(AdFormat format, std::string_view unitId, AdPosition position) override;
    void ShowBanner(AdFormat format, std::string_view unitId) override;
    void HideBanner(AdFormat format, std::string_view unitId) override;

    const std::vector<Call>& calls() const { return _calls; }
    // Calls of the name, of one format or of any.
    int CountCalls(std::string_view name, std::optional<AdFormat> format = std::nullopt) const;
    const std::string& sdkKey() const { return _sdkKey; }

    // Completes every waiting initialisation now; false when none waits.
    bool CompleteInitialize();
    // Initialisations are answered on the next frame from now on.
    void AutoInitialize(bool on) { _autoInitialize = on; }
    std::size_t pendingInitializations() const { return _initDone.size(); }

    // The oldest waiting load (or banner creation) of the format: succeeds (its unit becomes ready)
    // or fails with `error`.
    bool CompleteLoad(AdFormat format);
    bool FailLoad(AdFormat format, AdError error);
    std::size_t pendingLoads(AdFormat format) const { return _loads[Index(format)].size(); }
    // Loads of the format are answered on the next frame from now on: loaded, or the error. None
    // turns it off.
    void AutoLoad(AdFormat format, std::optional<std::optional<AdError>> outcome);
    // Makes a unit ready or not without a load.
    void SetReady(AdFormat format, std::string unitId, bool ready);

    // The ad shown last of the format that has not ended (hidden or display failed).
    bool showing(AdFormat format) const { return _shows[Index(format)].has_value(); }
    const std::string& lastPlacement(AdFormat format) const { return _lastPlacement[Index(format)]; }
    bool Display(AdFormat format);
    // Ends the show with displayFailed (the app resumes first when it was paused for it).
    bool FailDisplay(AdFormat format, AdError error);
    bool Reward(AdFormat format, AdReward reward = {"reward", 1});
    bool Click(AdFormat format);
    bool PayRevenue(AdFormat format, AdRevenue revenue = {"USD", 1000});
    // Ends the show with hidden (the app resumes first when it was paused for it). Also sends
    // hidden after a display failure of the format's last show, for tests of that order.
    bool Hide(AdFormat format);

    // From now on a displayed full-screen ad pauses the engine's app until just before hidden (or
    // display failed), as the real network does. Off by default, so frames keep running in tests.
    void PauseAppWhileShowing(Engine* engine) { _engine = engine; }

    struct BannerState {
        AdPosition position = AdPosition::BottomCenter;
        float width = 0.0f;
        bool visible = false;
    };
    // The banner or medium rectangle of a unit, none before CreateBanner.
    std::optional<BannerState> banner(AdFormat format, std::string_view unitId) const;

private:
    static std::size_t Index(AdFormat format) { return static_cast<std::size_t>(format); }
    void Record(std::string name, std::optional<AdFormat> format = std::nullopt, std::string unitId = {},
                std::string placement = {});
    void Resume();

    struct ShowState {
        std::string unitId;
        bool displayed = false;
    };

    MainThreadQueue& _queue;
    Engine* _engine = nullptr;
    std::vector<Call> _calls;
    std::string _sdkKey;
    bool _initialized = false;
    bool _autoInitialize = false;
    std::vector<std::function<void()>> _initDone;
    std::array<AdNotifications, AD_FORMAT_COUNT> _notifications;
    std::array<std::deque<std::string>, AD_FORMAT_COUNT> _loads;
    std::array<std::optional<std::optional<AdError>>, AD_FORMAT_COUNT> _autoLoad;
    std::map<std::pair<AdFormat, std::string>, bool> _ready;
    std::array<std::optional<ShowState>, AD_FORMAT_COUNT> _shows;
    std::array<bool, AD_FORMAT_COUNT> _failedLast{};
    std::array<std::string, AD_FORMAT_COUNT> _lastPlacement;
    std::map<std::pair<AdFormat, std::string>, BannerState> _banners;
};

} // namespace engine
