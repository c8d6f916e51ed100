/*
 * Builds the game's scenes in code: GameBuildList returns an entry for the menu and one for each
 * map, and each entry's function creates that scene's objects when it runs. A level first gets the
 * shared managers, services, ads and sounds, then its world from LevelLibrary, and only if that
 * succeeds the round itself through AddRound. The order of these calls matters, because later
 * objects look up or register with earlier ones. The helpers here that read TuningAssets accept
 * null and then leave the component's own values in place.
 */
#include "game/scenes/GameScenes.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/allies/AllyHudTemplate.h"
#include "game/allies/AllyManager.h"
#include "game/allies/AllyTemplate.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundObjects.h"
#include "game/bots/BotLoader.h"
#include "game/bots/BotManager.h"
#include "game/bots/CheatButton.h"
#include "game/bots/CheatPanel.h"
#include "game/bots/MapObjectManager.h"
#include "game/bots/NextBotTemplate.h"
#include "game/bots/TestInputSystem.h"
#include "game/bots/TimeManager.h"
#include "game/bots/TimeScaleDebug.h"
#include "game/hud/BoostButtonsTemplate.h"
#include "game/hud/TutorialTemplate.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/menu/MenuTemplate.h"
#include "game/player/PlayerTemplate.h"
#include "game/player/SC_FPSController.h"
#include "game/round/GameUIController.h"
#include "game/round/CoinModeTemplate.h"
#include "game/round/RoundUITemplate.h"
#include "game/services/AdObjects.h"
#include "game/services/MapEventLogger.h"
#include "game/services/RemoteConfigSDK.h"
#include "game/services/ServiceObjects.h"
#include "game/state/GameAssets.h"
#include "game/state/GameData.h"
#include "game/state/GameDifficult.h"
#include "game/state/GlobalGameManager.h"
#include "game/state/SceneName.h"
#include "game/state/TuningAssets.h"

namespace {

// After the level's MapObjectManager exists: the spawner registers its nextbots there.
void AddBotManager(const LevelData& level) {
    engine::SceneObject& o = engine::CreateObject("BotManager");
    auto& manager = o.AddComponent<BotManager>();
    for (std::size_t i = 0; i < level.botSpawnPoints.size(); ++i) {
        // Names count from 1 and the list from 0: "Spawn Point 1" is spawnPointTransforms[0]. The
        // points are children of the manager, so they belong to its object.
        engine::SceneObject& point = engine::CreateObject("Spawn Point " + std::to_string(i + 1), &o.transform());
        point.transform().SetPosition(level.botSpawnPoints[i]);
        manager.spawnPointTransforms.emplace_back(&point);
    }
}

// The monsters' pictures, in roster order, onto the nextbots' shared material.
void AddBotLoader(const TuningAssets* assets) {
    auto& loader = engine::CreateObject("BotLoader").AddComponent<BotLoader>();
    // Set before the check on the assets, so the loader has its material even when there are no
    // pictures to load.
    loader.material = NextBotTemplate::SharedMaterial();
    if (!assets) {
        return;
    }
    for (const BotConfig* bot : assets->listBotSO().listBots) {
        // Picture and mask are added in pairs, so one index means the same monster in both lists;
        // skipping either for one bot would shift all those after it.
        loader.botSprites.push_back(engine::Texture::FromFile(GameAssets::Path(bot->sprite)));
        loader.botMasks.push_back(engine::Texture::FromFile(GameAssets::Path(bot->mask)));
    }
}

engine::SceneObject& UIObject(const char* name, engine::SceneObject& parent, glm::vec2 anchor, glm::vec2 min,
                              glm::vec2 max) {
    // `min` and `max` are pixel offsets from the anchor point, given as a fraction of the parent:
    // (0.5, 1.0) is the middle of its top edge.
    engine::SceneObject& o = engine::CreateObject(name, &parent.transform());
    engine::UIRect::AddPinned(o, anchor, min, max);
    return o;
}

engine::Button& LabelledButton(const char* name, const char* text, engine::SceneObject& parent, glm::vec2 min,
                               glm::vec2 max) {
    // Offsets count from the parent's centre, so (-150, 30) to (150, 90) is a button 300 wide and
    // 60 high in the upper half.
    engine::SceneObject& o = UIObject(name, parent, {0.5f, 0.5f}, min, max);
    o.AddComponent<engine::Image>().sprite = "button";
    engine::SceneObject& caption = engine::CreateObject("Text", &o.transform());
    // The caption lies over the button and must let its taps through.
    caption.AddComponent<engine::UIRect>().raycastTarget = false;
    auto& label = caption.AddComponent<engine::Label>();
    label.text = text;
    label.color = {0.1f, 0.1f, 0.1f, 1.0f};
    return o.AddComponent<engine::Button>();
}

// The testing aids: a small button at the top of the screen opens a panel that adds nextbots.
void AddDebugTools() {
    engine::SceneObject& canvas = engine::CreateObject("Debug HUD");
    // Above the round panels' canvas, which is at 8, so the tools can be reached while a panel
    // dims the screen.
    canvas.AddComponent<engine::Canvas>().sortingOrder = 10;
    engine::SceneObject& panelObject = UIObject("Cheat Panel", canvas, {0.5f, 0.5f}, {-170, -120}, {170, 120});
    panelObject.AddComponent<engine::Image>().sprite = "panel";
    auto& panel = panelObject.AddComponent<CheatPanel>();
    // Three rows 60 pixels high with 10 between them, inside a panel 240 high; a fourth needs a
    // taller panel.
    panel.add1BotBtn = LabelledButton("Add 1 Bot", "+1 nextbot", panelObject, {-150, 30}, {150, 90});
    panel.add5BotBtn = LabelledButton("Add 5 Bots", "+5 nextbots", panelObject, {-150, -40}, {150, 20});
    panel.closeBtn = LabelledButton("Close", "Close", panelObject, {-150, -110}, {150, -50});
    panelObject.SetActive(false);

    engine::SceneObject& buttonObject = UIObject("Cheat Button", canvas, {0.5f, 1.0f}, {-30, -70}, {30, -10});
    buttonObject.AddComponent<engine::Image>().sprite = "button";
    // The button holds the panel it opens, which was hidden just above.
    buttonObject.AddComponent<CheatButton>().cheatPanel = panelObject;
    engine::SceneObject& plus = engine::CreateObject("Text", &buttonObject.transform());
    plus.AddComponent<engine::UIRect>().raycastTarget = false;
    auto& label = plus.AddComponent<engine::Label>();
    label.text = "+";
    label.fontSize = 36.0f;
    label.color = {0.1f, 0.1f, 0.1f, 1.0f};

    // Read while the scene is being built, so changing the flag takes effect with the next level
    // loaded.
    if (DebugLogTools()) {
        engine::SceneObject& logs = engine::CreateObject("Debug Logs");
        logs.AddComponent<TimeScaleDebug>();
        logs.AddComponent<TestInputSystem>();
    }
}

// The player copies its remote values from the live record when it starts.
void WireRemoteValues(engine::SceneObject& player) {
    auto* controller = player.GetComponent<SC_FPSController>();
    auto* remote = Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK::instance();
    if (controller && remote) {
        // Points into the SDK object rather than at a copy, so it is valid only as long as that
        // object lives. If the controller or the SDK is absent, the field is left as it was.
        controller->remoteConfig = &remote->remoteConfigData;
    }
}

} // namespace

void AddRound(const LevelData& level, TuningAssets* assets) {
    // The player comes first because the round UI finds the player's HUD by name.
    WireRemoteValues(PlayerTemplate::Spawn(level, assets));
    // The tutorial opens on the round UI's start, on a device's first round.
    TutorialTemplate::Spawn(*RoundUITemplate::Spawn().GetComponent<GameUIController>());
    CoinModeTemplate::Spawn(level);
    engine::CreateObject("TimeManager").AddComponent<TimeManager>();
    AddBotManager(level);
    AddAllies(level, assets);
}

// The HUD first: the manager hands each ally it spawns to the HUD's marker maker.
void AddAllies(const LevelData& level, TuningAssets* assets) {
    // Must stay ahead of the manager, which relies on the marker maker for its allies.
    AllyHudTemplate::Spawn(assets);
    engine::SceneObject& o = engine::CreateObject("AllyManager");
    o.transform().SetPosition(level.allyManager);
    auto& manager = o.AddComponent<AllyManager>();
    if (assets) {
        const AllyConfig& config = assets->allyConfig();
        // The numbers are copied, while the two cells below are passed by address, so the manager
        // shares them with whatever else uses these assets, and the assets must outlive it.
        manager.numAlly = config.numAlly;
        manager.spawmRadius = config.spawmRadius;
        manager.posY = config.posY;
        manager.numAIAliveSO = &assets->allyAliveCell;
        manager.dieAISO = &assets->allyDeadCell;
    }
    // The manager keeps this function and calls it for each ally. It holds the assets pointer by
    // value, null included, so the pointer must stay good for as long as allies can be spawned.
    manager.allyTemplate = [assets](glm::vec3 position) -> engine::SceneObject& {
        return AllyTemplate::Spawn(position, assets);
    };
}

// Returns a reference to the flag itself, so callers can set it as well as read it:
// DebugLogTools() = true switches the log tools on. It starts off and keeps its value from scene
// to scene.
bool& DebugLogTools() {
    static bool on = false;
    return on;
}

void AddSoundManager() {
    engine::SceneObject& o = engine::CreateObject("SoundManager");
    // The player first: the manager's start loads into the pool the player set up when created.
    o.AddComponent<AudioPlayer>();
    o.AddComponent<SoundManager>();
}

void AddNextBotManagers() {
    engine::CreateObject("MapObjectManager").AddComponent<MapObjectManager>();
}

void AddGlobalGameManager(TuningAssets* assets) {
    auto& manager = engine::CreateObject("GlobalGameManager").AddComponent<GlobalGameManager>();
    if (assets) {
        // The configs are handed over by address, so the assets have to outlive the manager.
        manager.easyGameConfig = &assets->gameConfig(GameDifficult::EASY);
        manager.normalGameConfig = &assets->gameConfig(GameDifficult::NORMAL);
        manager.hardGameConfig = &assets->gameConfig(GameDifficult::HARD);
    }
}

// Clears the last level's error before building, so an error found afterwards belongs to this
// load.
void BuildLevelScene(const std::string& name, const std::function<void()>& build) {
    LevelLibrary::ClearError();
    try {
        build();
    } catch (const std::exception& e) {
        // The engine logs it and fails the load; the level keeps it as its error.
        LevelLibrary::RecordError("Level '" + name + "' could not be built: " + e.what());
        // Rethrows the same exception after recording it; swallowing it here would make a
        // half-built level look like a successful load.
        throw;
    }
}

// An entry's place in the list is its build index: the menu is 0 and map n is n + 1. The win
// panel's buttons load scenes by these numbers, so a scene added before the maps would send them
// to the wrong one.
std::vector<engine::SceneManager::Entry> GameBuildList() {
    std::vector<engine::SceneManager::Entry> list;
    list.push_back({std::string(SceneName::SCENE_MENU), [](engine::Scene&) {
                        if (auto* systems = WorldSystems::Current()) {
                            // The menu has no level to walk on, so the world systems are left
                            // without a navigation mesh.
                            systems->SetNavMesh(nullptr);
                        }
                        AddGlobalGameManager(TuningAssets::Shared());
                        AddSoundManager();
                        CreateServiceObjects();
                        CreateAdObjects(DebugLogTools());
                        AddSoundObjects();
                        MenuTemplate::Spawn(TuningAssets::Shared());
                    }});
    for (int map = 0; map < SceneName::MAP_COUNT; ++map) {
        // The result is dereferenced unchecked, so ForMap must give a name for every number below
        // MAP_COUNT.
        const std::string name(*SceneName::ForMap(map));
        // Name and map are copied into the function, because it runs long after this loop's
        // variables are gone.
        list.push_back({name, [name, map](engine::Scene&) {
                            // Whoever loaded the level (the menu, a retry, the command line), its
                            // events and a later retry name this map.
                            GameData::mapId = map;
                            // Capturing by reference is enough here: BuildLevelScene calls the
                            // function before it returns.
                            BuildLevelScene(name, [&name] {
                                AddGlobalGameManager(TuningAssets::Shared());
                                AddSoundManager();
                                CreateServiceObjects();
                                CreateAdObjects(DebugLogTools());
                                AddSoundObjects();
                                // When this returns false, the scene keeps the managers and
                                // services made above but gets no player, round or bots.
                                if (LevelLibrary::BuildScene(name)) {
                                    engine::CreateObject("MapEventLogger").AddComponent<MapEventLogger>();
                                    // Has to precede AddRound, whose bot spawner registers its
                                    // nextbots with this object.
                                    AddNextBotManagers();
                                    AddRound(*LevelLibrary::Get(name).value(), TuningAssets::Shared());
                                    AddInterstitialInGame();
                                    // After the player: the buttons sit among its controls.
                                    BoostButtonsTemplate::Spawn();
                                    AddBotLoader(TuningAssets::Shared());
                                    AddDebugTools();
                                }
                            });
                        }});
    }
    return list;
}
