// The panels sit on their own canvas above the HUD: a dimmed full screen that takes every touch
// meant for what lies under it, a box in screen fractions, and labels whose size follows the
// screen's height.
#include "game/round/RoundUITemplate.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/hud/NoiseFX.h"
#include "game/round/GameOverPanel.h"
#include "game/round/GameUIController.h"
#include "game/round/PausePanel.h"
#include "game/round/RevivalPanel.h"
#include "game/round/ScreenScaledFont.h"
#include "game/round/Timer.h"
#include "game/round/WinPanel.h"

using engine::CreateObject;
using engine::SceneObject;

namespace {

constexpr glm::vec4 DARK_TEXT{0.12f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 LIGHT_TEXT{1.0f, 1.0f, 1.0f, 1.0f};

// An object filling the part of its parent between two corner fractions.
SceneObject& Area(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max) {
    SceneObject& o = CreateObject(name, &parent.transform());
    auto& rect = o.AddComponent<engine::UIRect>();
    // Fractions count from the parent's lower-left corner. On a 1280 x 720 screen, a box from
    // (0.3, 0.2) to (0.7, 0.8) covers x 384 to 896 and y 144 to 576.
    rect.anchorMin = min;
    rect.anchorMax = max;
    return o;
}

// The size goes to ScreenScaledFont rather than to the label, because that component overwrites
// fontSize. A size of 40 becomes 60 on a 1080-pixel-high screen.
engine::Label& Text(SceneObject& o, const std::string& text, float size, glm::vec4 color) {
    auto& label = o.AddComponent<engine::Label>();
    label.text = text;
    label.color = color;
    o.AddComponent<ScreenScaledFont>().baseSize = size;
    return label;
}

// Text that lets touches through: a caption lying over a button would otherwise take the taps
// meant for the button.
engine::Label& TextArea(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max,
                        const std::string& text, float size, glm::vec4 color = DARK_TEXT) {
    SceneObject& o = Area(name, parent, min, max);
    o.GetComponent<engine::UIRect>()->raycastTarget = false;
    return Text(o, text, size, color);
}

// The image is what receives the tap, and the caption fills it edge to edge. The Button is
// returned so the caller can store it in the panel's Ref; the panel itself subscribes to it at its
// first opening.
engine::Button& PanelButton(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max,
                            const std::string& text) {
    SceneObject& o = Area(name, parent, min, max);
    o.AddComponent<engine::Image>().sprite = "button";
    TextArea("Text", o, {0.0f, 0.0f}, {1.0f, 1.0f}, text, 26.0f);
    return o.AddComponent<engine::Button>();
}

// The dimmed screen and the box of a panel; the box is returned, the panel's object is `screen`.
SceneObject& PanelBox(SceneObject& screen, const std::string& title, glm::vec2 min, glm::vec2 max) {
    auto& dim = screen.AddComponent<engine::Image>();
    dim.color = {0.0f, 0.0f, 0.0f, 0.55f};
    SceneObject& box = Area("Box", screen, min, max);
    box.AddComponent<engine::Image>().sprite = "panel";
    // The title starts at 0.78 of the box's height, so callers keep their own contents below that.
    TextArea("Title", box, {0.05f, 0.78f}, {0.95f, 0.96f}, title, 40.0f);
    return box;
}

// Covers the whole canvas, so the image PanelBox adds to this same object dims the full screen.
// The panel component goes on it too, which makes activating the object the way to open the panel.
SceneObject& Panel(const std::string& name, SceneObject& canvas) {
    SceneObject& o = Area(name, canvas, {0.0f, 0.0f}, {1.0f, 1.0f});
    return o;
}

} // namespace

// Creates the controller first and fills its Refs as each part is made, so a new part needs both
// its object and its assignment here. The HUD and the panels are separate root objects, not
// children of the returned one, which carries the controller for the caller to fetch.
SceneObject& RoundUITemplate::Spawn() {
    SceneObject& root = CreateObject("GameUIController");
    auto& ui = root.AddComponent<GameUIController>();

    SceneObject& clock = CreateObject("Timer", &root.transform());
    auto& timer = clock.AddComponent<Timer>();
    ui.timer = timer;

    // The HUD's own part: score and best score at the top, under the debug button.
    SceneObject& hud = CreateObject("Round HUD");
    hud.AddComponent<engine::Canvas>().sortingOrder = 1;
    SceneObject& score = CreateObject("Score", &hud.transform());
    // Pinned parts use pixel offsets from an anchor point, here the middle of the top edge. The
    // box is 320 wide and 62 high and starts 78 pixels down, just clear of the debug button, which
    // ends at 70.
    engine::UIRect::AddPinned(score, {0.5f, 1.0f}, {-160.0f, -140.0f}, {160.0f, -78.0f}).raycastTarget = false;
    auto& scoreLabel = score.AddComponent<engine::Label>();
    scoreLabel.text = "0";
    scoreLabel.fontSize = 48.0f;
    scoreLabel.color = LIGHT_TEXT;
    timer.scoreTxt = scoreLabel;
    SceneObject& best = CreateObject("High Score", &hud.transform());
    // Starts at 140 pixels down, exactly where the score's box ends.
    engine::UIRect::AddPinned(best, {0.5f, 1.0f}, {-160.0f, -172.0f}, {160.0f, -140.0f}).raycastTarget = false;
    SceneObject& bestValue = CreateObject("Value", &best.transform());
    // Runs from the centre of the row to 90 pixels right of it; the caption takes the left half.
    engine::UIRect::AddPinned(bestValue, {0.5f, 0.5f}, {0.0f, -16.0f}, {90.0f, 16.0f}).raycastTarget = false;
    auto& bestLabel = bestValue.AddComponent<engine::Label>();
    bestLabel.fontSize = 24.0f;
    bestLabel.color = {1.0f, 0.85f, 0.35f, 1.0f};
    bestLabel.align = engine::TextAlign::Left;
    // Under the value, so hiding the value (no best score yet) hides its caption too.
    SceneObject& bestCaption = CreateObject("Caption", &bestValue.transform());
    // Anchored to the value's left edge, the caption spans 90 to 10 pixels left of it, which keeps
    // a 10-pixel gap before the number.
    engine::UIRect::AddPinned(bestCaption, {0.0f, 0.5f}, {-90.0f, -16.0f}, {-10.0f, 16.0f}).raycastTarget = false;
    auto& bestCaptionLabel = bestCaption.AddComponent<engine::Label>();
    bestCaptionLabel.text = "BEST";
    bestCaptionLabel.fontSize = 20.0f;
    bestCaptionLabel.color = {1.0f, 0.85f, 0.35f, 1.0f};
    bestCaptionLabel.align = engine::TextAlign::Right;
    ui.txtHighScore = bestLabel;

    // Pause and camera buttons on the right, below the look-sensitivity slider.
    SceneObject& pause = CreateObject("Pause Button", &hud.transform());
    // A 70-pixel square. The camera button beside it ends 20 pixels to its left, and both are
    // centred 185 pixels below the top edge, so moving one means moving the other.
    engine::UIRect::AddPinned(pause, {1.0f, 1.0f}, {-130.0f, -220.0f}, {-60.0f, -150.0f});
    pause.AddComponent<engine::Image>().sprite = "button";
    SceneObject& pauseIcon = CreateObject("Icon", &pause.transform());
    // The icon covers the button, so it must not take the button's taps.
    pauseIcon.AddComponent<engine::UIRect>().raycastTarget = false;
    pauseIcon.AddComponent<engine::Image>().sprite = "icon_pause";
    ui.pauseBtn = pause.AddComponent<engine::Button>();
    SceneObject& cam = CreateObject("Camera Button", &hud.transform());
    engine::UIRect::AddPinned(cam, {1.0f, 1.0f}, {-330.0f, -210.0f}, {-150.0f, -160.0f});
    cam.AddComponent<engine::Image>().sprite = "button";
    SceneObject& camText = CreateObject("Text", &cam.transform());
    camText.AddComponent<engine::UIRect>().raycastTarget = false;
    auto& camLabel = camText.AddComponent<engine::Label>();
    // No text is set here: the controller receives this label as txtCamBtn.
    camLabel.fontSize = 20.0f;
    camLabel.color = DARK_TEXT;
    ui.txtCamBtn = camLabel;
    ui.switchCamBtn = cam.AddComponent<engine::Button>();

    // The speed boost's edge glow over the whole screen.
    SceneObject& speedy = CreateObject("Speedy Effect", &hud.transform());
    // The glow spreads over the whole HUD, so taking touches would block the buttons beneath it.
    speedy.AddComponent<engine::UIRect>().raycastTarget = false;
    auto& glow = speedy.AddComponent<engine::Image>();
    glow.sprite = "red_alert";
    glow.color = {0.45f, 0.9f, 1.0f, 0.7f};
    speedy.SetActive(false);
    ui.speedyEffect = speedy;

    SceneObject& noise = CreateObject("Noise FX", &hud.transform());
    ui.noiseFX = noise.AddComponent<NoiseFX>();

    // The panels, above the HUD and below the debug tools and the ads.
    SceneObject& canvas = CreateObject("Round Panels");
    // Canvas orders decide what covers what: the round HUD is at 1, these panels at 8 and the
    // debug HUD at 10.
    canvas.AddComponent<engine::Canvas>().sortingOrder = 8;

    SceneObject& revivalObject = Panel("Revival Panel", canvas);
    SceneObject& revivalBox = PanelBox(revivalObject, "REVIVE?", {0.3f, 0.2f}, {0.7f, 0.8f});
    auto& revival = revivalObject.AddComponent<RevivalPanel>();
    // The "3" is only a starting text; IECountDown writes the number again at each opening.
    revival.txtCountDown = TextArea("Count Down", revivalBox, {0.3f, 0.42f}, {0.7f, 0.76f}, "3", 88.0f,
                                    {0.85f, 0.15f, 0.15f, 1.0f});
    revival.reviveButton = PanelButton("Revive Button", revivalBox, {0.12f, 0.22f}, {0.88f, 0.4f}, "REVIVE (AD)");
    revival.noButton = PanelButton("No Button", revivalBox, {0.25f, 0.05f}, {0.75f, 0.19f}, "NO, THANKS");
    // A panel's OnEnable holds a freeze and uses up its first showing, so each panel is left
    // inactive here, once its parts are wired. One left active would open with the round.
    revivalObject.SetActive(false);
    ui.revivalPanel = revivalObject;

    SceneObject& overObject = Panel("Game Over Panel", canvas);
    SceneObject& overBox = PanelBox(overObject, "GAME OVER", {0.3f, 0.15f}, {0.7f, 0.85f});
    auto& over = overObject.AddComponent<GameOverPanel>();
    TextArea("Score Caption", overBox, {0.1f, 0.66f}, {0.9f, 0.76f}, "SCORE", 24.0f);
    over.txtScore = TextArea("Score", overBox, {0.1f, 0.46f}, {0.9f, 0.66f}, "0", 72.0f);
    // Built from Area and Text instead of TextArea because the panel needs the object to show and
    // hide, and TextArea returns only the label.
    SceneObject& record = Area("New Record", overBox, {0.1f, 0.36f}, {0.9f, 0.46f});
    record.GetComponent<engine::UIRect>()->raycastTarget = false;
    Text(record, "NEW RECORD!", 30.0f, {0.9f, 0.55f, 0.05f, 1.0f});
    record.SetActive(false);
    over.newGroup = record;
    // The two buttons share one row, from 0.08 to 0.48 and from 0.52 to 0.92, which leaves a gap
    // of 4% of the box's width in the middle.
    over.retryBtn = PanelButton("Retry Button", overBox, {0.08f, 0.08f}, {0.48f, 0.28f}, "RETRY");
    over.mainmenuBtn = PanelButton("Main Menu Button", overBox, {0.52f, 0.08f}, {0.92f, 0.28f}, "MENU");
    overObject.SetActive(false);
    ui.gameoverGroup = overObject;

    SceneObject& winObject = Panel("Win Panel", canvas);
    SceneObject& winBox = PanelBox(winObject, "YOU WIN!", {0.3f, 0.2f}, {0.7f, 0.8f});
    auto& win = winObject.AddComponent<WinPanel>();
    // Placeholder text, replaced by WinPanel at its first opening.
    win.txtScore = TextArea("Score", winBox, {0.1f, 0.45f}, {0.9f, 0.72f}, "Time: 0", 52.0f);
    win.retryBtn = PanelButton("Retry Button", winBox, {0.08f, 0.1f}, {0.48f, 0.32f}, "RETRY");
    win.mainmenuBtn = PanelButton("Main Menu Button", winBox, {0.52f, 0.1f}, {0.92f, 0.32f}, "MENU");
    winObject.SetActive(false);
    ui.winPanel = winObject;

    // Last, so it lies over an end panel or the offer it pauses.
    SceneObject& pauseObject = Panel("Pause Panel", canvas);
    SceneObject& pauseBox = PanelBox(pauseObject, "PAUSED", {0.3f, 0.2f}, {0.7f, 0.8f});
    auto& paused = pauseObject.AddComponent<PausePanel>();
    paused.highScoreTxt = TextArea("High Score", pauseBox, {0.1f, 0.56f}, {0.9f, 0.74f}, "HighScore: 0", 30.0f);
    paused.resumeBtn = PanelButton("Resume Button", pauseBox, {0.15f, 0.32f}, {0.85f, 0.5f}, "RESUME");
    paused.mainMenuBtn = PanelButton("Main Menu Button", pauseBox, {0.15f, 0.08f}, {0.85f, 0.26f}, "MAIN MENU");
    pauseObject.SetActive(false);
    ui.pausePanel = pauseObject;

    // The player's HUD: its canvas is the one the tutorial hides, its controls the ones a death hides.
    if (SceneObject* playerHud = engine::FindObject("HUD")) {
        // These three lookups go by object name, so the player's HUD must already exist and a
        // renamed object is no longer found. A missing one leaves its Ref unset without stopping
        // the build.
        ui.mainCanvas = playerHud->GetComponent<engine::Canvas>();
    }
    if (SceneObject* controls = engine::FindObject("Controls")) {
        ui.controlGroup = controls;
    }
    if (SceneObject* run = engine::FindObject("Run Toggle")) {
        ui.runButton = run;
    }
    return root;
}
