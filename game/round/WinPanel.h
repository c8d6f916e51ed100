#pragma once

#include "engine/core/Ref.h"
#include "game/round/RoundPanel.h"

namespace engine {
class Button;
class Label;
class SceneObject;
} // namespace engine

// Coin mode's win: shows the time taken ("Time: 57") and sends "win_coin_mode"; the best score is
// left alone. Its buttons behave as the game-over panel's.
class WinPanel : public RoundPanel {
public:
    engine::Ref<engine::Label> txtScore;
    engine::Ref<engine::Button> mainmenuBtn;
    engine::Ref<engine::Button> retryBtn;
    // Not used.
    engine::Ref<engine::SceneObject> newGroup;

    WinPanel() : RoundPanel("win") {}

    void OnMainMenuClick();
    void OnRetryClick();

protected:
    void OnFirstShow() override;
};
