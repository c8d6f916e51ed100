#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

// The debug panel: adds nextbots on demand, through the level's BotManager.
class CheatPanel : public engine::Component {
public:
    engine::Ref<engine::Button> add1BotBtn;
    engine::Ref<engine::Button> add5BotBtn;
    engine::Ref<engine::Button> closeBtn;

    void Start() override;

    // One more nextbot, within the difficulty's maximum.
    void Add1Bot();
    // Five more, beyond the maximum.
    void Add5Bot();
};
