#pragma once

#include "engine/core/Ref.h"
#include "game/round/RoundPanel.h"

namespace engine {
class Button;
class Label;
} // namespace engine

// The pause: the round frozen, the music and the player's sounds paused, the best score shown
// ("HighScore: 12", hidden in Coin mode). Closing it releases only its own freeze, so a round
// paused over an end panel or the revival offer stays frozen behind that panel.
class PausePanel : public RoundPanel {
public:
    engine::Ref<engine::Button> resumeBtn;
    engine::Ref<engine::Button> mainMenuBtn;
    engine::Ref<engine::Label> highScoreTxt;

    PausePanel() : RoundPanel("pause") {}

    void OnResumeClick();
    void OnMainMenuClick();

protected:
    void OnFirstShow() override;
    void OnShow() override;
    void OnHide() override;
};
