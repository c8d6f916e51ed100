// The menu's screens as a person taps them: the map carousel and its remote default, the nextbot
// grid and its highlight, the character screen's defaults, the mode buttons' best score and info
// panel, the settings panel's volumes, the keyboard, and the headless pilot on both chains.
#include <gtest/gtest.h>

#include "engine/audio/AudioEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SnapScrollList.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/audio/SoundObjects.h"
#include "game/menu/CharacterStasUI.h"
#include "game/menu/GameModeButton.h"
#include "game/menu/MenuNavigator.h"
#include "game/menu/SelectBotBtn.h"
#include "game/menu/SelectBotGrid.h"
#include "game/menu/SelectCharItem.h"
#include "game/menu/SelectCharacterScreen.h"
#include "game/menu/SelectMapsNew.h"
#include "game/menu/SelectModePanel.h"
#include "game/menu/SettingPanel.h"
#include "game/state/PlayerConfig.h"
#include "game/state/SoundData.h"
#include "support/TempDir.h"
#include "tests/game/menu/MenuWorld.h"

namespace {

using Strings = std::vector<std::string>;

// Asks the flow for the stage panel directly, skipping the mode and character screens, and lets
// two frames pass so the panel is ready before its component is returned.
SelectMapsNew* OpenStage(MenuWorld& w) {
    w.flow->SelectStage();
    w.world.Frames(2);
    return w.On<SelectMapsNew>(w.flow->stageSetupPanel);
}

// The pips of a row that show the on sprite.
int OnPips(const std::vector<engine::Ref<engine::Image>>& row) {
    int n = 0;
    for (const auto& pip : row) {
        // An empty reference counts as unlit, and the true or false result adds one or nothing.
        n += pip && pip->sprite == "pip_on";
    }
    return n;
}

} // namespace

TEST(SelectMapsNew, TheCarouselOpensOnMap0OrOneStepFromItAsTheRemoteDefaultSays) {
    // Remote values 1 and 2 select those maps. No value, 0, or anything outside the range, such as
    // 3, -1 or 99, gives map 0.
    const struct {
        std::optional<int> remote;
        int map;
    } cases[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {99, 0}};
    for (const auto& c : cases) {
        // A leftover choice from an earlier round. Opening the carousel has to replace it,
        // otherwise the case expecting map 0 without a remote value would find 2.
        GameData::mapId = 2;
        MenuWorld w(c.remote);
        SelectMapsNew* maps = OpenStage(w);
        ASSERT_NE(maps, nullptr);
        const std::string label = c.remote ? std::to_string(*c.remote) : "none";
        EXPECT_EQ(maps->selectedMap, c.map) << label;
        EXPECT_EQ(GameData::mapId, c.map) << label;
        EXPECT_EQ(maps->mapPreviewImage->sprite, MenuTemplate::MAP_SPRITES[c.map]) << label;
        EXPECT_EQ(maps->txtMapName->text, MenuTemplate::MAP_NAMES[c.map]) << label;
    }
}

TEST(SelectMapsNew, RightWrapsFromTheLastMapToMap0WithItsViewEventsAndLeftWrapsSilently) {
    MenuWorld w;
    SelectMapsNew* maps = OpenStage(w);
    // The steps build on each other, starting from map 0. The first left wraps to 2 and logs
    // nothing. The fourth right reaches map 0 again, where only the plain view event is sent
    // because its first-time event has already gone out.
    const struct {
        bool right;
        int map;
        Strings events;
    } steps[] = {{false, 2, {}},
                 {true, 0, {"first_view_map_nextbot_school", "view_map_nextbot_school"}},
                 {true, 1, {"first_view_map_backroom", "view_map_backroom"}},
                 {true, 2, {"first_view_map_monster_school", "view_map_monster_school"}},
                 {true, 0, {"view_map_nextbot_school"}},
                 {false, 2, {}},
                 {false, 1, {}}};
    for (const auto& s : steps) {
        // Remembering the event count lets the comparison cover just what this tap sent.
        const std::size_t before = MenuWorld::Events().size();
        w.Tap((s.right ? maps->rightBtn : maps->leftBtn).get());
        EXPECT_EQ(maps->selectedMap, s.map);
        EXPECT_EQ(GameData::mapId, s.map);
        EXPECT_EQ(MenuWorld::EventsSince(before), s.events) << "to map " << s.map;
    }
}

TEST(SelectBotGrid, ATapStoresItsMonsterAndTheRandomButtonStoresMinusOne) {
    MenuWorld w;
    OpenStage(w);
    SelectBotGrid* grid = w.On<SelectBotGrid>(w.flow->stageSetupPanel);
    ASSERT_EQ(grid->listBtns.size(), 9u) << "eight monsters and the random button";
    // Covers both ends of the monster range, 0 and 7, and visits the random button twice, coming
    // from different cards. Button 8 is stored as -1, so its position in the grid is never used as
    // a monster id.
    for (const int tapped : {3, 8, 0, 7, 8}) {
        w.Tap(grid->listBtns[static_cast<std::size_t>(tapped)].get());
        EXPECT_EQ(GameData::botId, tapped == 8 ? -1 : tapped);
        // Checks all the cards after each tap, so an old highlight that was left on is caught as
        // well as a new one that is absent.
        for (std::size_t i = 0; i < grid->listBtns.size(); ++i) {
            EXPECT_EQ(grid->listBtns[i]->selected, static_cast<int>(i) == tapped) << "tapped " << tapped;
            EXPECT_EQ(grid->listBtns[i]->backgroundImg->sprite,
                      static_cast<int>(i) == tapped ? "card_selected" : "card_unselected");
        }
    }
    EXPECT_EQ(grid->listBtns[8]->botIcon->sprite, "icon_random");
    EXPECT_EQ(grid->listBtns[0]->botIcon->sprite, "textures/icons/meo.png");
}

TEST(SelectBotGrid, TheGridHighlightsTheMonsterTheNextPlayUsesWithoutWritingIt) {
    const struct {
        int stored;
        int highlighted; // -1: none
    } cases[] = {{0, 0}, {5, 5}, {-1, 8}, {8, -1}, {42, -1}, {-7, -1}};
    // Ids 0 to 7 highlight the card at the same index, and -1 highlights the random button at
    // index 8. A stored 8 is not a monster id even though a button has that index, so it
    // highlights nothing, just like 42 or -7.
    for (const auto& c : cases) {
        GameData::ResetSelections();
        MenuWorld w;
        // Set before the stage panel opens, because the grid has to reflect the stored id at that
        // moment.
        GameData::botId = c.stored;
        OpenStage(w);
        SelectBotGrid* grid = w.On<SelectBotGrid>(w.flow->stageSetupPanel);
        for (std::size_t i = 0; i < grid->listBtns.size(); ++i) {
            EXPECT_EQ(grid->listBtns[i]->selected, static_cast<int>(i) == c.highlighted) << "stored " << c.stored;
        }
        // An id that matches no card must survive too: opening the grid may not quietly correct
        // it.
        EXPECT_EQ(GameData::botId, c.stored);
    }
}

TEST(SelectCharacterScreen, ItOpensOnTheFirstCharacterAndNextStoresTheChosenOneEvenWithoutASwipe) {
    MenuWorld w;
    GameData::charId = 4; // the previous round's
    w.Tap(w.On<SelectModePanel>(w.flow->selectGameModePanel)->nextBtn.get());
    auto* screen = w.On<SelectCharacterScreen>(w.flow->selectCharPanel);
    const auto& roster = w.tuning->listPlayerSO().listPlayers;
    ASSERT_EQ(screen->selectCharItems.size(), roster.size());
    EXPECT_EQ(screen->snapList->selectedIndex(), 0);
    EXPECT_EQ(screen->selectCharItems[0]->sceneObject().GetComponent<engine::Image>()->sprite, "card_selected");
    for (std::size_t i = 0; i < roster.size(); ++i) {
        // The item's id is what ends up as the chosen character, so it has to match the position
        // in the roster.
        EXPECT_EQ(screen->selectCharItems[i]->id, static_cast<int>(i));
        EXPECT_EQ(screen->selectCharItems[i]->charImg->sprite, roster[i]->sprite);
    }
    const CharacterStasUI& stats = *screen->stasUI;
    EXPECT_EQ(OnPips(stats.staminaStas), roster[0]->staminaLevel);
    EXPECT_EQ(OnPips(stats.speedStas), roster[0]->speedLevel);
    EXPECT_EQ(OnPips(stats.healthStas), roster[0]->healthLevel);
    const std::size_t before = MenuWorld::Events().size();
    // Pressed without touching the list. The stored 4 must give way to 0, the character on
    // display, so the screen never starts a round with one the player is not looking at.
    w.Tap(screen->nextBtn.get());
    EXPECT_EQ(GameData::charId, 0);
    EXPECT_EQ(MenuWorld::EventsSince(before),
              (Strings{"first_select_char_axeman", "select_char_axeman", "first_select_stage"}));
}

TEST(SelectCharacterScreen, TheCentredCharacterShowsItsLevelsAndNextStoresIt) {
    MenuWorld w;
    w.Tap(w.On<SelectModePanel>(w.flow->selectGameModePanel)->nextBtn.get());
    auto* screen = w.On<SelectCharacterScreen>(w.flow->selectCharPanel);
    const auto& roster = w.tuning->listPlayerSO().listPlayers;
    // Moves forward and then back, so the card and the stats must follow in both directions. The
    // last stop, 3, is the one that Next stores.
    for (const int i : {1, 6, 3}) {
        w.StepListTo(w.flow->selectCharPanel, i);
        // An extra frame after the move lets the screen pick up the new centre before its card and
        // pips are read.
        w.world.Frame();
        EXPECT_EQ(
            screen->selectCharItems[static_cast<std::size_t>(i)]->sceneObject().GetComponent<engine::Image>()->sprite,
            "card_selected");
        EXPECT_EQ(OnPips(screen->stasUI->speedStas), roster[static_cast<std::size_t>(i)]->speedLevel) << i;
        EXPECT_EQ(OnPips(screen->stasUI->healthStas), roster[static_cast<std::size_t>(i)]->healthLevel) << i;
    }
    w.Tap(screen->nextBtn.get());
    EXPECT_EQ(GameData::charId, 3);
    EXPECT_EQ(MenuWorld::Count("select_char_sizzler"), 1);
}

TEST(GameModeButton, SurvivalIsTheDefaultAndATapSwitchesTheModeAndTheLook) {
    MenuWorld w;
    auto* modes = w.On<SelectModePanel>(w.flow->selectGameModePanel);
    EXPECT_EQ(GameData::GameMode, GameMode::SURVIVAL);
    EXPECT_EQ(modes->endlessModeBtn->backgroundImg->sprite, "card_selected");
    w.Tap(modes->coinModeBtn.get());
    EXPECT_EQ(GameData::GameMode, GameMode::COIN);
    EXPECT_EQ(modes->coinModeBtn->backgroundImg->sprite, "card_selected");
    // The two buttons act as a pair: choosing one also has to reset the look of the other,
    // including its text colour.
    EXPECT_EQ(modes->endlessModeBtn->backgroundImg->sprite, "card_unselected");
    EXPECT_EQ(modes->endlessModeBtn->txtMode->color, glm::vec4(1.0f));
    EXPECT_EQ(MenuWorld::Count("first_button_coin_click"), 1);
    w.Tap(modes->endlessModeBtn.get());
    EXPECT_EQ(GameData::GameMode, GameMode::SURVIVAL);
}

TEST(GameModeButton, TheBestScoreShowsOnlyOnceThereIsOne) {
    for (const int best : {0, 42}) {
        // Declared before the menu world so that it outlives it, since the world is given its
        // address.
        engine::SettingsStore store;
        // With 0 the key is not written at all, so this pass covers a player who has no score yet.
        if (best) {
            store.SetInt("HighScore", best);
        }
        MenuWorld w(std::nullopt, &store);
        GameModeButton* survival = w.On<SelectModePanel>(w.flow->selectGameModePanel)->endlessModeBtn.get();
        EXPECT_EQ(survival->highscoreGroup->activeSelf(), best != 0);
        if (best) {
            EXPECT_EQ(survival->txtHighScore->text, "42");
        }
    }
}

TEST(GameModeButton, TheInfoPanelShowsForFiveSecondsAndASecondTapWhileShownChangesNothing) {
    MenuWorld w;
    GameModeButton* coin = w.On<SelectModePanel>(w.flow->selectGameModePanel)->coinModeBtn.get();
    w.Tap(coin->infoBtn.get());
    EXPECT_TRUE(coin->infoPanel->activeSelf());
    EXPECT_EQ(GameData::GameMode, GameMode::SURVIVAL) << "the info button is not the mode button";
    // The panel is due to close 5 seconds after the first tap. The second tap comes at about 3
    // seconds, and the checks fall near 4.9 and 5.1. Had that tap restarted the timer, the panel
    // would still be open at the second check.
    w.world.Step(3.0f);
    w.Tap(coin->infoBtn.get());
    w.world.Step(1.9f);
    EXPECT_TRUE(coin->infoPanel->activeSelf());
    w.world.Step(0.2f);
    EXPECT_FALSE(coin->infoPanel->activeSelf()) << "five seconds from the first tap";
    // Shown again a second later, it stays its full five seconds: the tap while it was shown left
    // no second hide behind.
    w.world.Step(1.0f);
    w.Tap(coin->infoBtn.get());
    // The panel was reopened at roughly 6.1 seconds. A leftover hide from the tap at 3 would
    // strike at 8, well before this check near 10.6, while the proper one is due at about 11.1.
    w.world.Step(4.5f);
    EXPECT_TRUE(coin->infoPanel->activeSelf());
    w.world.Step(0.6f);
    EXPECT_FALSE(coin->infoPanel->activeSelf());
    // The info button was tapped three times, yet the first-time event is sent once.
    EXPECT_EQ(MenuWorld::Count("first_button_info_click"), 1);
}

TEST(SettingPanel, EachAbsentVolumeIsFilledInOnItsOwnAndSavedWhenThePanelFirstOpens) {
    // An absent volume becomes 1 without disturbing the other. A stored 0 counts as present: it
    // must stay silent and show the off icon, not be mistaken for a missing value.
    const struct {
        std::optional<float> bgm, sfx;
        float shownBgm, shownSfx;
    } cases[] = {{std::nullopt, std::nullopt, 1.0f, 1.0f},
                 {0.3f, std::nullopt, 0.3f, 1.0f},
                 {std::nullopt, 0.5f, 1.0f, 0.5f},
                 {0.0f, 0.25f, 0.0f, 0.25f}};
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir.path() / "settings.db";
        {
            // The inner scope ends this store's life before another is opened on the same file, so
            // the menu starts from what was saved.
            engine::SettingsStore before(file);
            if (c.bgm) {
                before.SetFloat("PREFS_BGM", *c.bgm);
            }
            if (c.sfx) {
                before.SetFloat("PREFS_SFX", *c.sfx);
            }
            before.Save();
        }
        engine::SettingsStore store(file);
        MenuWorld w(std::nullopt, &store);
        w.Tap(MenuWorld::Child(w.flow->selectGameModePanel, "Setting Button"));
        auto* panel = w.On<SettingPanel>(w.flow->settingPanel);
        EXPECT_FLOAT_EQ(panel->bgmSettingSlider->value(), c.shownBgm);
        EXPECT_FLOAT_EQ(panel->sfxSettingSlider->value(), c.shownSfx);
        EXPECT_EQ(panel->bgmIcon->sprite, c.shownBgm > 0.0f ? "icon_music_on" : "icon_music_off");
        EXPECT_EQ(panel->sfxIcon->sprite, "icon_sound_on");
        // A separate store reads the file afresh, which shows the values were saved and not just
        // held in memory. The fallback of -1 is no valid volume, so a missing key cannot pass.
        const engine::SettingsStore onDisk(file);
        EXPECT_FLOAT_EQ(onDisk.GetFloat("PREFS_BGM", -1.0f), c.shownBgm);
        EXPECT_FLOAT_EQ(onDisk.GetFloat("PREFS_SFX", -1.0f), c.shownSfx);
    }
}

TEST(SettingPanel, DraggingTheMusicSliderToZeroSilencesTheStoredVolumeAtOnceAndClosingSavesIt) {
    TempDir dir;
    const auto file = dir.path() / "settings.db";
    engine::SettingsStore store(file);
    MenuWorld w(std::nullopt, &store);
    w.Tap(MenuWorld::Child(w.flow->selectGameModePanel, "Setting Button"));
    auto* panel = w.On<SettingPanel>(w.flow->settingPanel);
    const engine::Rect r = panel->bgmSettingSlider->rect()->ScreenRect();
    const int finger = w.hand.Press(r.center());
    w.world.Frame();
    // The finger goes 40 units past the left end. The slider must hold at zero there instead of
    // going negative or losing the drag.
    w.hand.MoveTo(finger, {r.min.x - 40.0f, r.center().y});
    w.world.Frame();
    EXPECT_EQ(SoundData::BGMVolume(), 0.0f) << "the music reads this on its next frame";
    EXPECT_EQ(panel->bgmIcon->sprite, "icon_music_off");
    // Raises the volume to 60 percent of the track within the same drag, which shows that the icon
    // recovers, before going back to zero for the save check.
    w.hand.MoveTo(finger, {r.min.x + r.size().x * 0.6f, r.center().y});
    w.world.Frame();
    EXPECT_NEAR(SoundData::BGMVolume(), 0.6f, 0.02f);
    EXPECT_EQ(panel->bgmIcon->sprite, "icon_music_on");
    w.hand.MoveTo(finger, {r.min.x - 40.0f, r.center().y});
    w.world.Frame();
    w.hand.Release(finger);
    w.world.Frames(2);
    // The directory was empty, so the file holds the 1 that was filled in when the panel opened.
    // None of the drag's values may be there yet.
    EXPECT_FLOAT_EQ(engine::SettingsStore(file).GetFloat("PREFS_BGM", -1.0f), 1.0f) << "not saved while open";
    engine::SceneObject* box = nullptr;
    // The close button sits under the child named Box and not directly under the panel, so that
    // child has to be found first.
    for (const engine::Transform* c : w.flow->settingPanel->transform().children()) {
        if (c->sceneObject().name == "Box") {
            box = &c->sceneObject();
        }
    }
    ASSERT_NE(box, nullptr);
    w.Tap(MenuWorld::Child(engine::Ref<engine::SceneObject>(box), "Close Button"));
    EXPECT_FALSE(MenuWorld::Open(w.flow->settingPanel));
    EXPECT_FLOAT_EQ(engine::SettingsStore(file).GetFloat("PREFS_BGM", -1.0f), 0.0f) << "saved on closing";
}

TEST(MenuNavigator, ArrowsMoveTheFocusEnterPressesAndEscapeGoesBack) {
    MenuWorld w;
    auto* nav = engine::FindObjectOfType<MenuNavigator>();
    ASSERT_NE(nav, nullptr);
    auto* modes = w.On<SelectModePanel>(w.flow->selectGameModePanel);
    // The first key press makes the focus visible, so the presses that count as moves begin after
    // it.
    w.Key(engine::Key::Down); // shows the focus first
    ASSERT_NE(nav->focused(), nullptr);
    for (int i = 0; i < 6; ++i) {
        w.Key(engine::Key::Down);
    }
    // Down from the mode cards ends on the bottom row; right of the map list button is Next.
    w.Key(engine::Key::Right);
    EXPECT_EQ(nav->focused(), modes->nextBtn.get());
    w.Key(engine::Key::Enter);
    EXPECT_EQ(w.Stack().back(), "Select Character Panel");
    w.Key(engine::Key::Escape);
    // Going back removes the character panel and leaves just the first one on the stack.
    EXPECT_EQ(w.Stack(), Strings{"Select Mode Panel"});
}

TEST(MenuPilot, TheFirstChainIsTappedThroughToPlayAsTheSpecSays) {
    // Items left out of a spec fall back to survival and index 0. The empty spec therefore plays
    // the first character on Map3 against monster 0, while "map=2,bot=5" still uses character 0.
    const struct {
        const char* spec;
        GameMode mode;
        int charId, mapId, botId;
        const char* level;
    } cases[] = {{"mode=coin,char=2,map=1,bot=-1", GameMode::COIN, 2, 1, -1, "BackDoor"},
                 {"map=2,bot=5", GameMode::SURVIVAL, 0, 2, 5, "OldSchool"},
                 {"", GameMode::SURVIVAL, 0, 0, 0, "Map3"}};
    for (const auto& c : cases) {
        MenuWorld w;
        std::string error;
        auto& pilot = w.flow->sceneObject().AddComponent<MenuPilot>();
        // The plan is filled in before the first frame runs, so the pilot has its choices when it
        // begins to tap.
        ASSERT_TRUE(MenuPilot::Parse(c.spec, pilot.plan, error)) << error;
        // Ends as soon as a level load is recorded. The limit keeps a stuck pilot from hanging the
        // test; the list is then empty and the comparison below fails.
        for (int i = 0; i < 600 && w.loaded.empty(); ++i) {
            w.world.Frame();
        }
        EXPECT_EQ(w.loaded, Strings{c.level}) << c.spec;
        EXPECT_EQ(GameData::GameMode, c.mode) << c.spec;
        EXPECT_EQ(GameData::charId, c.charId) << c.spec;
        EXPECT_EQ(GameData::mapId, c.mapId) << c.spec;
        EXPECT_EQ(GameData::botId, c.botId) << c.spec;
    }
}

TEST(MenuPilot, TheSecondChainGoesThroughTheListsAndTheDifficulty) {
    MenuWorld w;
    std::string error;
    auto& pilot = w.flow->sceneObject().AddComponent<MenuPilot>();
    ASSERT_TRUE(MenuPilot::Parse("second-chain,mode=coin,map=2,bot=4,difficulty=hard", pilot.plan, error)) << error;
    for (int i = 0; i < 600 && w.loaded.empty(); ++i) {
        w.world.Frame();
    }
    EXPECT_EQ(w.loaded, Strings{"OldSchool"});
    EXPECT_EQ(GameData::botId, 4);
    EXPECT_EQ(GameData::difficult, GameDifficult::HARD);
    // These events belong to the list and difficulty screens. Seeing each once shows that the
    // pilot went through them instead of setting the values directly.
    for (const char* e : {"first_select_map", "first_select_bot", "first_choose_plonder", "game_mode_coin"}) {
        EXPECT_EQ(MenuWorld::Count(e), 1) << e;
    }
}

TEST(MenuPilot, ASpecOutsideTheScreensIsRefusedWithItsItem) {
    // Covers values just past the ranges (map 3, bot 8), a negative map, text in place of a
    // number, an unknown mode and an unknown key. Bot -1 is accepted on the first chain but
    // refused on the second.
    for (const char* bad :
         {"mode=race", "char=7", "map=3", "map=-1", "bot=8", "bot=x", "colour=red", "second-chain,bot=-1"}) {
        MenuPilot::Plan plan;
        std::string error;
        EXPECT_FALSE(MenuPilot::Parse(bad, plan, error)) << bad;
        // The message must mention the option, so someone starting the program can tell which
        // argument was wrong.
        EXPECT_NE(error.find("--menu"), std::string::npos) << bad;
    }
}

TEST(SelectCharacterScreen, ASwipeCentresAnotherCharacterAndNextStoresIt) {
    MenuWorld w;
    w.Tap(w.On<SelectModePanel>(w.flow->selectGameModePanel)->nextBtn.get());
    auto* screen = w.On<SelectCharacterScreen>(w.flow->selectCharPanel);
    engine::SnapScrollList& list = *screen->snapList;
    const engine::Rect r = list.rect()->ScreenRect();
    // Two items' spacing to the left, slowly, so it snaps rather than flings.
    const int finger = w.hand.Press(r.center());
    w.world.Frame();
    for (int i = 1; i <= 40; ++i) {
        // The offset is always taken from the starting point and grows by a twentieth of the
        // spacing per frame, reaching two spacings at step 40. Moving left brings later items to
        // the centre, so the list goes from index 0 to 2.
        w.hand.MoveTo(finger, r.center() - glm::vec2(list.spacing * 2.0f * static_cast<float>(i) / 40.0f, 0.0f));
        w.world.Frame();
    }
    // The finger rests before it lifts, so no speed from the drag is left to carry the list past
    // the second item.
    w.world.Frames(10);
    w.hand.Release(finger);
    // Gives the list time to settle on an item; the index and the Next button are read after that.
    w.world.Step(2.0f);
    EXPECT_EQ(list.selectedIndex(), 2);
    w.Tap(screen->nextBtn.get());
    EXPECT_EQ(GameData::charId, 2);
    EXPECT_EQ(MenuWorld::Count("select_char_zombie"), 1);
}

// A button that moves on sounds on the manager's own emitter; a choice rings as a short-lived sound.
TEST(MenuSounds, AMovingButtonClicksAndAChoiceRings) {
    MenuWorld w;
    {
        // The batch covers the creation of the sound objects and ends with this scope, before the
        // frame below runs and the manager's instance is used.
        engine::ObjectBatch batch;
        AddSoundObjects();
    }
    w.world.Frame();
    const SimpleSoundManager& sounds = *SimpleSoundManager::Instance;
    w.Tap(MenuWorld::Child(w.flow->selectGameModePanel, "Setting Button"));
    EXPECT_EQ(sounds.audioSource->clip, sounds.btnClick);
    EXPECT_TRUE(sounds.audioSource->isPlaying());

    // Closes the settings panel that the first tap opened, so the stage panel is the one that
    // receives the next tap.
    w.flow->Back();
    OpenStage(w);
    SelectBotGrid* grid = w.On<SelectBotGrid>(w.flow->stageSetupPanel);
    ASSERT_FALSE(grid->listBtns.empty());
    w.Tap(grid->listBtns[3].get());
    // A choice plays on an object of its own, not on the manager's emitter, so it is looked for
    // among all emitters by name and clip. This has to follow the tap directly, because the object
    // is short-lived.
    bool rang = false;
    for (engine::AudioEmitter* e : engine::FindObjectsOfType<engine::AudioEmitter>()) {
        rang |= e->sceneObject().name == SimpleSoundManager::ONE_SHOT_NAME && e->clip == sounds.click_select;
    }
    EXPECT_TRUE(rang) << "the monster's card rings as a choice";
}
