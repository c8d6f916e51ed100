#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/TimeFreeze.h"

namespace engine {
class Button;
class Canvas;
class SceneObject;
} // namespace engine

// The two-page tutorial of a device's first round. Opening it hides the HUD and freezes the
// round; Next turns to the second page, OK stores that the tutorial was seen, gives the HUD and
// the controls back and lets time run. Until OK is pressed it shows again in every round.
//
// The freeze is the tutorial's own: closing it never wakes a round that a panel or an advert
// still holds.
class TutorialControl : public engine::Component {
public:
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::SceneObject> tut1a; // first page
    engine::Ref<engine::SceneObject> tut1b; // second page
    engine::Ref<engine::Canvas> tutorialCanvas;
    engine::Ref<engine::Canvas> mainCanvas;
    // The on-screen controls, shown again on OK.
    engine::Ref<engine::SceneObject> controlGroup;

    void Start() override;

    // The round UI's call when the level starts: opens the tutorial on the device's first round
    // only. True when it opened.
    bool OpenOnFirstRound();
    // HUD off, tutorial on at its first page, time frozen.
    void Open();
    void Next();
    void OK();

    // Shown and waiting for the player.
    bool isOpen() const { return _freeze.held(); }

private:
    TimeFreeze _freeze;
    bool _wired = false;
};
