#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/round/RoundPanel.h"

namespace engine {
class Button;
class Label;
} // namespace engine

// The revival offer after a death: the round stays frozen while it is open. Each opening counts
// "3", "2", "1" down in real time, one second each, with the refusal button hidden until the count
// ends; the revive button pays through a rewarded ad and is there from the start. The offer has no
// time limit.
class RevivalPanel : public RoundPanel {
public:
    static constexpr int COUNT_FROM = 3;

    engine::Ref<engine::Button> reviveButton;
    engine::Ref<engine::Button> noButton;
    engine::Ref<engine::Label> txtCountDown;

    RevivalPanel() : RoundPanel("revival") {}

    void OnReviveClick();
    void OnNoClick();

protected:
    void OnFirstShow() override;
    void OnShow() override;

private:
    engine::Routine IECountDown();
};
