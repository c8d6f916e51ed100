/*
 * Checks the scripted ad network that stands in for a real one. Calls such as Load and Show are
 * recorded and wait until the test answers them with a helper such as CompleteLoad, Display or
 * Hide; with an automatic mode on, the answer comes by itself on the next frame. The fixture
 * subscribes to the rewarded format's notifications and writes each one to a list of texts, so
 * tests can compare whole sequences of events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/fakes/FakeAdNetwork.h"
#include "support/TestWorld.h"

namespace {

using engine::AdError;
using engine::AdErrorCode;
using engine::AdFormat;

TEST(AdNamesTest, EveryFormatAndCodeReadsBackFromItsNameAndOtherTextsAreRefused) {
    for (AdFormat f :
         {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MediumRectangle, AdFormat::AppOpen}) {
        EXPECT_EQ(engine::ParseAdFormat(engine::AdFormatName(f)), f);
    }
    // Walks the codes by number, so it relies on them running from 0 without gaps and on
    // DisplayFailed being the last; a code added after it would not be covered.
    for (int c = 0; c <= static_cast<int>(AdErrorCode::DisplayFailed); ++c) {
        const auto code = static_cast<AdErrorCode>(c);
        EXPECT_EQ(engine::ParseAdErrorCode(engine::AdErrorCodeName(code)), code);
    }
    // Each text goes to both parsers. Case and trailing spaces count, so "NoFill " is refused, and
    // so is "Interstitial" as a format name.
    for (const char* bad : {"", "nofill", "NoFill ", "Interstitial", "unknown"}) {
        EXPECT_FALSE(engine::ParseAdErrorCode(bad)) << bad;
        EXPECT_FALSE(engine::ParseAdFormat(bad)) << bad;
    }
}

class FakeAdNetworkTest : public testing::Test {
protected:
    FakeAdNetworkTest() {
        auto& n = ads.notifications(AdFormat::Rewarded);
        n.loaded.Subscribe([this] { seen.push_back("loaded"); });
        n.loadFailed.Subscribe(
            [this](const AdError& e) { seen.push_back("loadFailed " + std::string(engine::AdErrorCodeName(e.code))); });
        n.displayed.Subscribe([this] { seen.push_back("displayed"); });
        n.displayFailed.Subscribe([this](const AdError& e) {
            seen.push_back("displayFailed " + std::string(engine::AdErrorCodeName(e.code)));
        });
        n.rewardReceived.Subscribe([this](const engine::AdReward&) { seen.push_back("reward"); });
        // Notes the pause state at the moment of the notification, which shows whether the app had
        // already resumed by then.
        n.hidden.Subscribe([this] {
            seen.push_back(std::string("hidden, paused ") + (world.engine.applicationPaused() ? "yes" : "no"));
        });
    }

    // Declared first, because the ad network is built on this world's main thread queue and must
    // be destroyed before it.
    TestWorld world;
    engine::FakeAdNetwork ads{world.engine.mainThread()};
    std::vector<std::string> seen;
};

TEST_F(FakeAdNetworkTest, ALoadedUnitIsReadyUntilShownAndAShowWithoutAnAdFailsOnTheNextFrame) {
    ads.Load(AdFormat::Rewarded, "unit");
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, "unit"));
    ASSERT_TRUE(ads.CompleteLoad(AdFormat::Rewarded));
    EXPECT_TRUE(ads.IsReady(AdFormat::Rewarded, "unit"));
    EXPECT_FALSE(ads.IsReady(AdFormat::Interstitial, "unit"));
    ads.Show(AdFormat::Rewarded, "unit", "Revive");
    EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, "unit"));
    EXPECT_TRUE(ads.showing(AdFormat::Rewarded));

    // The first Show used up the loaded ad, so this one has nothing to show. The failure is not
    // sent inside the call: the list still holds only "loaded" until the frame runs. The failed
    // call still counts and still sets the last placement.
    ads.Show(AdFormat::Rewarded, "unit", "SPEED");
    EXPECT_EQ(seen, std::vector<std::string>{"loaded"});
    world.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "displayFailed NotReady"}));
    EXPECT_EQ(ads.CountCalls("Show", AdFormat::Rewarded), 2);
    EXPECT_EQ(ads.lastPlacement(AdFormat::Rewarded), "SPEED");
}

TEST_F(FakeAdNetworkTest, AFullScreenAdPausesTheAppWhenAskedAndResumesBeforeHidden) {
    ads.PauseAppWhileShowing(&world.engine);
    // Makes the unit ready without a "loaded" notification, so the expected list starts with
    // "displayed".
    ads.SetReady(AdFormat::Rewarded, "unit", true);
    ads.Show(AdFormat::Rewarded, "unit", "Revive");
    ASSERT_TRUE(ads.Display(AdFormat::Rewarded));
    EXPECT_TRUE(world.engine.applicationPaused());
    EXPECT_TRUE(ads.fullScreenShowing());
    ASSERT_TRUE(ads.Reward(AdFormat::Rewarded));
    ASSERT_TRUE(ads.Hide(AdFormat::Rewarded));
    // The ad is already gone, so a second Hide returns false and adds no second "hidden".
    EXPECT_FALSE(ads.Hide(AdFormat::Rewarded));
    EXPECT_EQ(seen, (std::vector<std::string>{"displayed", "reward", "hidden, paused no"}));
}

// Each helper reports through its result whether something was waiting, so a test that answers at
// the wrong moment can notice it.
TEST_F(FakeAdNetworkTest, HelpersWithNothingWaitingSendNothing) {
    EXPECT_FALSE(ads.CompleteLoad(AdFormat::Rewarded));
    EXPECT_FALSE(ads.FailLoad(AdFormat::Rewarded, {AdErrorCode::NoFill, ""}));
    EXPECT_FALSE(ads.Display(AdFormat::Rewarded));
    EXPECT_FALSE(ads.FailDisplay(AdFormat::Rewarded, {AdErrorCode::DisplayFailed, ""}));
    EXPECT_FALSE(ads.Reward(AdFormat::Rewarded));
    EXPECT_FALSE(ads.Hide(AdFormat::Rewarded));
    EXPECT_FALSE(ads.CompleteInitialize());
    EXPECT_TRUE(seen.empty());
}

TEST_F(FakeAdNetworkTest, AutoAnswersComeOnTheNextFrameAndEachInitializeCompletesOnce) {
    int initialized = 0;
    ads.AutoInitialize(true);
    ads.Initialize([&] { ++initialized; });
    // An error given here makes automatic loads fail with it.
    ads.AutoLoad(AdFormat::Rewarded, std::optional<AdError>(AdError{AdErrorCode::NoFill, "none"}));
    ads.Load(AdFormat::Rewarded, "unit");
    EXPECT_EQ(initialized, 0);
    // One frame would be enough for the answers; the extra two would expose a completion or a
    // failure sent twice.
    world.Frames(3);
    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(ads.initialized());
    EXPECT_EQ(seen, std::vector<std::string>{"loadFailed NoFill"});
}

} // namespace
