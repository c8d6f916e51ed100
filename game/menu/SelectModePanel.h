#pragma once

#include "engine/core/Ref.h"
#include "game/state/FastSingleton.h"

namespace engine {
class Button;
}
class GameModeButton;

// The first panel: the endless (Survival) and Coin mode buttons, Survival chosen at start, and
// Next to the character screen.
class SelectModePanel : public FastSingleton<SelectModePanel> {
public:
    engine::Ref<GameModeButton> endlessModeBtn;
    engine::Ref<GameModeButton> coinModeBtn;
    engine::Ref<engine::Button> nextBtn;

    void Start() override;

    void SelectEndless();
    void SelectCoin();
    void OnNextBtnClick();
};
