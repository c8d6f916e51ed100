/*
 * Drives a horizontal list of ten items with drags, flings, keys and direct selection, and checks
 * where it comes to rest. Scroll is measured in pixels from item 0, so item i is centred at scroll
 * i * SPACING and dragging left increases it. Drag scripts one whole gesture and Settle then runs
 * frames until the list is at rest, after which index and scroll can be compared. The fixture's
 * subscription collects reported selections in selected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/SnapScrollList.h"
#include "support/UITestWorld.h"

using namespace engine;

namespace {

constexpr int ITEMS = 10;
constexpr float SPACING = 100.0f;

// A list on 0..300 x 0..100 (centre 150, 50) of ten 80 x 80 image items, 100 px apart.
class SnapScrollListTest : public ::testing::Test {
protected:
    SnapScrollListTest() : list(world.Add<SnapScrollList>(world.Canvas(), {{0, 0}, {300, 100}}, "list")) {
        list.spacing = SPACING;
        list.itemSize = {80, 80};
        for (int i = 0; i < ITEMS; ++i) {
            // Items are made in index order as direct children of the list, which lets ItemRect
            // and ItemShown use the item index as a child index.
            SceneObject& item = CreateObject("item" + std::to_string(i), &list.transform());
            item.AddComponent<UIRect>();
            item.AddComponent<Image>();
        }
        // Subscribed before the first frame, so a report of the opening item would land in
        // selected and be noticed.
        list.onItemSelected.Subscribe([this](int i) { selected.push_back(i); });
        world.Frame();
    }

    // A drag of `frames` moves of `step` px each, held still for `hold` frames, then let go.
    void Drag(glm::vec2 from, float step, int frames, int hold) {
        // The press gets a frame of its own before the finger moves. With hold at 0 the finger is
        // let go straight after its last move, which leaves the list with speed to fling; held
        // frames let that speed die away.
        const int f = world.hand.Press(from);
        world.Frame();
        for (int i = 0; i < frames; ++i) {
            world.hand.MoveBy(f, {step, 0});
            world.Frame();
        }
        world.Frames(hold);
        world.hand.Release(f);
        world.Frame();
    }
    void Settle() {
        // The limit of 600 frames turns a list that never settles into a failure instead of an
        // endless loop. The ASSERT below returns from Settle alone, so the calling test still runs
        // on.
        for (int i = 0; i < 600 && !list.atRest(); ++i) {
            world.Frame();
        }
        ASSERT_TRUE(list.atRest());
    }
    Rect ItemRect(int i) { return list.transform().children()[i]->sceneObject().GetComponent<UIRect>()->ScreenRect(); }
    bool ItemShown(int i) { return list.transform().children()[i]->sceneObject().activeSelf(); }

    UITestWorld world;
    SnapScrollList& list;
    std::vector<int> selected;
};

} // namespace

TEST_F(SnapScrollListTest, ASlowDragSnapsToTheNearestItemAndStaysWithinTheEnds) {
    struct Case {
        const char* what;
        int startAt;
        float step;
        int frames;
        int expected;
    };
    // Total drag is step * frames: 40 px from item 0 falls back to 0, 60 px goes on to 1, and 275
    // px is nearest to item 3 at 300. From item 5 at scroll 500, 90 px to the right gives 410,
    // which snaps to item 4. The two drags past an end must come back to 0 and 9.
    const Case cases[] = {
        {"less than half an item left", 0, -10, 4, 0}, {"more than half an item left", 0, -10, 6, 1},
        {"two and a half items left", 0, -25, 11, 3},  {"right past the first item", 0, 20, 10, 0},
        {"left past the last item", 9, -40, 10, 9},    {"back right one item", 5, 15, 6, 4},
    };
    for (const Case& c : cases) {
        list.SelectItem(c.startAt, true);
        world.Frame();
        // Held still before letting go: no fling.
        Drag({150, 50}, c.step, c.frames, 20);
        Settle();
        EXPECT_EQ(list.selectedIndex(), c.expected) << c.what;
        EXPECT_FLOAT_EQ(list.scroll(), c.expected * SPACING) << c.what;
    }
}

TEST_F(SnapScrollListTest, AFlingCoastsOnSlowingDownAndRestsOnAnItem) {
    // Pixels per frame, slowest first, because each resting scroll is compared with the one before
    // it. Five moves drag 150, 225 and 300 px, leaving room before the last item at 900.
    const float speeds[] = {-30, -45, -60};
    float lastScroll = 0.0f;
    for (float step : speeds) {
        list.SelectItem(0, true);
        world.Frame();
        Drag({150, 50}, step, 5, 0);
        const float released = list.scroll();
        ASSERT_FALSE(list.atRest()) << step << ": let go while moving, it flings";
        float before = list.scroll();
        // Larger than any real move, so the first coasting frame has nothing to be slower than.
        // The 1e-3 below allows for float rounding.
        float lastMove = 1e9f;
        bool slowedDown = true;
        for (int i = 0; i < 10; ++i) {
            world.Frame();
            const float move = list.scroll() - before;
            slowedDown = slowedDown && move >= 0.0f && move <= lastMove + 1e-3f;
            lastMove = move;
            before = list.scroll();
        }
        EXPECT_TRUE(slowedDown) << step << ": coasts on in the same direction, slower each frame";
        Settle();
        EXPECT_GT(list.scroll(), released + SPACING) << step << ": well past where it was let go";
        EXPECT_GT(list.scroll(), lastScroll) << step << ": a faster fling goes further";
        // Compared exactly: at rest the scroll has to be a whole multiple of the spacing, not
        // merely close to one.
        EXPECT_EQ(std::fmod(list.scroll(), SPACING), 0.0f) << step;
        lastScroll = list.scroll();
    }
    list.SelectItem(0, true);
    world.Frame();
    // The drag covers up to 750 px of the 900 available, and the remaining speed would carry the
    // list beyond the end if it were not stopped there.
    Drag({150, 50}, -150, 5, 0);
    Settle();
    EXPECT_EQ(list.selectedIndex(), ITEMS - 1) << "a hard fling stops at the last item";
}

TEST_F(SnapScrollListTest, ReportsEachNewCentredItemButNotTheOpeningOne) {
    EXPECT_TRUE(selected.empty());
    Drag({150, 50}, -20, 16, 20); // 320 px: over items 1, 2 and 3
    Settle();
    EXPECT_EQ(selected, (std::vector<int>{1, 2, 3}));
    selected.clear();
    world.Frames(10);
    // Item 3 is already selected, so selecting it again must report nothing.
    list.SelectItem(3, true);
    world.hand.Tap({150, 50}); // a tap moves nothing
    world.Frames(10);
    EXPECT_TRUE(selected.empty());
    // Reported during the call, with no frame needed, and as a single jump: items 4 to 6 are not
    // listed, unlike the items passed in a drag.
    list.SelectItem(7, true);
    EXPECT_EQ(selected, (std::vector<int>{7}));
}

TEST_F(SnapScrollListTest, ADragMayBeginOnAnItemAndOnlyOneFingerDrags) {
    // At scroll 0 item 0 is centred on the list's centre (150, 50), and half of its 80 px size on
    // each side gives 110..190 by 10..90.
    Rect item0 = ItemRect(0);
    EXPECT_EQ(item0.min, glm::vec2(110, 10));
    EXPECT_EQ(item0.max, glm::vec2(190, 90));
    const int f = world.hand.Press({120, 20}); // on item 0's image
    world.Frame();
    const int g = world.hand.Press({260, 50});
    world.Frame();
    world.hand.MoveBy(g, {-200, 0});
    world.Frame();
    EXPECT_EQ(list.scroll(), 0.0f) << "the second finger does not drag";
    // Moving 70 px left sets the scroll to exactly 70, so item 1's centre goes from 250 to 180 and
    // its left edge to 140.
    world.hand.MoveBy(f, {-70, 0});
    world.Frame();
    EXPECT_TRUE(list.isDragged());
    EXPECT_EQ(list.scroll(), 70.0f);
    EXPECT_EQ(ItemRect(1).min, glm::vec2(140, 10)) << "items follow the finger";
    world.hand.Release(g);
    world.hand.Release(f);
    world.Frames(2);
    EXPECT_FALSE(list.isDragged());
}

TEST_F(SnapScrollListTest, LeftAndRightKeysStepOneItemEach) {
    struct Case {
        const char* what;
        int startAt;
        std::vector<Key> keys; // one a frame
        int expected;
    };
    // The second Right arrives one frame after the first, while the list is still moving, and must
    // count from the item being moved to: 0, 1, 2. The mixed case goes 4, 3, 2, 3.
    const Case cases[] = {
        {"right", 0, {Key::Right}, 1},
        {"right twice before it settles", 0, {Key::Right, Key::Right}, 2},
        {"left from the first item", 0, {Key::Left}, 0},
        {"right from the last item", 9, {Key::Right}, 9},
        {"left and right", 4, {Key::Left, Key::Left, Key::Right}, 3},
    };
    for (const Case& c : cases) {
        list.SelectItem(c.startAt, true);
        world.Frame();
        for (Key k : c.keys) {
            world.hand.TapKey(k);
            world.Frame();
        }
        Settle();
        EXPECT_EQ(list.selectedIndex(), c.expected) << c.what;
    }
    // The last case left item 3 selected, which is why 3 is the expected index after a key that
    // does nothing.
    list.keyboardSteps = false;
    world.hand.TapKey(Key::Right);
    world.Frames(2);
    Settle();
    EXPECT_EQ(list.selectedIndex(), 3) << "steps switched off";
}

TEST_F(SnapScrollListTest, ItemsOutsideTheListAreHiddenAndItMovesWhileTimeIsFrozen) {
    // The time scale is global, so it is set back to 1 at the end of the test. Settle can still
    // finish at scale 0 because the list's motion does not depend on scaled time.
    Time::SetTimeScale(0.0f);
    list.SelectItem(4, true);
    // Item centres at 150 + (i - 4) * 100; the list spans 0..300 with items 80 wide.
    const bool shown[ITEMS] = {false, false, false, true, true, true, false, false, false, false};
    // Item 3 is centred at 50 and spans 10..90, so it shows; item 2 spans -90..-10 and is hidden.
    // Visibility is already right after SelectItem, before a frame has run.
    for (int i = 0; i < ITEMS; ++i) {
        EXPECT_EQ(ItemShown(i), shown[i]) << i;
    }
    world.hand.TapKey(Key::Right);
    world.Frame();
    Settle();
    EXPECT_EQ(list.selectedIndex(), 5) << "a frozen game still has a working menu";
    EXPECT_TRUE(ItemShown(6));
    EXPECT_FALSE(ItemShown(3));
    Time::SetTimeScale(1.0f);
}

TEST_F(SnapScrollListTest, SwitchedOffMidDragItComesBackCentredOnTheNearerItem) {
    const int f = world.hand.Press({150, 50});
    world.Frame();
    // Scroll becomes 140, which is nearer to item 1 at 100 than to item 2 at 200. Switching the
    // list off and on again puts it there without a frame.
    world.hand.MoveBy(f, {-140, 0});
    world.Frame();
    list.SetEnabled(false);
    list.SetEnabled(true);
    EXPECT_EQ(list.scroll(), 100.0f);
    world.hand.MoveBy(f, {-100, 0});
    world.Frame();
    EXPECT_EQ(list.scroll(), 100.0f) << "the old finger no longer drags it";
    world.hand.Release(f);
    world.Frame();
    EXPECT_TRUE(list.atRest());
}
