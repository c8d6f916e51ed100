#pragma once

#include "engine/core/Ref.h"
#include "game/round/RoundPanel.h"

namespace engine {
class Button;
class Label;
class SceneObject;
} // namespace engine

// The end of a round by death. The first time it is shown it scores the round, sends the score
// events and keeps a new best score; its buttons lead to the menu or into the same level again,
// each behind an interstitial.
class GameOverPanel : public RoundPanel {
public:
    engine::Ref<engine::Label> txtScore;
    engine::Ref<engine::Button> mainmenuBtn;
    engine::Ref<engine::Button> retryBtn;
    // The new-record decoration.
    engine::Ref<engine::SceneObject> newGroup;

    GameOverPanel() : RoundPanel("game_over") {}

    void OnMainMenuClick();
    void OnRetryClick();

protected:
    void OnFirstShow() override;
};
