/*
 * Draws the tutorial's first page into an offscreen picture and checks the layout against the
 * pixels. For each screen size a new world spawns the round UI with the tutorial on it, begins,
 * and is drawn and read back. The labels under the page are then held against the panel's rect and
 * searched for dark pixels, so a text that is placed well but not drawn fails too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/hud/TutorialControl.h"
#include "game/hud/TutorialTemplate.h"
#include "game/round/GameUIController.h"
#include "game/round/RoundUITemplate.h"
#include "support/PlayerWorld.h"
#include "support/UIPicture.h"

namespace {

// Pixels in a screen rect (bottom-left origin) as dark as the tutorial's ink.
int Inked(const std::vector<unsigned char>& rgba, glm::ivec2 size, const engine::Rect& r) {
    int inked = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y) {
        for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
            // Rows are stored from the top, while the rect counts from the bottom: at a height of
            // 720, y 0 reads row 719.
            const unsigned char* p = &rgba[static_cast<size_t>(((size.y - 1 - y) * size.x + x) * 4)];
            inked += p[0] < 90 && p[1] < 90 && p[2] < 90;
        }
    }
    return inked;
}

// Shared edges count as inside.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// A fresh device's first round opens on the tutorial's first page: drawn at full and at half the
// 1280 x 720 screen (saved as facechase-tutorial-<width>.png in the temporary folder for a look),
// its texts and its button stay on the panel and are drawn there.
TEST(TutorialScreenshotTest, TheFirstPageReadsAtFullAndAtHalfSize) {
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(640, 360)}) {
        SCOPED_TRACE(size.x);
        PlayerWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        // Has to match the picture's size, as the screen rects below are used as pixel positions
        // in it.
        engine::Input::SetScreenSize(size);
        TutorialControl* tutorial = nullptr;
        {
            engine::ObjectBatch batch;
            tutorial = &TutorialTemplate::Spawn(*RoundUITemplate::Spawn().GetComponent<GameUIController>());
        }
        w.Begin();
        ASSERT_TRUE(tutorial->isOpen());
        // Starts after the spawn, so only errors logged while drawing count.
        engine::LogCapture log;
        auto ctx = DrawUIPicture(size, "tutorial-" + std::to_string(size.x));
        ASSERT_NE(ctx, nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        const auto rgba = ctx->ReadPixels();
        const engine::Rect panel = engine::FindObject("Panel")->GetComponent<engine::UIRect>()->ScreenRect();
        int labels = 0;
        for (engine::Label* label : engine::FindObjectsOfType<engine::Label>()) {
            const engine::SceneObject& o = label->sceneObject();
            // The search covers the whole world, so labels that are hidden or not under the first
            // page are skipped here.
            if (!tutorial->tut1a->activeInHierarchy() || !o.activeInHierarchy() ||
                !o.transform().IsChildOf(tutorial->tut1a->transform())) {
                continue;
            }
            ++labels;
            const engine::Rect r = o.GetComponent<engine::UIRect>()->ScreenRect();
            EXPECT_TRUE(Inside(r, panel)) << label->text;
            EXPECT_GE(label->fontSize, 8.0f) << label->text;
            EXPECT_GT(Inked(rgba, size, r), 10) << label->text << " is drawn";
        }
        EXPECT_GE(labels, 6) << "title, three captions, the button's and the page number";
        EXPECT_TRUE(Inside(tutorial->nextButton->sceneObject().GetComponent<engine::UIRect>()->ScreenRect(), panel));
        // Static state that outlives the world: put back for the next size and the next tests.
        engine::Input::SetScreenSize({1280, 720});
    }
}

} // namespace
