#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/round/GameUIController.h"
#include "game/round/PausePanel.h"
#include "game/round/RoundUITemplate.h"
#include "support/PlayerWorld.h"
#include "support/UIPicture.h"

// The pause panel over the HUD at the full and at the half screen, saved as
// facechase-pause-WxH.png in the temporary folder for a look: every label of the panel lies inside
// the screen and inside the panel's box, and its text is drawn.
TEST(RoundPanelsScreenshotTest, ThePausePanelReadsAtFullAndHalfSize) {
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(640, 360)}) {
        engine::Input::SetScreenSize(glm::vec2(size));
        PlayerWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        {
            engine::ObjectBatch batch;
            RoundUITemplate::Spawn();
        }
        w.Begin();
        engine::SettingsStore::Shared().SetInt("HighScore", 12);
        GameUIController::instance->Pause();
        w.world.Frames(2);
        engine::LogCapture log;
        auto ctx = DrawUIPicture(size, "pause-" + std::to_string(size.x) + "x" + std::to_string(size.y));
        ASSERT_NE(ctx, nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        PausePanel* pause = GameUIController::instance->pausePanel->GetComponent<PausePanel>();
        EXPECT_EQ(pause->highScoreTxt->text, "HighScore: 12");
        const engine::Rect box =
            pause->sceneObject().transform().GetChild(0)->sceneObject().GetComponent<engine::UIRect>()->ScreenRect();
        EXPECT_GE(box.min.x, 0.0f);
        EXPECT_LE(box.max.x, static_cast<float>(size.x));
        for (engine::Label* label : engine::FindObjectsOfType<engine::Label>()) {
            if (!label->isActiveAndEnabled() || !label->sceneObject().transform().IsChildOf(pause->transform())) {
                continue;
            }
            const engine::Rect r = label->sceneObject().GetComponent<engine::UIRect>()->ScreenRect();
            EXPECT_TRUE(r.min.x >= box.min.x && r.max.x <= box.max.x && r.min.y >= box.min.y && r.max.y <= box.max.y)
                << label->text << " at " << size.x;
            // A line of the label fits its rect's height at this screen size.
            EXPECT_LE(label->fontSize, r.max.y - r.min.y) << label->text << " at " << size.x;
            EXPECT_GE(label->fontSize, 12.0f) << label->text << " at " << size.x;
        }
    }
    engine::Input::SetScreenSize({1280.0f, 720.0f});
}
