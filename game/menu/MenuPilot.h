#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/state/GameDifficult.h"
#include "game/state/GameMode.h"

namespace engine {
class Button;
class SceneObject;
class ScriptedInput;
class SnapScrollList;
} // namespace engine

// Walks the menu's screens for headless runs and tests with the taps a person would make: the
// mode, Next, the character, Next, then on the stage set-up panel the map by the carousel's arrows
// and the monster in the grid, and Play. The second chain goes through the map list, the nextbot
// list and the difficulty panel instead. It reads the screens and never calls their operations.
class MenuPilot : public engine::Component {
public:
    static constexpr int FIRST_FINGER = 2000;

    struct Plan {
        GameMode mode = GameMode::SURVIVAL;
        int charId = 0;
        int mapId = 0;
        int botId = 0; // -1: the random button
        bool secondChain = false;
        GameDifficult difficult = GameDifficult::NORMAL;
    };

    Plan plan;
    // Real seconds a person takes between two taps.
    float readSeconds = 0.3f;

    MenuPilot();
    ~MenuPilot() override;

    void Update() override;

    // "mode=coin,char=2,map=1,bot=-1", with "second-chain" and "difficulty=easy|normal|hard" for the
    // second chain; every key optional. False with a message for anything else.
    static bool Parse(std::string_view spec, Plan& plan, std::string& error);
    // True once a pilot has pressed Play in this run.
    static bool played() { return _played; }
    static void ResetPlayed() { _played = false; }

private:
    // Taps the middle of the button, when it can take a tap; true when a tap went out.
    bool Tap(engine::Button* button);
    bool Ready() const;
    // True once the list rests on `wanted`; else steps it by its arrow buttons.
    bool OnItem(const engine::SceneObject& panel, const engine::SnapScrollList* list, int wanted);
    void FirstChain(const std::string& panel);
    void SecondChain(const std::string& panel);

    std::unique_ptr<engine::ScriptedInput> _input;
    double _lastTap = -1.0;
    int _step = 0;
    bool _botTapped = false;
    std::string _panel;
    static inline bool _played = false;
};
