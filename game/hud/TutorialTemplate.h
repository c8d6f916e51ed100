#pragma once

namespace engine {
class Canvas;
class SceneObject;
} // namespace engine

class TutorialControl;

// The first-round tutorial's canvas: a dimmed screen with a panel of two pages, laid out in
// fractions of the screen so it reads at any window size. The canvas starts disabled; the round
// UI opens it.
class TutorialTemplate {
public:
    // Draws above the HUD and its panels.
    static constexpr int SORTING_ORDER = 20;

    // `mainCanvas`: the HUD hidden while it is open; `controlGroup`: the controls shown on OK.
    static TutorialControl& Spawn(engine::Canvas* mainCanvas, engine::SceneObject* controlGroup);
};
