#pragma once

class GameUIController;
class TutorialControl;

// The first-round tutorial's canvas: a dimmed screen with a panel of two pages, laid out in
// fractions of the screen with fonts that follow its height, so it reads at any window size. The
// canvas starts disabled; the round UI opens it.
class TutorialTemplate {
public:
    // Above the HUD; below the round's panels (a pause opened over it shows on top), the debug
    // tools and the ads.
    static constexpr int SORTING_ORDER = 7;

    // Becomes the round UI's tutorial canvas; hides the round UI's HUD canvas while it is open.
    // After the round UI is built, before it starts.
    static TutorialControl& Spawn(GameUIController& ui);
};
