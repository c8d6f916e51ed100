/*
 * Keeps each request as waiting state that a test moves on by hand: loads queue by format, and
 * each format has one show slot that Display, FailDisplay and Hide work on. The helpers change
 * that state first and then notify the listeners directly, inside the test's own call. Only the
 * automatic answers and the refusal of an unready Show go through the main-thread queue. Requests
 * are also logged in call order, whether or not they succeed. With an engine set, displayed
 * full-screen ads hold its pause until none is left.
 */
#include "engine/services/fakes/FakeAdNetwork.h"

#include "engine/core/Engine.h"

namespace engine {

void FakeAdNetwork::Record(std::string name, std::optional<AdFormat> format, std::string unitId,
                           std::string placement) {
    _calls.push_back({std::move(name), format, std::move(unitId), std::move(placement)});
}

int FakeAdNetwork::CountCalls(std::string_view name, std::optional<AdFormat> format) const {
    int n = 0;
    for (const Call& c : _calls) {
        // An absent format matches every call; a given one leaves out calls recorded without a
        // format, such as Initialize.
        if (c.name == name && (!format || c.format == format)) {
            ++n;
        }
    }
    return n;
}

void FakeAdNetwork::SetSdkKey(std::string sdkKey) {
    Record("SetSdkKey");
    _sdkKey = std::move(sdkKey);
}

void FakeAdNetwork::Initialize(std::function<void()> done) {
    Record("Initialize");
    _initDone.push_back(std::move(done));
    if (_autoInitialize) {
        // Each call posts its own completion, but the first to run answers all that wait. After
        // two calls in a row, the second post finds nothing and returns false.
        _queue.Post([this] { CompleteInitialize(); });
    }
}

bool FakeAdNetwork::CompleteInitialize() {
    if (_initDone.empty()) {
        return false;
    }
    _initialized = true;
    // Taken out before the loop, so a completion that calls Initialize again waits for a later
    // round instead of changing the list being walked.
    auto waiting = std::move(_initDone);
    _initDone.clear();
    for (auto& done : waiting) {
        if (done) {
            done();
        }
    }
    return true;
}

void FakeAdNetwork::Load(AdFormat format, std::string unitId) {
    Record("Load", format, unitId);
    _loads[Index(format)].push_back(std::move(unitId));
    // The outer optional says whether automatic answers are on, the inner one whether they are
    // failures. The outcome is copied now, so a later AutoLoad does not change an answer already
    // posted.
    if (const auto& outcome = _autoLoad[Index(format)]) {
        // Answers the format's oldest waiting load, which may not be this one: if "a" was left
        // waiting before AutoLoad was turned on, loading "b" completes "a".
        _queue.Post([this, format, error = *outcome] {
            if (error) {
                FailLoad(format, *error);
            } else {
                CompleteLoad(format);
            }
        });
    }
}

void FakeAdNetwork::AutoLoad(AdFormat format, std::optional<std::optional<AdError>> outcome) {
    _autoLoad[Index(format)] = std::move(outcome);
}

bool FakeAdNetwork::CompleteLoad(AdFormat format) {
    auto& loads = _loads[Index(format)];
    if (loads.empty()) {
        return false;
    }
    std::string unit = std::move(loads.front());
    loads.pop_front();
    // Banners share the load queue but never become ready, since Show does not apply to them.
    if (IsFullScreen(format)) {
        _ready[{format, unit}] = true;
    }
    _notifications[Index(format)].loaded.Invoke();
    return true;
}

bool FakeAdNetwork::FailLoad(AdFormat format, AdError error) {
    auto& loads = _loads[Index(format)];
    if (loads.empty()) {
        return false;
    }
    // The failure only leaves the queue; a unit that was ready before stays ready.
    loads.pop_front();
    _notifications[Index(format)].loadFailed.Invoke(error);
    return true;
}

void FakeAdNetwork::SetReady(AdFormat format, std::string unitId, bool ready) {
    _ready[{format, std::move(unitId)}] = ready;
}

bool FakeAdNetwork::IsReady(AdFormat format, std::string_view unitId) const {
    const auto it = _ready.find({format, std::string(unitId)});
    return it != _ready.end() && it->second;
}

void FakeAdNetwork::Show(AdFormat format, std::string_view unitId, std::string placement) {
    Record("Show", format, std::string(unitId), placement);
    // Kept for a refused show as well, so it tells what was asked for, not what was displayed.
    _lastPlacement[Index(format)] = placement;
    if (!IsReady(format, unitId)) {
        _queue.Post([this, format] {
            _notifications[Index(format)].displayFailed.Invoke(AdError{AdErrorCode::NotReady, "no ad loaded"});
        });
        return;
    }
    _ready[{format, std::string(unitId)}] = false;
    // Replaces an earlier show of the format that has not ended, without a notification for it.
    // The failure mark is cleared so that it belongs to this show alone.
    _shows[Index(format)] = ShowState{std::string(unitId), false};
    _failedLast[Index(format)] = false;
}

bool FakeAdNetwork::fullScreenShowing() const {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
        // A show still waiting for Display does not count.
        if (_shows[Index(f)] && _shows[Index(f)]->displayed) {
            return true;
        }
    }
    return false;
}

bool FakeAdNetwork::Display(AdFormat format) {
    auto& show = _shows[Index(format)];
    if (!show || show->displayed) {
        return false;
    }
    show->displayed = true;
    if (_engine && IsFullScreen(format)) {
        _engine->HoldPause(AppPause::FullScreenAd);
    }
    _notifications[Index(format)].displayed.Invoke();
    return true;
}

void FakeAdNetwork::Resume() {
    // Callers empty their slot before this, or their own ad would keep the pause. If an ad of
    // another format is still displayed, the pause stays until that one ends too.
    if (_engine && !fullScreenShowing()) {
        _engine->ReleasePause(AppPause::FullScreenAd);
    }
}

bool FakeAdNetwork::FailDisplay(AdFormat format, AdError error) {
    auto& show = _shows[Index(format)];
    if (!show) {
        return false;
    }
    show.reset();
    // Lets one Hide follow although the slot is now empty.
    _failedLast[Index(format)] = true;
    Resume();
    _notifications[Index(format)].displayFailed.Invoke(error);
    return true;
}

bool FakeAdNetwork::Reward(AdFormat format, AdReward reward) {
    // Needs only a show that has not ended, so a test may send the reward before Display.
    if (!_shows[Index(format)]) {
        return false;
    }
    _notifications[Index(format)].rewardReceived.Invoke(reward);
    return true;
}

bool FakeAdNetwork::Click(AdFormat format) {
    // Only full-screen formats need a show; banners never fill the slot and can be clicked at any
    // time.
    if (!_shows[Index(format)] && IsFullScreen(format)) {
        return false;
    }
    _notifications[Index(format)].clicked.Invoke();
    return true;
}

bool FakeAdNetwork::PayRevenue(AdFormat format, AdRevenue revenue) {
    _notifications[Index(format)].revenuePaid.Invoke(revenue);
    return true;
}

bool FakeAdNetwork::Hide(AdFormat format) {
    auto& show = _shows[Index(format)];
    // After FailDisplay the first Hide passes by the mark and clears it, so the next one returns
    // false.
    if (!show && !_failedLast[Index(format)]) {
        return false;
    }
    show.reset();
    _failedLast[Index(format)] = false;
    Resume();
    _notifications[Index(format)].hidden.Invoke();
    return true;
}

void FakeAdNetwork::CreateBanner(AdFormat format, std::string unitId, AdPosition position) {
    Record("CreateBanner", format, unitId);
    // Reuses the entry if the unit has one, so a width or visibility set earlier survives; only
    // the position is replaced.
    BannerState& b = _banners[{format, unitId}];
    b.position = position;
    _loads[Index(format)].push_back(std::move(unitId));
    if (const auto& outcome = _autoLoad[Index(format)]) {
        _queue.Post([this, format, error = *outcome] {
            if (error) {
                FailLoad(format, *error);
            } else {
                CompleteLoad(format);
            }
        });
    }
}

void FakeAdNetwork::SetBannerWidth(AdFormat format, std::string_view unitId, float width) {
    Record("SetBannerWidth", format, std::string(unitId));
    // Stored exactly as given, negative values included. The banner setters create a missing entry
    // too, so banner() can return a state for a unit that was never created.
    _banners[{format, std::string(unitId)}].width = width;
}

void FakeAdNetwork::SetBannerPosition(AdFormat format, std::string_view unitId, AdPosition position) {
    Record("SetBannerPosition", format, std::string(unitId));
    _banners[{format, std::string(unitId)}].position = position;
}

void FakeAdNetwork::ShowBanner(AdFormat format, std::string_view unitId) {
    Record("ShowBanner", format, std::string(unitId));
    // Only the flag changes: no notification or revenue follows unless the test sends it.
    _banners[{format, std::string(unitId)}].visible = true;
}

void FakeAdNetwork::HideBanner(AdFormat format, std::string_view unitId) {
    Record("HideBanner", format, std::string(unitId));
    _banners[{format, std::string(unitId)}].visible = false;
}

std::optional<FakeAdNetwork::BannerState> FakeAdNetwork::banner(AdFormat format, std::string_view unitId) const {
    const auto it = _banners.find({format, std::string(unitId)});
    if (it == _banners.end()) {
        return std::nullopt;
    }
    // A copy, so later calls do not change what the test holds.
    return it->second;
}

} // namespace engine
