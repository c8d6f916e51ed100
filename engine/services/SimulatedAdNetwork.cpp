/*
 * Plays an ad's life on real-time timers: a load or show is judged at once, and its answer goes
 * out later through the format's notifications, not inside the call. A full-screen load that
 * succeeds marks its unit ready; Show spends that mark, claims the one screen slot and leads
 * through Display and CountdownOver to Close. Banners have no part in that slot: what is drawn
 * follows from their stored state. Loads, display failures and early closes draw from one seeded
 * generator, so an added, dropped or reordered draw shifts the later ones. Until Initialize has
 * completed, loads and shows are refused.
 */
#include "engine/services/SimulatedAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

const char* Message(AdErrorCode code) {
    switch (code) {
    case AdErrorCode::NoFill:
        return "no ad to show for the request";
    case AdErrorCode::NetworkError:
        return "the network could not be reached";
    case AdErrorCode::Timeout:
        return "the network did not answer in time";
    case AdErrorCode::InvalidRequest:
        return "the request was refused";
    case AdErrorCode::NotInitialized:
        return "the network is not initialised yet";
    case AdErrorCode::InternalError:
        return "the network failed on its side";
    case AdErrorCode::NotReady:
        return "no ad is loaded for the unit";
    case AdErrorCode::AlreadyShowing:
        return "another full-screen ad is on screen";
    case AdErrorCode::DisplayFailed:
        return "the ad could not be put on screen";
    }
    // Reached only for a code the switch does not list, so the caller still gets a usable text.
    return "unknown failure";
}

AdError ErrorOf(AdErrorCode code) {
    return {code, Message(code)};
}

// Revenue of an impression, by format, in millionths of a dollar.
std::int64_t RevenueMicros(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        // 4000 millionths is 0.004 dollars for one impression, or 4 dollars for a thousand of
        // them.
        return 4000;
    case AdFormat::Rewarded:
        return 9000;
    case AdFormat::AppOpen:
        return 3000;
    case AdFormat::Banner:
        return 300;
    case AdFormat::MediumRectangle:
        return 800;
    }
    return 0;
}

} // namespace

// The seed is read from _options because the parameter has been moved from by then; this relies on
// _options being declared before _rng. The placeholder's callbacks hold `this`: its close button
// goes through RequestClose and so obeys the same rules as Escape, and a click counts only while
// an ad is displayed.
SimulatedAdNetwork::SimulatedAdNetwork(Engine& engine, RealTimeTimer& timer, Options options)
    : _engine(engine), _timer(timer), _options(std::move(options)), _rng(_options.seed),
      _placeholder({[this] { RequestClose(); },
                    [this] {
                        if (_screen && _screen->displayed) {
                            _notifications[Index(_screen->format)].clicked.Invoke();
                        }
                    }}) {
    _engine.AddSystem(*this);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // The waiting callbacks hold `this`, so none may outlive the object. The ids stay in the set
    // here, since erasing them would invalidate the loop's iterator.
    for (RealTimeTimer::Id id : _scheduled) {
        _timer.Cancel(id);
    }
    _placeholder.HideFullScreen();
    HoldAppPause(false);
    _engine.RemoveSystem(*this);
}

RealTimeTimer::Id SimulatedAdNetwork::Schedule(double seconds, std::function<void()> fn) {
    // The callback needs its own id, which is known only once After returns, so both share this
    // cell. That relies on the timer not calling back inside After: the callback would then erase
    // 0, and the spent id would be inserted afterwards.
    auto id = std::make_shared<RealTimeTimer::Id>(0);
    *id = _timer.After(seconds, [this, id, fn = std::move(fn)] {
        // Forgotten before fn runs, so the set holds only calls that are still to come, even if fn
        // schedules more.
        _scheduled.erase(*id);
        fn();
    });
    _scheduled.insert(*id);
    return *id;
}

// Takes the id by reference and zeroes it, so a second call on the same field does nothing. Zero
// means no timer is waiting.
void SimulatedAdNetwork::Unschedule(RealTimeTimer::Id& id) {
    if (id != 0) {
        _timer.Cancel(id);
        _scheduled.erase(id);
        id = 0;
    }
}

// Returns a value from 0 up to, but not including, 1. A test of the form Draw() < chance therefore
// never passes for 0 and always passes for 1.
double SimulatedAdNetwork::Draw() {
    // 53 random bits give every double in [0, 1) the same chance, on every standard library.
    return static_cast<double>(_rng() >> 11) * 0x1.0p-53;
}

void SimulatedAdNetwork::Trace(AdFormat format, const char* event, const std::string* placement,
                               const AdError* error) const {
    // Before `::` the name lookup ignores functions, so this is the Trace of Trace.h and not the
    // method itself. Leaving early saves building the fields when tracing is off.
    if (!Trace::enabled()) {
        return;
    }
    nlohmann::json fields = {{"format", AdFormatName(format)}, {"event", event}};
    // A null placement or error leaves its field out of the event.
    if (placement) {
        fields["placement"] = *placement;
    }
    if (error) {
        fields["code"] = AdErrorCodeName(error->code);
    }
    Trace::Event("ad", std::move(fields));
}

void SimulatedAdNetwork::SetSdkKey(std::string sdkKey) {
    // The key is looked at only when initialisation starts, and only for being empty, so it has to
    // be set before Initialize to avoid the warning.
    _sdkKey = std::move(sdkKey);
}

// Takes one of three paths: already up, the completion runs alone; starting, it joins those that
// wait for the running timer; otherwise it starts that timer. An empty `done` is accepted and
// skipped when its turn comes.
void SimulatedAdNetwork::Initialize(std::function<void()> done) {
    _initDone.push_back(std::move(done));
    if (_initialized) {
        // Already up: this call's completion alone, at the next frame.
        auto waiting = std::move(_initDone.back());
        _initDone.pop_back();
        Schedule(0.0, [waiting = std::move(waiting)] {
            if (waiting) {
                waiting();
            }
        });
        return;
    }
    if (_initializing) {
        return;
    }
    _initializing = true;
    if (_sdkKey.empty()) {
        Log::Warning("Ad network: no SDK key is set; the simulated network starts anyway");
    }
    Schedule(_options.ads.initializeSeconds, [this] {
        _initializing = false;
        // Set before the completions run, so they can load ads straight away, and one that calls
        // Initialize again takes the already-up path.
        _initialized = true;
        Log::Info("Ad network: initialised");
        // Each completion is taken before it runs, so one that initialises again is not run twice.
        auto waiting = std::move(_initDone);
        _initDone.clear();
        for (auto& done : waiting) {
            if (done) {
                done();
            }
        }
    });
}

SimulatedAdNetwork::LoadAnswer SimulatedAdNetwork::LoadOutcome(AdFormat format, const std::string& unitId) {
    // Refusals return before the draw, so they use up no random number and leave the failure order
    // and the app-open streak as they were.
    if (!_initialized) {
        return {ErrorOf(AdErrorCode::NotInitialized), 0.0};
    }
    if (unitId.empty()) {
        return {ErrorOf(AdErrorCode::InvalidRequest), 0.0};
    }
    const AdFormatSimulation& sim = _options.ads.of(format);
    // Drawn for app-open ads too, even where a tier then overrides the result, so changing the
    // tiers does not shift later draws.
    bool filled = Draw() < sim.fill;
    if (format == AdFormat::AppOpen) {
        const auto& units = _options.appOpenUnits;
        auto tier = static_cast<std::size_t>(std::find(units.begin(), units.end(), unitId) - units.begin());
        // find returns the end for a unit that is not listed, which gives an index equal to the
        // size. The same test covers an empty list, where both are 0.
        if (tier == units.size()) {
            tier = _appOpenFailStreak;
        }
        if (!_options.ads.appOpenEnabled) {
            // With app-open ads enabled, a tier past the end of the configured list keeps the
            // result of the draw.
            filled = false;
        } else if (tier < _options.ads.appOpenTiers.size()) {
            filled = _options.ads.appOpenTiers[tier];
        }
        // Failures step the streak 0, 1, 2 and back to 0, and a fill resets it. With tiers false,
        // false, true and unlisted units, the first two loads fail, the third fills at tier 2, and
        // the fourth starts at tier 0 again.
        _appOpenFailStreak = filled ? 0 : (_appOpenFailStreak + 1) % 3;
    }
    if (filled) {
        return {std::nullopt, sim.loadSeconds};
    }
    const auto& codes = sim.failureCodes;
    // Each format steps through its own codes and wraps round: with two codes, its failures report
    // the first, the second, then the first again. The counter moves only when there are codes to
    // choose from.
    const AdErrorCode code = codes.empty() ? AdErrorCode::NoFill : codes[_nextFailure[Index(format)]++ % codes.size()];
    return {ErrorOf(code), sim.loadSeconds};
}

void SimulatedAdNetwork::Answer(AdFormat format, const std::optional<AdError>& error) {
    if (error) {
        Trace(format, "load_failed", nullptr, &*error);
        _notifications[Index(format)].loadFailed.Invoke(*error);
    } else {
        Trace(format, "loaded");
        _notifications[Index(format)].loaded.Invoke();
    }
}

void SimulatedAdNetwork::Load(AdFormat format, std::string unitId) {
    Trace(format, "load");
    if (!IsFullScreen(format)) {
        Log::Warning(std::string("Ad network: a ") + std::string(AdFormatName(format)) +
                     " loads by CreateBanner; the load is refused");
        Schedule(0.0, [this, format] { Answer(format, ErrorOf(AdErrorCode::InvalidRequest)); });
        return;
    }
    // A unit that still holds an ad answers "loaded" again without a draw, a latency or a second
    // ad.
    if (_initialized && IsReady(format, unitId)) {
        Schedule(0.0, [this, format] { Answer(format, std::nullopt); });
        return;
    }
    // Decided before the lambda below moves unitId away, and at call time, so the order in which
    // timers fire does not affect the draws.
    LoadAnswer answer = LoadOutcome(format, unitId);
    Schedule(answer.afterSeconds,
             [this, format, key = Key{format, std::move(unitId)}, outcome = std::move(answer.error)] {
                 if (!outcome) {
                     // Marked before the notification, so a "loaded" handler can call Show at once
                     // and find the unit ready.
                     _ready[key] = true;
                 }
                 Answer(format, outcome);
             });
}

bool SimulatedAdNetwork::IsReady(AdFormat format, std::string_view unitId) const {
    const auto it = _ready.find({format, std::string(unitId)});
    return it != _ready.end() && it->second;
}

// Only sends the failure; any state was settled by Show beforehand. The delay lets the caller
// finish its own work after Show before its handler runs.
void SimulatedAdNetwork::FailDisplay(AdFormat format, std::string placement, AdError error) {
    Schedule(0.0, [this, format, placement = std::move(placement), error = std::move(error)] {
        Trace(format, "display_failed", &placement, &error);
        _notifications[Index(format)].displayFailed.Invoke(error);
    });
}

void SimulatedAdNetwork::Show(AdFormat format, std::string_view unitId, std::string placement) {
    Trace(format, "show", &placement);
    if (!IsFullScreen(format)) {
        Log::Warning(std::string("Ad network: a ") + std::string(AdFormatName(format)) +
                     " shows by ShowBanner; the show is refused");
        FailDisplay(format, std::move(placement), ErrorOf(AdErrorCode::InvalidRequest));
        return;
    }
    if (!_initialized) {
        FailDisplay(format, std::move(placement), ErrorOf(AdErrorCode::NotInitialized));
        return;
    }
    // The slot is shared by all full-screen formats, and it is checked before readiness, so a show
    // refused here keeps its unit's ad for later.
    if (_screen) {
        FailDisplay(format, std::move(placement), ErrorOf(AdErrorCode::AlreadyShowing));
        return;
    }
    if (!IsReady(format, unitId)) {
        FailDisplay(format, std::move(placement), ErrorOf(AdErrorCode::NotReady));
        return;
    }
    // Spent before the display draw: an ad that then fails to display is gone as well, and the
    // unit needs a new load.
    _ready[{format, std::string(unitId)}] = false;
    if (Draw() < _options.ads.of(format).displayFailure) {
        FailDisplay(format, std::move(placement), ErrorOf(AdErrorCode::DisplayFailed));
        return;
    }
    // Held from now on, so a second show in the same frame is refused.
    _screen = Screen{format, std::move(placement)};
    // Until this runs, the slot is taken but `displayed` is false, so fullScreenShowing says no
    // and neither RequestClose nor Close touches the ad.
    Schedule(0.0, [this] { Display(); });
}

void SimulatedAdNetwork::Display() {
    // The slot is still filled here because Close, the only place that empties it, ignores an ad
    // that is not displayed yet.
    Screen& s = *_screen;
    const AdFormatSimulation& sim = _options.ads.of(s.format);
    s.displayed = true;
    s.countdownEnds = Time::realtime() + sim.closeAfterSeconds;
    s.countdownTimer = Schedule(sim.closeAfterSeconds, [this] { CountdownOver(); });
    // The scripted player's early close is drawn now, whether or not this run closes by itself, so
    // the chances that follow do not depend on the mode.
    const bool early = Draw() < sim.earlyClose;
    // A fraction of the countdown: a draw of 0.25 with an 8 second countdown closes the ad after 2
    // seconds. Close then cancels the countdown, so a rewarded ad pays nothing.
    const double at = Draw() * sim.closeAfterSeconds;
    if (_options.auto_close && early) {
        s.earlyTimer = Schedule(at, [this] {
            // This timer has fired, so its id is cleared before Close, which would otherwise
            // cancel a spent id.
            _screen->earlyTimer = 0;
            Close();
        });
    }
    // The app is paused before the game hears "displayed", the mirror of Close, which ends the
    // pause before "hidden".
    HoldAppPause(true);
    _placeholder.ShowFullScreen(s.format, sim.closeAfterSeconds, s.format == AdFormat::Rewarded);
    const AdFormat format = s.format;
    Trace(format, "displayed", &s.placement);
    _notifications[Index(format)].displayed.Invoke();
    // Handlers have just run, so the slot is checked again, and the format comes from a copy
    // rather than from the screen.
    if (_screen && _screen->displayed) {
        _notifications[Index(format)].revenuePaid.Invoke(AdRevenue{"USD", RevenueMicros(format)});
    }
}

void SimulatedAdNetwork::CountdownOver() {
    Screen& s = *_screen;
    // Cleared first because this is the timer that fired, and Close below cancels whatever ids
    // remain.
    s.countdownTimer = 0;
    s.countdownOver = true;
    // The last argument says whether the ad may be closed, in step with RequestClose: now true for
    // every format, before only for rewarded ads.
    _placeholder.ShowFullScreen(s.format, 0.0, true);
    if (s.format == AdFormat::Rewarded) {
        Trace(s.format, "reward", &s.placement);
        _notifications[Index(s.format)].rewardReceived.Invoke(AdReward{"reward", 1});
    }
    // The slot is read afresh after the reward handlers. An ad already closing is left to its own
    // close timer, so "hidden" is sent once.
    if (_options.auto_close && _screen && !_screen->closing) {
        Close();
    }
}

bool SimulatedAdNetwork::RequestClose() {
    if (!_screen || !_screen->displayed || _screen->closing) {
        return false;
    }
    if (!_screen->countdownOver && _screen->format != AdFormat::Rewarded) {
        return false;
    }
    // Blocks a second request during the wait for the next frame; the button and Escape together
    // give one close.
    _screen->closing = true;
    // At the next frame: the touch or key that closed the ad must not reach the game as well.
    _screen->closeTimer = Schedule(0.0, [this] {
        _screen->closeTimer = 0;
        Close();
    });
    return true;
}

void SimulatedAdNetwork::Close() {
    if (!_screen || !_screen->displayed) {
        return;
    }
    // The state is moved out and the slot emptied before any notification, so a "hidden" handler
    // may call Show again at once without getting AlreadyShowing.
    Screen s = std::move(*_screen);
    _screen.reset();
    Unschedule(s.countdownTimer);
    Unschedule(s.earlyTimer);
    Unschedule(s.closeTimer);
    _placeholder.HideFullScreen();
    // As on a phone: the game is back before it hears the ad is gone.
    HoldAppPause(false);
    Trace(s.format, "hidden", &s.placement);
    _notifications[Index(s.format)].hidden.Invoke();
}

void SimulatedAdNetwork::HoldAppPause(bool hold) {
    if (hold) {
        _engine.HoldPause(AppPause::FullScreenAd);
    } else {
        _engine.ReleasePause(AppPause::FullScreenAd);
    }
}

void SimulatedAdNetwork::BeginFrame() {
    if (!_screen || !_screen->displayed) {
        return;
    }
    // Once the countdown is over, CountdownOver has drawn the final state and nothing is left to
    // refresh. Before that, the time left is held at 0 in case the frame comes ahead of the timer.
    if (!_screen->countdownOver) {
        const double left = std::max(0.0, _screen->countdownEnds - Time::realtime());
        _placeholder.ShowFullScreen(_screen->format, left, _screen->format == AdFormat::Rewarded);
    }
    if (Input::GetKeyDown(engine::Key::Escape)) {
        RequestClose();
    }
}

void SimulatedAdNetwork::CreateBanner(AdFormat format, std::string unitId, AdPosition position) {
    Trace(format, "load");
    if (format != AdFormat::Banner && format != AdFormat::MediumRectangle) {
        Log::Warning(std::string("Ad network: a ") + std::string(AdFormatName(format)) +
                     " is no banner; the banner is refused");
        Schedule(0.0, [this, format] { Answer(format, ErrorOf(AdErrorCode::InvalidRequest)); });
        return;
    }
    Key key{format, unitId};
    // Creates the entry or moves an existing one. A width or visibility set earlier is kept, so
    // ShowBanner may come before the load has answered.
    _banners[key].position = position;
    LoadAnswer answer = LoadOutcome(format, unitId);
    Schedule(answer.afterSeconds, [this, format, key = std::move(key), outcome = std::move(answer.error)] {
        if (!outcome) {
            // Set before the answer, so a handler that calls ShowBanner gets the strip at once.
            // The refresh after it covers a banner that was made visible while loading.
            _banners[key].loaded = true;
        }
        Answer(format, outcome);
        RefreshBanner(format);
    });
}

void SimulatedAdNetwork::SetBannerWidth(AdFormat format, std::string_view unitId, float width) {
    // Makes an entry for a unit not created yet, so the width is remembered for it. Negative
    // widths become 0.
    _banners[{format, std::string(unitId)}].width = std::max(0.0f, width);
    RefreshBanner(format);
}

void SimulatedAdNetwork::SetBannerPosition(AdFormat format, std::string_view unitId, AdPosition position) {
    _banners[{format, std::string(unitId)}].position = position;
    RefreshBanner(format);
}

void SimulatedAdNetwork::ShowBanner(AdFormat format, std::string_view unitId) {
    static const std::string none;
    Trace(format, "show", &none);
    _banners[{format, std::string(unitId)}].visible = true;
    RefreshBanner(format);
}

void SimulatedAdNetwork::HideBanner(AdFormat format, std::string_view unitId) {
    _banners[{format, std::string(unitId)}].visible = false;
    RefreshBanner(format);
}

void SimulatedAdNetwork::RefreshBanner(AdFormat format) {
    // One strip per format on screen: the first visible loaded banner of it.
    const Banner* shown = nullptr;
    // The map is ordered by format and then unit id, so with "a" and "b" both visible and loaded,
    // "a" gets the strip, and hiding it hands the strip to "b".
    for (auto& [key, banner] : _banners) {
        if (key.first != format) {
            continue;
        }
        const bool on = banner.visible && banner.loaded;
        // Compares with the state of the last refresh, so revenue is paid on the change to on: a
        // repeated ShowBanner pays nothing more, while hiding and showing again does.
        if (on && !banner.onScreen) {
            static const std::string none;
            Trace(format, "displayed", &none);
            // Never inside the call that showed it.
            Schedule(0.0, [this, format] {
                _notifications[Index(format)].revenuePaid.Invoke(AdRevenue{"USD", RevenueMicros(format)});
            });
        } else if (!on && banner.onScreen) {
            static const std::string none;
            Trace(format, "hidden", &none);
        }
        banner.onScreen = on;
        if (on && !shown) {
            shown = &banner;
        }
    }
    if (shown) {
        _placeholder.ShowBanner(format, shown->position, shown->width);
    } else {
        _placeholder.HideBanner(format);
    }
}

} // namespace engine
