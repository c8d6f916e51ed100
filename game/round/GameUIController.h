#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/state/FastSingleton.h"
#include "game/state/TimeFreeze.h"

namespace engine {
class Button;
class Canvas;
class Label;
class SceneObject;
} // namespace engine

class GameOverPanel;
class NoiseFX;
class PausePanel;
class RevivalPanel;
class Timer;
class WinPanel;

// The level's UI hub: wires the HUD's buttons, shows the best score, opens the first-round
// tutorial, opens the pause panel (also on the back key), shows and hides the speed-boost effect,
// holds the static-noise effect for the nextbots, and runs the death sequence: 3.8 s after a death
// the revival offer when a rewarded ad is ready, otherwise the game-over panel. In Coin mode the
// tenth coin opens the win panel. Every panel holds a freeze of its own while it is open.
class GameUIController : public FastSingleton<GameUIController> {
public:
    // Scaled seconds from the death to the revival offer or the game-over panel.
    static constexpr float DIE_DELAY = 3.8f;

    // The on-screen controls; hidden while the player is dead.
    engine::Ref<engine::SceneObject> controlGroup;
    // Holds the game-over panel.
    engine::Ref<engine::SceneObject> gameoverGroup;
    engine::Ref<engine::Button> replayButton;
    engine::Ref<NoiseFX> noiseFX;
    engine::Ref<Timer> timer;
    engine::Ref<engine::Button> switchCamBtn;
    engine::Ref<engine::SceneObject> pausePanel;
    engine::Ref<engine::SceneObject> winPanel;
    engine::Ref<engine::SceneObject> staminaBar;
    engine::Ref<engine::Label> txtHighScore;
    engine::Ref<engine::Button> pauseBtn;
    engine::Ref<engine::Label> txtCamBtn;
    engine::Ref<engine::SceneObject> runButton;
    engine::Ref<engine::SceneObject> runTutorialGroup;
    engine::Ref<engine::Canvas> mainCanvas;
    engine::Ref<engine::Canvas> tutorialCanvas;
    engine::Ref<engine::SceneObject> revivalPanel;
    engine::Ref<engine::SceneObject> speedyEffect;

    void Start() override;
    void Update() override;

    // Opens the pause panel; the back key does too.
    void Pause();
    // Stops the clock and, DIE_DELAY scaled seconds later, offers a revival or ends the round.
    void OnPlayerDie();
    void ShowRevivalPanel();
    void ShowGameOver();
    // Coin mode's win, on the tenth coin.
    void ShowWin();
    // Closes the revival offer and gives back the controls.
    void OnPlayerRevive();
    void ShowSpeedy();
    void HideSPeedy();
    void ShowRunTutorial();
    void HideRunTutorial();
    void SetNoiseFX(float distanceToTarget);

    // The first-round tutorial: the HUD canvas off, the tutorial canvas on, the round frozen until
    // CloseTutorial. Opened at start on a device's first round, when the level has a tutorial canvas.
    void OpenTutorial();
    // The HUD and the controls back, the tutorial canvas off, the tutorial's freeze released.
    void CloseTutorial();
    bool tutorialOpen() const { return _tutorialFreeze.held(); }

    // The name of the top-most open panel ("pause", "revival", "game_over", "win"), or empty.
    std::string OpenPanelName() const;

private:
    engine::Routine IEDie();
    void SwitchCam();

    TimeFreeze _tutorialFreeze;
    engine::RoutineId _dieRoutine = 0;
};
