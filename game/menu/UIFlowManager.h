#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/state/FastSingleton.h"

// The menu's panels and the stack of the open ones. Start opens the mode panel; each selection
// screen's Next opens the following panel on top; Back closes the top panel but never the mode
// panel at the bottom; Play logs the choices, sends the funnel events of a started round and loads
// the chosen level. Every push and pop is traced as "menu_panel" ("name", "open").
class UIFlowManager : public FastSingleton<UIFlowManager> {
public:
    static constexpr std::string_view KEY_FIRST_ROUND_PLAY = "KEY_FIRST_ROUND_PLAY";

    engine::Ref<engine::SceneObject> selectGameModePanel;
    engine::Ref<engine::SceneObject> settingPanel;
    engine::Ref<engine::SceneObject> selectMapBotPanel;
    engine::Ref<engine::SceneObject> selectBotPanel;
    engine::Ref<engine::SceneObject> selectCharPanel;
    engine::Ref<engine::SceneObject> stageSetupPanel;
    engine::Ref<engine::SceneObject> selectDifficultPanel;
    // The open panels, newest last.
    std::vector<engine::Ref<engine::SceneObject>> stackPanel;

    void Start() override;

    void Setting();
    void SelectMap();
    void SelectChar();
    void SelectStage();
    void SelectBot();
    void SelectDifficult();
    // Closes the top panel; with the mode panel alone, nothing.
    void Back();
    // Starts the round of the current selections. A map id that names no level plays map 0.
    void Play();

    void LogSelectBotEvent(int botId);
    void LogFirstRoundPlayInfo(int mapId);
    void LogMapPlayInfo(int mapId);

    // The panel on top of the stack, or nullptr.
    engine::SceneObject* TopPanel() const;

private:
    // Opens `panel` and pushes it. A panel already on the stack is only shown again: a second copy
    // would leave a Back that closes nothing anyone can see.
    void Open(const engine::Ref<engine::SceneObject>& panel);
    static void TracePanel(const engine::SceneObject& panel, bool open);
};
