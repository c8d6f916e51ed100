/*
 * Stress-tests the simulated ad network with thousands of random loads and shows under random
 * fault settings. A ledger records each request before it is made, then matches the network's
 * notifications to the waiting requests by format and order. Once all traffic has died down, each
 * record is checked for exactly one ending and for proper rewards, and its counts go into totals
 * shared by all the networks. The final checks make sure that each kind of outcome really
 * occurred.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "support/AdNetworkWorld.h"

namespace {

using engine::AdError;
using engine::AdErrorCode;
using engine::AdFormat;

constexpr AdFormat FULL_SCREEN[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen};
constexpr AdFormat ALL[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner,
                            AdFormat::MediumRectangle};

// One request a caller made and everything the network answered it with. Answers of a format come
// in the order its requests were made (one latency per format), so each is laid on the oldest
// request still waiting for one; an answer with nobody waiting is an extra.
struct Request {
    AdFormat format;
    bool show = false;
    int loaded = 0;
    int loadFailed = 0;
    int displayed = 0;
    int displayFailed = 0;
    int hidden = 0;
    int rewards = 0;
    double displayedAt = -1.0;
    double rewardAfter = -1.0; // seconds from displayed to the reward

    // A displayed show has not ended yet; it ends when hidden or when displaying fails. A load
    // ends with either of its two answers. A sound request gives 1, and 0 means it is still
    // waiting.
    int endings() const { return show ? displayFailed + hidden : loaded + loadFailed; }
};

struct Figures {
    int loads = 0, filled = 0, loadFailures = 0, shows = 0, displayed = 0, displayFailures = 0, rewards = 0,
        earlyCloses = 0, extras = 0;
    std::map<std::string, int> codes;
    double seconds = 0.0;
    long frames = 0;
};

// Owns all requests and moves a show from its waiting queue to the on-screen slot and then out.
// The subscriptions capture this, so a ledger must stay at its address for as long as the network
// can notify.
class Ledger {
public:
    Ledger(engine::AdNetwork& ads, Figures& figures) : _figures(figures) {
        for (AdFormat f : ALL) {
            auto& n = ads.notifications(f);
            n.loaded.Subscribe([this, f] {
                if (Request* r = Front(_loads, f)) {
                    ++r->loaded;
                    _loads[f].pop_front();
                }
            });
            n.loadFailed.Subscribe([this, f](const AdError& e) {
                // Counted before the lookup, so the code is recorded even when no request is
                // waiting for the answer.
                ++_figures.codes[std::string(engine::AdErrorCodeName(e.code))];
                if (Request* r = Front(_loads, f)) {
                    ++r->loadFailed;
                    _loads[f].pop_front();
                }
            });
            n.displayed.Subscribe([this, f] {
                if (Request* r = Front(_shows, f)) {
                    ++r->displayed;
                    r->displayedAt = engine::Time::realtime();
                    // Kept apart from the queue because reward and hidden belong to the ad on
                    // screen, while later shows of the same format may already be waiting.
                    _onScreen[f] = r;
                    _shows[f].pop_front();
                }
            });
            n.displayFailed.Subscribe([this, f](const AdError& e) {
                ++_figures.codes["display " + std::string(engine::AdErrorCodeName(e.code))];
                if (Request* r = Front(_shows, f)) {
                    ++r->displayFailed;
                    _shows[f].pop_front();
                }
            });
            n.rewardReceived.Subscribe([this, f](const engine::AdReward&) {
                if (Request* r = OnScreen(f)) {
                    // The request stays on screen after a reward, so a second payment lands on the
                    // same record and is caught as rewards > 1.
                    ++r->rewards;
                    r->rewardAfter = engine::Time::realtime() - r->displayedAt;
                }
            });
            n.hidden.Subscribe([this, f] {
                if (Request* r = OnScreen(f)) {
                    ++r->hidden;
                    // With the slot empty, a second hidden or a reward after closing counts as an
                    // extra.
                    _onScreen.erase(f);
                }
            });
        }
    }

    // Call this before the request goes to the network, so that an answer given during the call
    // already finds its record.
    Request& Add(AdFormat format, bool show) {
        _all.push_back(std::make_unique<Request>(Request{format, show}));
        (show ? _shows : _loads)[format].push_back(_all.back().get());
        return *_all.back();
    }
    // True while some request has no ending at all; the drain loop in the test runs on this.
    bool Waiting() const {
        for (const auto& r : _all) {
            if (r->endings() == 0) {
                return true;
            }
        }
        return false;
    }
    const std::vector<std::unique_ptr<Request>>& all() const { return _all; }

private:
    // Only looks at the oldest request. The caller pops it after recording the answer, and an
    // empty queue counts an extra and gives null.
    Request* Front(std::map<AdFormat, std::deque<Request*>>& queues, AdFormat f) {
        auto& q = queues[f];
        if (q.empty()) {
            ++_figures.extras;
            return nullptr;
        }
        return q.front();
    }
    Request* OnScreen(AdFormat f) {
        const auto it = _onScreen.find(f);
        if (it == _onScreen.end()) {
            ++_figures.extras;
            return nullptr;
        }
        return it->second;
    }

    Figures& _figures;
    // Requests are held by pointer so that the queues and the on-screen map can keep plain
    // pointers to them while this vector grows.
    std::vector<std::unique_ptr<Request>> _all;
    std::map<AdFormat, std::deque<Request*>> _loads;
    std::map<AdFormat, std::deque<Request*>> _shows;
    std::map<AdFormat, Request*> _onScreen;
};

// Settings drawn at random for one network: any fill, latency, failure-code list, display failure
// and early-close chance.
engine::AdSimulationSettings RandomSettings(std::mt19937_64& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const std::vector<AdErrorCode> codes = {AdErrorCode::NoFill, AdErrorCode::NetworkError, AdErrorCode::Timeout,
                                            AdErrorCode::InvalidRequest, AdErrorCode::InternalError};
    engine::AdSimulationSettings s;
    s.initializeSeconds = unit(rng);
    for (auto& f : s.formats) {
        f.fill = unit(rng);
        f.loadSeconds = 3.0 * unit(rng);
        f.failureCodes.clear();
        // Draws one to four codes and never none. Repeats are possible.
        for (int i = 0, n = 1 + static_cast<int>(rng() % 4); i < n; ++i) {
            f.failureCodes.push_back(codes[rng() % codes.size()]);
        }
        f.displayFailure = 0.5 * unit(rng);
        // Between 0.2 and 3.2 seconds, so a countdown is never zero.
        f.closeAfterSeconds = 0.2 + 3.0 * unit(rng);
        f.earlyClose = 0.6 * unit(rng);
    }
    return s;
}

TEST(AdFaultInjectionTest, TenThousandRandomRequestsEachGetExactlyOneEndingAndNoRewardIsPaidTwice) {
    constexpr int NETWORKS = 4;
    constexpr int REQUESTS_EACH = 2500;
    Figures figures;
    std::vector<std::string> faults;
    for (int n = 0; n < NETWORKS; ++n) {
        // Fixed seeds, different for each network, make a failing run repeatable. Adding or
        // reordering a draw changes everything that follows it.
        std::mt19937_64 rng(1000 + n);
        AdNetworkWorld world;
        world.options.ads = RandomSettings(rng);
        world.options.seed = 77 + n;
        world.options.auto_close = true;
        auto& ads = world.Make(false);
        Ledger ledger(ads, figures);
        ads.Initialize(nullptr);
        while (!ads.initialized()) {
            world.Frame();
        }

        // Full-screen units loaded so far. They are never removed, so a show may pick one whose
        // load failed, is still pending, or was already used.
        std::vector<std::pair<AdFormat, std::string>> units;
        for (int made = 0; made < REQUESTS_EACH;) {
            // A request on about one frame in four, as a game makes them; few while an ad covers the
            // game (only a faulty caller asks then).
            if (rng() % 4 == 0 && (!ads.fullScreenShowing() || rng() % 20 == 0)) {
                // Only frames with a request count towards the 2500, so the loop runs over many
                // more frames than that.
                ++made;
                const bool show = !units.empty() && rng() % 2 == 0;
                if (show) {
                    const auto& [format, unit] = units[rng() % units.size()];
                    ledger.Add(format, true);
                    ads.Show(format, unit, "p");
                    ++figures.shows;
                } else {
                    const AdFormat format = rng() % 5 == 0 ? (rng() % 2 ? AdFormat::Banner : AdFormat::MediumRectangle)
                                                           : FULL_SCREEN[rng() % 3];
                    const std::string unit = "unit" + std::to_string(made);
                    ledger.Add(format, false);
                    // Only full-screen units can be shown later through Show. Banner formats are
                    // created and shown at once, and the ledger books them as loads.
                    if (engine::IsFullScreen(format)) {
                        ads.Load(format, unit);
                        units.emplace_back(format, unit);
                    } else {
                        ads.CreateBanner(format, unit, engine::AdPosition::BottomCenter);
                        ads.ShowBanner(format, unit);
                    }
                    ++figures.loads;
                }
            }
            world.Frame();
            ++figures.frames;
        }
        // Everything still in flight ends: the longest latency and countdown are a few seconds.
        for (int i = 0; i < 60 * 30 && ledger.Waiting(); ++i) {
            world.Frame();
            ++figures.frames;
        }
        // Ten more seconds, the 600 frames added below, give late or repeated answers time to
        // arrive and be counted as extras.
        world.Seconds(10.0);
        figures.frames += 600;
        EXPECT_FALSE(ads.fullScreenShowing());
        EXPECT_FALSE(world.engine.applicationPaused());
        figures.seconds += engine::Time::realtime();

        for (const auto& r : ledger.all()) {
            const double countdown = world.options.ads.of(r->format).closeAfterSeconds;
            if (r->endings() != 1) {
                faults.push_back(std::string(engine::AdFormatName(r->format)) + (r->show ? " show" : " load") +
                                 " ended " + std::to_string(r->endings()) + " times");
            }
            if (r->rewards > 1 || (r->rewards == 1 && r->format != AdFormat::Rewarded)) {
                faults.push_back("a reward paid " + std::to_string(r->rewards) + " times");
            }
            // The millisecond of slack absorbs rounding in the difference of two clock readings.
            if (r->rewards == 1 && r->rewardAfter < countdown - 1e-3) {
                faults.push_back("a reward paid before its countdown ended");
            }
            // A show that failed to display passes with 0 on both sides; a displayed one needs
            // exactly one hidden.
            if (r->show && r->displayed != r->hidden) {
                faults.push_back("a displayed ad not hidden exactly once");
            }
            figures.filled += r->loaded;
            figures.loadFailures += r->loadFailed;
            figures.displayed += r->displayed;
            figures.displayFailures += r->displayFailed;
            figures.rewards += r->rewards;
            // Adds 1 for a rewarded ad that was closed without paying.
            figures.earlyCloses += r->format == AdFormat::Rewarded && r->hidden == 1 && r->rewards == 0;
        }
    }
    EXPECT_EQ(figures.loads + figures.shows, NETWORKS * REQUESTS_EACH);
    // A request leaves its queue with its first answer, so a surplus answer falls on the next
    // waiting request or lands here. This check is what brings duplicates to light.
    EXPECT_EQ(figures.extras, 0) << "answers nobody asked for";
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
    // Every path was taken.
    EXPECT_GT(figures.filled, 0);
    EXPECT_GT(figures.loadFailures, 0);
    EXPECT_GT(figures.displayed, 0);
    EXPECT_GT(figures.rewards, 0);
    EXPECT_GT(figures.earlyCloses, 0);
    // Indexing a code that never occurred inserts 0, so a missing code fails the check cleanly.
    EXPECT_GT(figures.codes["display DisplayFailed"], 0);
    EXPECT_GT(figures.codes["display NotReady"], 0);
    EXPECT_GT(figures.codes["display AlreadyShowing"], 0);

    std::string codes;
    for (const auto& [code, count] : figures.codes) {
        codes += " " + code + "=" + std::to_string(count);
    }
    std::printf("ad requests: %d loads (%d filled, %d failed), %d shows (%d displayed, %d failed to display), "
                "%d rewards, %d rewarded ads closed early; %.0f s of real time over %ld frames; codes:%s\n",
                figures.loads, figures.filled, figures.loadFailures, figures.shows, figures.displayed,
                figures.displayFailures, figures.rewards, figures.earlyCloses, figures.seconds, figures.frames,
                codes.c_str());
}

} // namespace
