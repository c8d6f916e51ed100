#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Canvas;
class SceneObject;
} // namespace engine

// The two pages of a device's first-round tutorial. The round UI opens it when the level starts
// (HUD off, tutorial canvas on, the round frozen under the tutorial's own freeze); Next turns to
// the second page, OK stores that the tutorial was seen and hands back to the round UI, which
// gives back the HUD and the controls and lets time run. Until OK it shows in every round.
class TutorialControl : public engine::Component {
public:
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::SceneObject> tut1a; // first page
    engine::Ref<engine::SceneObject> tut1b; // second page
    engine::Ref<engine::Canvas> tutorialCanvas;
    engine::Ref<engine::Canvas> mainCanvas;

    void Start() override;

    void Next();
    void OK();

    // Shown and waiting for the player.
    bool isOpen() const;

private:
    bool _wired = false;
};
