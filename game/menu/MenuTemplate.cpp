// The menu's screens on one canvas. Panels are full-screen areas in chain order, so a panel opened
// later draws over the ones below it; each has its own backdrop. Sizes are fractions of the screen
// and labels scale with its height, so 1280 x 720 and 640 x 360 show the same layout.
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/MenuTemplate.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/AdPlaceholder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/UIRect.h"
#include "game/menu/BackButton.h"
#include "game/menu/CharacterStasUI.h"
#include "game/menu/DifficultItemUI.h"
#include "game/menu/GameModeButton.h"
#include "game/menu/MenuNavigator.h"
#include "game/menu/SelectBotBtn.h"
#include "game/menu/SelectBotGrid.h"
#include "game/menu/SelectCharItem.h"
#include "game/menu/SelectCharacterScreen.h"
#include "game/menu/SelectDifficultPanel.h"
#include "game/menu/SelectMapBotItem.h"
#include "game/menu/SelectMapPanel.h"
#include "game/menu/SelectMapsNew.h"
#include "game/menu/SelectModePanel.h"
#include "game/menu/ComfortSettingRows.h"
#include "game/menu/ControlsPage.h"
#include "game/menu/QuitButton.h"
#include "game/menu/SettingButton.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/SnapListScaler.h"
#include "game/menu/UIFlowManager.h"
#include "game/round/ScreenScaledFont.h"
#include "game/state/BotConfig.h"
#include "game/state/ListBotSO.h"
#include "game/state/ListPlayerSO.h"
#include "game/state/PlayerConfig.h"
#include "game/state/TuningAssets.h"

using engine::CreateObject;
using engine::SceneObject;

namespace {

constexpr glm::vec4 DARK_TEXT{0.12f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 LIGHT_TEXT{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 GOLD_TEXT{1.0f, 0.85f, 0.35f, 1.0f};
// Reads on the chosen (yellow) and the other (dark) card alike.
constexpr glm::vec4 ORANGE_TEXT{0.9f, 0.45f, 0.05f, 1.0f};
// The two looks of a card, shared by the mode, character, monster, list and difficulty items so
// that a choice looks the same across those screens.
constexpr const char* SELECTED = "card_selected";
constexpr const char* UNSELECTED = "card_unselected";
// The most pips a character level shows.
constexpr int MAX_LEVEL = 5;

// The base of the helpers below. Anchors are fractions of the parent with (0, 0) at the lower
// left, so nested fractions multiply: half of an area that takes 0.4 of the width is 0.2 of the
// width. Siblings draw in creation order, so what must lie on top has to be created later.
SceneObject& Area(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max) {
    SceneObject& o = CreateObject(name, &parent.transform());
    auto& rect = o.AddComponent<engine::UIRect>();
    rect.anchorMin = min;
    rect.anchorMax = max;
    return o;
}

engine::Label& TextArea(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max,
                        const std::string& text, float size, glm::vec4 color = LIGHT_TEXT) {
    SceneObject& o = Area(name, parent, min, max);
    // Labels often lie over a button and must not take the pointer hit meant for it.
    o.GetComponent<engine::UIRect>()->raycastTarget = false;
    auto& label = o.AddComponent<engine::Label>();
    label.text = text;
    label.color = color;
    // The size goes to ScreenScaledFont and not to the label, so the text follows the screen
    // height.
    o.AddComponent<ScreenScaledFont>().baseSize = size;
    return label;
}

// Lets pointer hits through as labels do. The image is returned so that callers can tint it or
// keep a reference to it.
engine::Image& Picture(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max,
                       const std::string& sprite) {
    SceneObject& o = Area(name, parent, min, max);
    o.GetComponent<engine::UIRect>()->raycastTarget = false;
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    return image;
}

// The Button sits on the same object as its face, so callers can use the returned button's
// sceneObject() to attach behaviour such as BackButton or QuitButton.
engine::Button& TextButton(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max,
                           const std::string& text, float size = 30.0f) {
    SceneObject& o = Area(name, parent, min, max);
    o.AddComponent<engine::Image>().sprite = "button";
    TextArea("Text", o, {0.0f, 0.0f}, {1.0f, 1.0f}, text, size, DARK_TEXT);
    return o.AddComponent<engine::Button>();
}

engine::Button& IconButton(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max,
                           const std::string& icon) {
    SceneObject& o = Area(name, parent, min, max);
    auto& bg = o.AddComponent<engine::Image>();
    bg.sprite = "button";
    bg.color = {0.35f, 0.4f, 0.52f, 1.0f};
    // Leaves a margin of 15% on each side, so the icon fills the middle 70% of the face.
    Picture("Icon", o, {0.15f, 0.15f}, {0.85f, 0.85f}, icon);
    return o.AddComponent<engine::Button>();
}

// A snapping list between a left and a right arrow, sized for a 720-pixel-high screen. Its items
// are the children of the returned list's object.
engine::SnapScrollList& SnapList(SceneObject& panel, glm::vec2 min, glm::vec2 max, glm::vec2 itemSize, float spacing) {
    // The arrows below are made children of the panel and not of this object, because this
    // object's children are taken as the list's items.
    SceneObject& o = Area("Snap List", panel, min, max);
    auto& scaler = o.AddComponent<SnapListScaler>();
    scaler.itemSize = itemSize;
    scaler.spacing = spacing;
    auto& list = o.AddComponent<engine::SnapScrollList>();
    // Centres the arrows on the list's height: a list from 0.42 to 0.8 has its middle at 0.61, so
    // the arrows run from 0.53 to 0.69.
    const float middle = (min.y + max.y) * 0.5f;
    // The handlers capture this reference by value, since the local is gone by the time an arrow
    // is pressed, and test it before stepping.
    engine::Ref<engine::SnapScrollList> ref(&list);
    // MenuPilot looks up both arrows by these names among the panel's direct children, so renaming
    // or nesting them would stop its walk.
    IconButton("Left Button", panel, {0.02f, middle - 0.08f}, {0.075f, middle + 0.08f}, "arrow_left")
        .onClick.Subscribe([ref] {
            if (ref) {
                ref->Step(-1);
            }
        });
    IconButton("Right Button", panel, {0.925f, middle - 0.08f}, {0.98f, middle + 0.08f}, "arrow_right")
        .onClick.Subscribe([ref] {
            if (ref) {
                ref->Step(1);
            }
        });
    return list;
}

// A closed full-screen panel with its backdrop and title.
SceneObject& Panel(const std::string& name, SceneObject& canvas, const std::string& title) {
    // Fills its parent, which Spawn makes the area above the banner strip, so the fractions used
    // inside a panel refer to that area and not to the whole screen.
    SceneObject& o = Area(name, canvas, {0.0f, 0.0f}, {1.0f, 1.0f});
    o.AddComponent<engine::Image>().color = {0.09f, 0.1f, 0.16f, 1.0f};
    // Created before the title and the caller's content, so the glow stays behind them.
    Picture("Floor Glow", o, {0.0f, 0.0f}, {1.0f, 0.35f}, "white").color = {0.2f, 0.12f, 0.3f, 0.35f};
    // An empty title makes no Title object, which leaves the band free for a caller's own heading.
    if (!title.empty()) {
        TextArea("Title", o, {0.12f, 0.84f}, {0.88f, 0.97f}, title, 44.0f);
    }
    // Callers go on adding children and components to the inactive panel after this returns.
    o.SetActive(false);
    return o;
}

// Sits left of the title band, which starts at 0.12. The BackButton component carries the
// behaviour, so no handler is subscribed here.
void AddBack(SceneObject& panel) {
    engine::Button& b = IconButton("Back Button", panel, {0.015f, 0.855f}, {0.075f, 0.96f}, "icon_back");
    b.sceneObject().AddComponent<BackButton>();
}

// Mirrors the back button in the opposite corner, right of the title band that ends at 0.88.
void AddSettingButton(SceneObject& panel) {
    engine::Button& b = IconButton("Setting Button", panel, {0.925f, 0.855f}, {0.985f, 0.96f}, "icon_settings");
    b.sceneObject().AddComponent<SettingButton>();
}

// Makes a display name from a config id, so "old_man" becomes "OLD MAN". The text is taken by
// value and the config keeps its own spelling.
std::string Upper(std::string text) {
    std::replace(text.begin(), text.end(), '_', ' ');
    // The parameter is unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Builds one mode card from back to front and stores its parts in the GameModeButton on the same
// object. The card itself is the button, so a press anywhere outside the info button can choose
// the mode.
GameModeButton& ModeCard(SceneObject& panel, const std::string& name, glm::vec2 min, glm::vec2 max, GameMode mode,
                         const std::string& icon, const std::string& title, const std::string& info,
                         bool withHighScore) {
    SceneObject& o = Area(name, panel, min, max);
    auto& bg = o.AddComponent<engine::Image>();
    bg.sprite = UNSELECTED;
    auto& button = o.AddComponent<engine::Button>();
    auto& mb = o.AddComponent<GameModeButton>();
    mb.gameMode = mode;
    mb.backgroundImg = bg;
    mb.btn = button;
    mb.mode_selected = SELECTED;
    mb.mode_unselected = UNSELECTED;
    Picture("Icon", o, {0.36f, 0.46f}, {0.64f, 0.84f}, icon);
    mb.txtMode = TextArea("Mode", o, {0.05f, 0.27f}, {0.95f, 0.44f}, title, 38.0f);
    // Without a high score, txtHighScore and highscoreGroup stay unset, so code that reads them
    // has to allow for empty references.
    if (withHighScore) {
        SceneObject& group = Area("High Score Group", o, {0.1f, 0.07f}, {0.9f, 0.24f});
        group.GetComponent<engine::UIRect>()->raycastTarget = false;
        // The caption is aligned right up to 0.5 and the value left from 0.55, so the gap between
        // them stays the same however many digits the score has.
        TextArea("Caption", group, {0.0f, 0.0f}, {0.5f, 1.0f}, "BEST", 24.0f, ORANGE_TEXT).align =
            engine::TextAlign::Right;
        engine::Label& value = TextArea("Value", group, {0.55f, 0.0f}, {1.0f, 1.0f}, "0", 26.0f);
        value.align = engine::TextAlign::Left;
        mb.txtHighScore = value;
        mb.highscoreGroup = group;
    }
    mb.infoBtn = IconButton("Info Button", o, {0.84f, 0.82f}, {0.97f, 0.97f}, "icon_info");
    // Created after the icon, so it covers it when opened. It ends at 0.82, just short of the info
    // button at 0.84, which therefore stays free to be pressed again.
    SceneObject& infoPanel = Area("Info Panel", o, {0.04f, 0.44f}, {0.82f, 0.97f});
    auto& infoBg = infoPanel.AddComponent<engine::Image>();
    infoBg.sprite = "panel";
    infoBg.color = {0.1f, 0.1f, 0.14f, 0.94f};
    TextArea("Text", infoPanel, {0.06f, 0.06f}, {0.94f, 0.94f}, info, 20.0f);
    infoPanel.SetActive(false);
    mb.infoPanel = infoPanel;
    return mb;
}

// The first screen of both chains, which is why it gets a settings button but no back button.
// Spawn adds the button that leads to the second chain.
SceneObject& ModePanel(SceneObject& canvas) {
    SceneObject& o = Panel("Select Mode Panel", canvas, "");
    TextArea("Title", o, {0.12f, 0.82f}, {0.88f, 0.97f}, "FACECHASE", 64.0f, GOLD_TEXT);
    TextArea("Subtitle", o, {0.2f, 0.76f}, {0.8f, 0.83f}, "CHOOSE A MODE", 26.0f);
    auto& panel = o.AddComponent<SelectModePanel>();
    panel.endlessModeBtn =
        ModeCard(o, "Survival Button", {0.14f, 0.27f}, {0.47f, 0.74f}, GameMode::SURVIVAL, "icon_run", "SURVIVAL",
                 "Stay alive as long as you can. Your score is the seconds you last.", true);
    panel.coinModeBtn = ModeCard(o, "Coin Button", {0.53f, 0.27f}, {0.86f, 0.74f}, GameMode::COIN, "icon_coin", "COIN",
                                 "Ten coins lie around the level. Pick up the tenth to win.", false);
    panel.nextBtn = TextButton("Next Button", o, {0.39f, 0.09f}, {0.61f, 0.21f}, "NEXT", 34.0f);
    AddSettingButton(o);
    // Desktop only: it hides itself where the app cannot quit.
    TextButton("Quit Button", o, {0.78f, 0.1f}, {0.97f, 0.19f}, "QUIT", 24.0f).sceneObject().AddComponent<QuitButton>();
    return o;
}

// Builds the character list with a block of level pips below it. A null player list still gives a
// complete panel, only with no items.
SceneObject& CharacterPanel(SceneObject& canvas, const ListPlayerSO* players) {
    SceneObject& o = Panel("Select Character Panel", canvas, "CHOOSE A CHARACTER");
    AddBack(o);
    AddSettingButton(o);
    auto& screen = o.AddComponent<SelectCharacterScreen>();
    screen.allPlayer = players;
    screen.selectedSprite = SELECTED;
    screen.unselectedSprite = UNSELECTED;
    engine::SnapScrollList& list = SnapList(o, {0.105f, 0.42f}, {0.895f, 0.8f}, {180.0f, 270.0f}, 200.0f);
    screen.snapList = list;
    const int count = players ? static_cast<int>(players->listPlayers.size()) : 0;
    for (int i = 0; i < count; ++i) {
        // A null entry still gets an item with a blank name and sprite, so item positions keep
        // matching the indices of listPlayers.
        const PlayerConfig* player = players->listPlayers[static_cast<std::size_t>(i)];
        SceneObject& item = Area("Character " + std::to_string(i), list.sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f});
        item.AddComponent<engine::Image>().sprite = UNSELECTED;
        auto& c = item.AddComponent<SelectCharItem>();
        // The portrait starts without a sprite; the config's sprite is handed to SelectCharItem
        // instead of being set here.
        c.charImg = Picture("Portrait", item, {0.05f, 0.3f}, {0.95f, 0.95f}, "");
        c.enableSprite = player ? player->sprite : std::string();
        TextArea("Name", item, {0.0f, 0.04f}, {1.0f, 0.28f}, player ? Upper(player->id) : "", 17.0f);
        // Added in the same order as the list's children, so an index means the same character in
        // both.
        screen.selectCharItems.emplace_back(&c);
    }
    SceneObject& stats = Area("Stats", o, {0.3f, 0.2f}, {0.7f, 0.39f});
    auto& statsBg = stats.AddComponent<engine::Image>();
    statsBg.sprite = "panel";
    statsBg.color = {0.16f, 0.18f, 0.26f, 0.95f};
    stats.GetComponent<engine::UIRect>()->raycastTarget = false;
    auto& stas = stats.AddComponent<CharacterStasUI>();
    stas.onSprite = "pip_on";
    stas.offSprite = "pip_off";
    // The captions and the pip lists are parallel arrays, so a new or moved row must be changed in
    // both.
    const char* rows[] = {"STAMINA", "SPEED", "HEALTH"};
    std::vector<engine::Ref<engine::Image>>* lists[] = {&stas.staminaStas, &stas.speedStas, &stas.healthStas};
    for (int r = 0; r < 3; ++r) {
        // Rows are 0.24 high and start 0.28 apart, from the top down: the first spans 0.68 to
        // 0.92, the second 0.40 to 0.64 and the third 0.12 to 0.36.
        const float y1 = 0.92f - 0.28f * static_cast<float>(r);
        const float y0 = y1 - 0.24f;
        TextArea(rows[r], stats, {0.04f, y0}, {0.4f, y1}, rows[r], 20.0f).align = engine::TextAlign::Right;
        for (int p = 0; p < MAX_LEVEL; ++p) {
            // Pips start at 0.45 and are 0.08 wide with a gap of 0.02, so the fifth runs from 0.85
            // to 0.93. More than five would reach the edge of the box.
            const float x0 = 0.45f + 0.1f * static_cast<float>(p);
            // Pips go in from left to right, so a pip's index in the list is also its place in the
            // row.
            lists[r]->emplace_back(&Picture("Pip", stats, {x0, y0 + 0.03f}, {x0 + 0.08f, y1 - 0.03f}, "pip_off"));
        }
    }
    screen.stasUI = stas;
    screen.nextBtn = TextButton("Next Button", o, {0.39f, 0.08f}, {0.61f, 0.19f}, "NEXT", 34.0f);
    return o;
}

// Puts the map carousel on the left and the monster grid on the right. Both controllers go on the
// panel object itself, where MenuPilot looks for them.
SceneObject& StagePanel(SceneObject& canvas, const ListBotSO* bots) {
    SceneObject& o = Panel("Stage Setup Panel", canvas, "MAP AND MONSTER");
    AddBack(o);
    AddSettingButton(o);
    auto& maps = o.AddComponent<SelectMapsNew>();
    // Sprites and names are filled together so that one map index serves both lists.
    for (int m = 0; m < 3; ++m) {
        maps.mapSprites.emplace_back(MenuTemplate::MAP_SPRITES[m]);
        maps.mapNames.emplace_back(MenuTemplate::MAP_NAMES[m]);
    }
    SceneObject& frame = Area("Map Frame", o, {0.06f, 0.31f}, {0.49f, 0.8f});
    auto& frameBg = frame.AddComponent<engine::Image>();
    frameBg.sprite = "panel";
    frameBg.color = {0.3f, 0.34f, 0.46f, 1.0f};
    frame.GetComponent<engine::UIRect>()->raycastTarget = false;
    // Only a first picture; the frame around it shows as a border because the preview is inset by
    // a few percent.
    maps.mapPreviewImage = Picture("Map Preview", frame, {0.03f, 0.04f}, {0.97f, 0.96f}, "map_0");
    maps.txtMapName = TextArea("Map Name", o, {0.06f, 0.21f}, {0.49f, 0.3f}, "", 32.0f, GOLD_TEXT);
    maps.leftBtn = IconButton("Left Button", o, {0.005f, 0.49f}, {0.055f, 0.62f}, "arrow_left");
    maps.rightBtn = IconButton("Right Button", o, {0.495f, 0.49f}, {0.545f, 0.62f}, "arrow_right");
    maps.startBtn = TextButton("Start Button", o, {0.39f, 0.08f}, {0.61f, 0.2f}, "PLAY", 38.0f);

    TextArea("Monster Caption", o, {0.58f, 0.74f}, {0.96f, 0.8f}, "MONSTER", 24.0f);
    SceneObject& gridArea = Area("Bot Grid", o, {0.58f, 0.21f}, {0.96f, 0.74f});
    gridArea.GetComponent<engine::UIRect>()->raycastTarget = false;
    auto& grid = o.AddComponent<SelectBotGrid>();
    grid.allBot = bots;
    grid.gridParentTransform = gridArea;
    grid.randomSprite = "icon_random";
    // One more than the monsters, for the random button. With no monster list the count is 1,
    // which also keeps the row count below from being zero.
    const int buttons = (bots ? static_cast<int>(bots->listBots.size()) : 0) + 1;
    // Up to nine buttons fit three columns, and more take four. The row count rounds up: 9 buttons
    // give (9 + 2) / 3 = 3 rows, and 10 give (10 + 3) / 4 = 3.
    const int columns = buttons > 9 ? 4 : 3;
    const int gridRows = (buttons + columns - 1) / columns;
    // Handed to the grid as a factory for one button. It captures the column and row counts by
    // value because it can run after this function has returned.
    grid.selectBotBtnTemplate = [columns, gridRows](SceneObject& parent) -> SelectBotBtn& {
        // Read before the new button is created, so the first one gets 0. The cell follows from
        // the number of children, so nothing else may be placed in the grid area.
        const int i = parent.transform().childCount();
        const float w = 1.0f / static_cast<float>(columns);
        const float h = 1.0f / static_cast<float>(gridRows);
        const float x0 = w * static_cast<float>(i % columns);
        // Cells fill from left to right and from the top down. In a grid of 3 by 3, button 4 falls
        // in column 1 and row 1, so its left edge is at 0.333 and its top at 0.667 before the
        // margins are taken off.
        const float y1 = 1.0f - h * static_cast<float>(i / columns);
        SceneObject& b =
            Area("Bot Button " + std::to_string(i), parent, {x0 + 0.01f, y1 - h + 0.02f}, {x0 + w - 0.01f, y1 - 0.02f});
        auto& bg = b.AddComponent<engine::Image>();
        b.AddComponent<engine::Button>();
        auto& item = b.AddComponent<SelectBotBtn>();
        item.backgroundImg = bg;
        item.selectedSprite = SELECTED;
        item.un_selectedSprite = UNSELECTED;
        // The icon has no sprite yet; the reference lets it be set once the button's monster is
        // known.
        item.botIcon = Picture("Icon", b, {0.2f, 0.08f}, {0.8f, 0.92f}, "");
        return item;
    };
    return o;
}

// A row of list items (the second chain's map and nextbot lists).
SelectMapPanel& ListPanel(SceneObject& o, bool isMap, const std::vector<std::pair<std::string, std::string>>& entries) {
    // Expects a panel that already has its title and corner buttons. Each entry pairs the name to
    // show with the sprite for the picture, and isMap switches both the layout and the meaning of
    // the ids.
    auto& panel = o.AddComponent<SelectMapPanel>();
    panel.isSelectMap = isMap;
    // Map items are wider because they show landscape previews, while the monster items use the
    // same width as the character cards.
    engine::SnapScrollList& list = isMap ? SnapList(o, {0.105f, 0.3f}, {0.895f, 0.78f}, {300.0f, 320.0f}, 340.0f)
                                         : SnapList(o, {0.105f, 0.3f}, {0.895f, 0.78f}, {180.0f, 300.0f}, 200.0f);
    panel.snapList = list;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SceneObject& item = Area("Item " + std::to_string(i), list.sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f});
        auto& bg = item.AddComponent<engine::Image>();
        bg.sprite = UNSELECTED;
        auto& entry = item.AddComponent<SelectMapBotItem>();
        entry.backgroundImg = bg;
        entry.mode_selected = SELECTED;
        entry.mode_unselected = UNSELECTED;
        // The id is the entry's position, so the entries must be passed in the order of the map
        // ids or of the monster list.
        entry.id = static_cast<int>(i);
        entry.isMap = isMap;
        Picture("Picture", item, isMap ? glm::vec2{0.06f, 0.4f} : glm::vec2{0.1f, 0.42f},
                isMap ? glm::vec2{0.94f, 0.9f} : glm::vec2{0.9f, 0.88f}, entries[i].second);
        entry.txtMode = TextArea("Name", item, {0.02f, 0.08f}, {0.98f, 0.36f}, entries[i].first, isMap ? 26.0f : 18.0f);
        // Kept in step with the list's children, so the selected index of the list also finds the
        // entry here.
        panel.items.emplace_back(&entry);
    }
    panel.nextBtn = TextButton("Next Button", o, {0.39f, 0.09f}, {0.61f, 0.21f}, "NEXT", 34.0f);
    return panel;
}

// Stacks the three difficulties as cards, with Play below them. This is the last panel of the
// second chain, so it starts the round instead of offering Next.
SceneObject& DifficultyPanel(SceneObject& canvas) {
    SceneObject& o = Panel("Select Difficult Panel", canvas, "CHOOSE A DIFFICULTY");
    AddBack(o);
    AddSettingButton(o);
    auto& panel = o.AddComponent<SelectDifficultPanel>();
    // The order is a rule and not just a layout choice, since MenuPilot uses the enum value as the
    // index into listDifficultBtn.
    const std::pair<const char*, GameDifficult> levels[] = {
        {"EASY", GameDifficult::EASY}, {"NORMAL", GameDifficult::NORMAL}, {"HARD", GameDifficult::HARD}};
    for (int i = 0; i < 3; ++i) {
        // The cards are 0.13 high with a gap of 0.03: EASY takes 0.63 to 0.76, NORMAL 0.47 to 0.60
        // and HARD 0.31 to 0.44, which stays clear of Play at 0.21.
        const float y1 = 0.76f - 0.16f * static_cast<float>(i);
        SceneObject& item = Area(std::string(levels[i].first) + " Button", o, {0.34f, y1 - 0.13f}, {0.66f, y1});
        auto& bg = item.AddComponent<engine::Image>();
        bg.sprite = UNSELECTED;
        item.AddComponent<engine::Button>();
        auto& d = item.AddComponent<DifficultItemUI>();
        d._difficult = levels[i].second;
        // Covers the whole card with the selected look. It is created before the text, so the
        // label still draws over it when it is switched on.
        SceneObject& indicator = Area("Selected", item, {0.0f, 0.0f}, {1.0f, 1.0f});
        indicator.GetComponent<engine::UIRect>()->raycastTarget = false;
        indicator.AddComponent<engine::Image>().sprite = SELECTED;
        indicator.SetActive(false);
        d.selectedIndicator = indicator;
        d.txtDifficult = TextArea("Text", item, {0.0f, 0.0f}, {1.0f, 1.0f}, levels[i].first, 32.0f);
        // Dark text suits the bright selected card and light text the dark one, so the colour has
        // to change together with the indicator.
        d.selectedColor = DARK_TEXT;
        d.deSelectColor = LIGHT_TEXT;
        panel.listDifficultBtn.emplace_back(&d);
    }
    panel.playBtn = TextButton("Play Button", o, {0.39f, 0.09f}, {0.61f, 0.21f}, "PLAY", 38.0f);
    return o;
}

// Returns the slider and hands the icon back through the reference argument, so one call fills
// both fields of the settings panel. The icon's sprite is left blank here, as it depends on the
// volume.
engine::Slider& VolumeRow(SceneObject& box, const std::string& name, float y1, const std::string& caption,
                          engine::Ref<engine::Image>& icon) {
    // A row is 0.13 high, so Music at 0.8 ends at 0.67 and Effects at 0.64 ends at 0.51, just
    // above the area for further rows at 0.5.
    const float y0 = y1 - 0.13f;
    icon = Picture(name + " Icon", box, {0.06f, y0}, {0.16f, y1}, "");
    TextArea(name + " Caption", box, {0.18f, y0}, {0.42f, y1}, caption, 26.0f).align = engine::TextAlign::Left;
    // Inset by 0.03 at the top and bottom, which makes the slider 0.07 high, thinner than its icon
    // and caption.
    SceneObject& s = Area(name + " Slider", box, {0.44f, y0 + 0.03f}, {0.94f, y1 - 0.03f});
    auto& slider = s.AddComponent<engine::Slider>();
    slider.minValue = 0.0f;
    slider.maxValue = 1.0f;
    return slider;
}

SceneObject& SettingsPanel(SceneObject& canvas) {
    SceneObject& o = Area("Setting Panel", canvas, {0.0f, 0.0f}, {1.0f, 1.0f});
    o.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};
    SceneObject& box = Area("Box", o, {0.12f, 0.1f}, {0.88f, 0.9f});
    auto& boxBg = box.AddComponent<engine::Image>();
    boxBg.sprite = "panel";
    boxBg.color = {0.2f, 0.23f, 0.33f, 1.0f};
    TextArea("Title", box, {0.05f, 0.84f}, {0.95f, 0.97f}, "SETTINGS", 40.0f);
    auto& panel = o.AddComponent<SettingPanel>();
    panel.bgmOnIcon = "icon_music_on";
    panel.bgmOffIcon = "icon_music_off";
    panel.sfxOnIcon = "icon_sound_on";
    panel.sfxOffIcon = "icon_sound_off";
    panel.bgmSettingSlider = VolumeRow(box, "Music", 0.8f, "MUSIC", panel.bgmIcon);
    panel.sfxSettingSlider = VolumeRow(box, "Effects", 0.64f, "EFFECTS", panel.sfxIcon);
    // Further settings rows go here, below the volumes.
    SceneObject& rows = Area("Rows", box, {0.04f, 0.18f}, {0.96f, 0.5f});
    rows.GetComponent<engine::UIRect>()->raycastTarget = false;
    panel.rows = rows;
    // The controls page is built first, as the argument of this call, and belongs to the full
    // panel and not to the box, so it is not bound to the box's size.
    ComfortSettingRows::AddTo(rows, &ControlsPage::Build(o));
    engine::Button& close = TextButton("Close Button", box, {0.3f, 0.04f}, {0.7f, 0.16f}, "CLOSE", 30.0f);
    // Closing is the same action as going back, so the button needs no handler of its own.
    close.sceneObject().AddComponent<BackButton>();
    o.SetActive(false);
    return o;
}

} // namespace

// Builds the flow manager first and then the panels, storing each one in the manager as it is
// made. With null assets the menu still appears, but without characters or monsters to choose
// from.
SceneObject& MenuTemplate::Spawn(const TuningAssets* assets) {
    const ListPlayerSO* players = assets ? &assets->listPlayerSO() : nullptr;
    const ListBotSO* bots = assets ? &assets->listBotSO() : nullptr;

    SceneObject& root = CreateObject("UIFlowManager");
    auto& flow = root.AddComponent<UIFlowManager>();
    // Created without a parent, so the canvas is not below the returned object; the two are linked
    // only by the panel references in the flow manager.
    SceneObject& canvas = CreateObject("Menu Canvas");
    canvas.AddComponent<engine::Canvas>().sortingOrder = 0;
    // Under every panel: what shows for a frame between panels and behind a half-drawn one.
    canvas.AddComponent<engine::UIRect>();
    canvas.AddComponent<engine::Image>().color = {0.09f, 0.1f, 0.16f, 1.0f};

    // The panels keep clear of the banner strip along the bottom.
    SceneObject& area = CreateObject("Safe Area", &canvas.transform());
    // Raises only the lower edge by the banner's height. Panels placed in this area shrink with
    // it, so their own fractions need no allowance for the banner.
    area.AddComponent<engine::UIRect>().offsetMin = {0.0f, engine::AdPlaceholder::BANNER_HEIGHT};

    // The order of the panels from here on is also their drawing order.
    flow.selectGameModePanel = ModePanel(area);
    // The second chain starts from the mode panel too.
    engine::Button& list =
        TextButton("Map List Button", *flow.selectGameModePanel, {0.03f, 0.1f}, {0.22f, 0.19f}, "MAP LIST", 24.0f);
    // The manager is looked up when the button is pressed and not captured, so a press after it
    // has gone does nothing beyond the click sound.
    list.onClick.Subscribe([] {
        SimpleSoundManager::PlayBtnClick();
        if (UIFlowManager* f = UIFlowManager::instance.get()) {
            f->SelectMap();
        }
    });
    flow.selectCharPanel = CharacterPanel(area, players);
    flow.stageSetupPanel = StagePanel(area, bots);

    // The map list and the monster list have the same make-up and differ only in their entries and
    // the flag given to ListPanel.
    SceneObject& mapList = Panel("Select Map Panel", area, "CHOOSE A MAP");
    AddBack(mapList);
    AddSettingButton(mapList);
    std::vector<std::pair<std::string, std::string>> mapEntries;
    for (int m = 0; m < 3; ++m) {
        mapEntries.emplace_back(MAP_NAMES[m], MAP_SPRITES[m]);
    }
    ListPanel(mapList, true, mapEntries);
    flow.selectMapBotPanel = mapList;

    SceneObject& botList = Panel("Select Bot Panel", area, "CHOOSE A MONSTER");
    AddBack(botList);
    AddSettingButton(botList);
    std::vector<std::pair<std::string, std::string>> botEntries;
    if (bots) {
        for (const BotConfig* bot : bots->listBots) {
            // A null config keeps a blank entry, because dropping it would shift the ids of the
            // monsters after it.
            botEntries.emplace_back(bot ? Upper(bot->botName) : "", bot ? bot->menuIcon : "");
        }
    }
    ListPanel(botList, false, botEntries);
    flow.selectBotPanel = botList;

    flow.selectDifficultPanel = DifficultyPanel(area);
    // Comes after the other panels so that it draws over whichever of them is open.
    flow.settingPanel = SettingsPanel(area);

    // Added last and to the canvas, not the safe area. The focus ring then becomes a later child
    // that draws over the panels, and its offsets count from the screen's corner instead of from
    // above the banner.
    canvas.AddComponent<MenuNavigator>();
    return root;
}
