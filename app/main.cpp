// The facechase executable. It plays a level in a desktop window, or with --headless (or when no
// window opens) a headless round: a fixed 1/60 s frame, a virtual real clock, a JSON summary line
// on stdout at the end.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/AppFolders.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/bridge/DesktopBridge.h"
#include "engine/platform/bridge/RegistryBridge.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/audio/sdl/SdlPoolMixer.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/desktop/DesktopApp.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/services/DesktopServices.h"
#include "engine/store/SettingsStore.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/menu/MenuPilot.h"
#include "game/menu/UIFlowManager.h"
#include "engine/ui/Toggle.h"
#include "game/allies/AllyManager.h"
#include "engine/nav/NavAgent.h"
#include "game/bots/BaseBotController.h"
#include "game/bots/MapObjectManager.h"
#include "game/hud/ToggleButtonInputUI.h"
#include "game/player/Autopilot.h"
#include "game/player/DistanceMeter.h"
#include "game/player/PlayerTemplate.h"
#include "game/player/SC_FPSController.h"
#include "game/round/GameUIController.h"
#include "game/round/PanelPilot.h"
#include "game/round/SpawnCoinController.h"
#include "game/round/Timer.h"
#include "game/scenes/GameScenes.h"
#include "game/state/FloatVariable.h"
#include "game/state/GameData.h"
#include "game/state/SceneName.h"
#include "game/state/TuningAssets.h"
#include "game/state/GameAssets.h"

namespace {

constexpr const char* WINDOW_TITLE = "Facechase";

struct Options {
    bool headless = false;
    std::string scene = std::string(SceneName::SCENE_NEXTBOT_SCHOOL);
    std::string mode = "survival";
    double seconds = 30.0;
    int rounds = 1;
    std::uint64_t seed = 1;
    std::string trace;
    std::string traceLogs = "warning";
    std::string tuning;
    std::string dataDir;
    std::string assetsDir;
    std::string levelsDir;
    std::string describeLevel;
    std::string autopilot = "idle";
    int bot = 0; // -1: the random monster, as the menu's random button
    std::string onDeath = "refuse";
    std::string onEnd = "stay";
    std::string menu;
    std::optional<MenuPilot::Plan> menuPlan;
    std::string screenshot;
    std::string camera = "fps";
    bool debugTools = false;
    std::string config;
    bool batchMode = false;
    // Resolved in main.
    std::filesystem::path dataPath;
    engine::DeploymentSettings deployment;
    std::string bridge = "desktop";
    std::string expansionDir;
    std::string generatedDir;
    double backgroundAt = -1.0; // none
    double backgroundFor = 0.0;
};

// A day: longer than anything a background test needs (the app-open ad's 4-hour expiry).
constexpr double MAX_BACKGROUND_SECONDS = 86400.0;

// The desktop app's package name and version, as the platform bridge reports them.
constexpr const char* PACKAGE_NAME = "facechase";
constexpr int VERSION_CODE = 1;
// The folder of the assets the sound pool reads, in the shipped and in the generated assets.
constexpr const char* STREAMING_ASSETS = "streaming-assets";

// A headless round plays at most a day of game time: longer runs are a typo, not a test.
constexpr double MAX_SECONDS = 86400.0;

// Command-line numbers are checked as text, before CLI11 converts them: a conversion would take
// "nan" and "1e999", and wrap "-1" or a 23-digit seed into another seed. A number of seconds in
// [0 or (0, `most`]; the refusal names the range, never the largest double.
CLI::Validator SecondsCheck(bool zeroAllowed, double most) {
    char range[64];
    std::snprintf(range, sizeof range, "%c0, %g]", zeroAllowed ? '[' : '(', most);
    const std::string message = std::string("must be a number of seconds in ") + range;
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            errno = 0;
            const double value = std::strtod(text.c_str(), &end);
            const bool whole = !text.empty() && end == text.c_str() + text.size() && errno == 0;
            if (!whole || !((zeroAllowed ? value >= 0.0 : value > 0.0) && value <= most)) {
                return message;
            }
            return {};
        },
        std::string("SECONDS in ") + range);
}

CLI::Validator SeedCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const bool digits = !text.empty() && text.size() <= 20 &&
                                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (digits) {
                errno = 0;
                std::strtoull(text.c_str(), nullptr, 10);
            }
            if (!digits || errno == ERANGE) {
                return "must be a whole number in [0, 2^64 - 1]";
            }
            return {};
        },
        "SEED in [0, 2^64 - 1]");
}

// Exit code 2 is a mistake in the command line, so its line points at the options.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "facechase: %s%s\n", message.c_str(), code == 2 ? "; see facechase --help" : "");
    return code;
}

// The lowest log level the trace carries, from the --trace-logs name; none for "none".
std::optional<engine::LogLevel> TraceLogLevel(const std::string& name) {
    for (engine::LogLevel level : {engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error}) {
        if (name == engine::LogLevelName(level)) {
            return level;
        }
    }
    return std::nullopt;
}

nlohmann::json Vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// The autopilot plays the level's player through its HUD, as a person would, and answers the
// round's panels as `onDeath` and `onEnd` say.
void AttachAutopilot(Autopilot::Mode mode, PanelPilot::OnDeath onDeath, PanelPilot::OnEnd onEnd) {
    if (GameUIController* ui = GameUIController::instance.get()) {
        auto& panels = ui->sceneObject().AddComponent<PanelPilot>();
        panels.onDeath = onDeath;
        panels.onEnd = onEnd;
    }
    SC_FPSController* player = SC_FPSController::instance.get();
    if (!player) {
        return;
    }
    auto& pilot = player->sceneObject().AddComponent<Autopilot>();
    pilot.mode = mode;
    pilot.joystick = player->joystick;
    if (engine::SceneObject* run = engine::FindObject("Run Toggle")) {
        pilot.runToggle = run->GetComponent<ToggleButtonInputUI>();
    }
}

void AddPlayerSummary(nlohmann::json& summary) {
    if (const MapObjectManager* registry = MapObjectManager::instance.get()) {
        summary["bots"] = registry->NumBot();
        // Those the crowd took: a nextbot it had no room for stands still off the mesh.
        int onMesh = 0;
        for (const auto& bot : registry->bots) {
            const BaseBotController* b = bot.get();
            const engine::NavAgent* agent = b ? b->agent.get() : nullptr;
            onMesh += agent && agent->isOnNavMesh() ? 1 : 0;
        }
        summary["bots_on_mesh"] = onMesh;
    }
    if (const AllyManager* allies = AllyManager::instance.get()) {
        summary["allies_alive"] = allies->AliveAllies();
    }
    const Timer* timer = Timer::instance.get();
    summary["score"] = timer ? timer->Score() : 0;
    summary["high_score"] = GameData::GetHighScore();
    summary["monster"] = GameData::botId; // the random one (-1) is fixed by the first nextbot
    const SpawnCoinController* coins = SpawnCoinController::instance.get();
    summary["coins"] = coins ? coins->numCoinCollected : 0;
    const GameUIController* ui = GameUIController::instance.get();
    const std::string panel = ui ? ui->OpenPanelName() : std::string();
    summary["panel"] = panel.empty() ? nlohmann::json(nullptr) : nlohmann::json(panel);
    const SC_FPSController* player = SC_FPSController::instance.get();
    if (!player) {
        return;
    }
    const DistanceMeter* meter = player->sceneObject().GetComponent<DistanceMeter>();
    summary["player_alive"] = !player->isDie;
    summary["player_health"] = player->hpSO ? player->hpSO->value : 0.0f;
    summary["player_pos"] = Vec(player->transform().position());
    summary["distance_walked"] = meter ? meter->distance : 0.0f;
}

// The expansion file the run's assets would come from, empty when --expansion-dir has none.
std::filesystem::path ExpansionFile(const Options& options) {
    if (options.expansionDir.empty()) {
        return {};
    }
    const std::filesystem::path file = std::filesystem::path(options.expansionDir) /
                                       engine::bridge::DesktopBridge::ExpansionFileName("main", VERSION_CODE, PACKAGE_NAME);
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

// The platform bridge of the run, installed: the desktop classes over the streaming assets (or the
// expansion file), sound into `mixer` (silent, recorded, when unset). None with --bridge none, so
// the sound pool takes its no-platform path.
std::unique_ptr<engine::bridge::RegistryBridge>
InstallBridge(const Options& options, std::function<std::unique_ptr<engine::PoolMixer>()> mixer = nullptr) {
    if (options.bridge == "none") {
        return nullptr;
    }
    auto bridge = std::make_unique<engine::bridge::RegistryBridge>();
    engine::bridge::DesktopBridge::Settings settings;
    settings.assetFolders = {std::filesystem::path(options.assetsDir) / STREAMING_ASSETS,
                             std::filesystem::path(options.generatedDir) / STREAMING_ASSETS};
    settings.expansionFolder = options.expansionDir;
    settings.packageName = PACKAGE_NAME;
    settings.versionCode = VERSION_CODE;
    settings.mixer = std::move(mixer);
    engine::bridge::DesktopBridge::Register(*bridge, std::move(settings));
    engine::bridge::PlatformBridge::SetCurrent(bridge.get());
    return bridge;
}

// Loads one level as a round would, and prints what came of it.
int DescribeLevel(const Options& options, const std::string& name) {
    if (!SceneName::IsLevel(name)) {
        return Fail(2, "unknown level '" + name + "' (Map3, BackDoor or OldSchool)");
    }
    engine::Engine engine;
    WorldSystems systems(engine);
    const auto bridge = InstallBridge(options);
    engine.scenes().SetBuildList(GameBuildList());
    const auto started = std::chrono::steady_clock::now();
    const bool loaded = engine.LoadSceneNow(name);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!loaded || !LevelLibrary::lastError().empty() || !systems.nav()) {
        return 1; // the load logged its one line
    }
    const LevelData& level = *LevelLibrary::Get(name).value();
    const engine::NavMesh& mesh = systems.nav()->mesh();
    nlohmann::json line = {{"name", level.name},
                           {"navPolygons", mesh.polygonCount()},
                           {"walkableArea", mesh.walkableArea()},
                           {"botSpawnPoints", level.botSpawnPoints.size()},
                           {"coinSpawnPoints", level.coinSpawnPoints.size()},
                           {"specialAreas", level.specialAreas.size()},
                           {"doors", level.doors.size()},
                           {"multiFloor", level.inMultipleFloorMap},
                           {"secondFloorY", level.secondFloorY},
                           {"bottomLeft", Vec(level.bottomLeft)},
                           {"topRight", Vec(level.topRight)},
                           {"loadMilliseconds", milliseconds}};
    std::cout << line.dump() << std::endl;
    return 0;
}

// Renders the running round once at 1280x720 through the player's camera in `camera` mode and saves
// it; a one-line message and a non-zero code when it cannot.
int Screenshot(engine::Engine& engine, const std::string& file, const std::string& camera) {
    constexpr int WIDTH = 1280;
    constexpr int HEIGHT = 720;
    std::string error;
    auto context = engine::gl::OffscreenContext::Create(WIDTH, HEIGHT, &error);
    if (!context) {
        return Fail(1, "cannot render a screenshot: " + error);
    }
    engine::Input::SetScreenSize({WIDTH, HEIGHT});
    engine::Camera::screenSize = {WIDTH, HEIGHT};
    const CamMode wanted = camera == "tps"   ? CamMode::CAM_TPS
                           : camera == "top" ? CamMode::CAM_TOP_DOWN
                                             : CamMode::CAM_FPS;
    if (SC_FPSController* player = SC_FPSController::instance.get(); player && wanted != CamMode::CAM_FPS) {
        // The cycle is three long; the newly live camera places itself on the next frame.
        for (int i = 0; i < 3 && player->SwitchCam() != wanted; ++i) {
        }
        engine.Frame(1.0f / 60.0f);
    }
    {
        engine::gl::Renderer renderer;
        context->Bind();
        renderer.Render(WIDTH, HEIGHT);
        if (const int errors = engine::gl::CheckErrors("screenshot"); errors > 0) {
            engine::Log::Warning("the screenshot frame had " + std::to_string(errors) + " GL errors");
        }
    }
    // Our own line says what failed; the writer's log line would repeat it.
    engine::Log::MuteStderr(true);
    const bool saved = context->SavePng(file);
    engine::Log::MuteStderr(false);
    if (!saved) {
        return Fail(1, "cannot write the screenshot " + file);
    }
    return 0;
}

// The run's services, before the first scene; they go after the scenes' objects and before the engine.
std::unique_ptr<engine::Services> StartServices(engine::Engine& engine, const Options& options, bool headless) {
    engine::DesktopServices::Options desktop;
    desktop.dataDir = options.dataPath;
    desktop.batchMode = options.batchMode;
    desktop.adSeed = options.seed;
    desktop.autoCloseAds = headless;
    if (headless) {
        // Fetch times on the virtual clock from a fixed date, so a headless run repeats.
        constexpr std::int64_t START_MS = 1'704'067'200'000; // 2024-01-01 00:00:00 UTC
        desktop.clock = [] { return START_MS + static_cast<std::int64_t>(engine::Time::realtime() * 1000.0); };
    }
    return engine::DesktopServices::Create(engine, options.deployment, desktop);
}

// Loads the round's scene, with the autopilot when one is asked for (an idle one only when nobody
// else plays). False when the level could not be loaded; the load logged its one line.
bool LoadRound(engine::Engine& engine, const Options& options, bool personPlays) {
    engine.scenes().SetBuildList(GameBuildList());
    Autopilot::Mode mode = Autopilot::Mode::Idle;
    Autopilot::ParseMode(options.autopilot, mode);
    PanelPilot::OnDeath onDeath = PanelPilot::OnDeath::Refuse;
    PanelPilot::ParseOnDeath(options.onDeath, onDeath);
    PanelPilot::OnEnd onEnd = PanelPilot::OnEnd::Stay;
    PanelPilot::ParseOnEnd(options.onEnd, onEnd);
    if (!personPlays || mode != Autopilot::Mode::Idle) {
        engine.scenes().sceneLoaded.Subscribe(
            [mode, onDeath, onEnd](engine::Scene&) { AttachAutopilot(mode, onDeath, onEnd); });
    }
    if (options.menuPlan) {
        // The first visit of the menu is walked; a later one (back from a round) stays on its first panel.
        engine.scenes().sceneLoaded.Subscribe([plan = *options.menuPlan](engine::Scene&) {
            UIFlowManager* flow = UIFlowManager::instance.get();
            if (flow && !MenuPilot::played() && !flow->sceneObject().GetComponent<MenuPilot>()) {
                flow->sceneObject().AddComponent<MenuPilot>().plan = plan;
            }
        });
    }
    // A build that threw is a failed load too.
    return engine.LoadSceneNow(options.scene) && LevelLibrary::lastError().empty();
}

// Plays the level in a desktop window until it is closed: a person plays (or the autopilot, when
// asked for wander or flee). F3 shows the frame times; Enter after a death plays the level again.
// The exit code; none when no window can be opened, so the caller can fall back to a headless round.
std::optional<int> PlayInWindow(const Options& options, engine::SettingsStore& store) {
    std::string error;
    auto app = engine::DesktopApp::Create(WINDOW_TITLE, &store, &error);
    if (!app) {
        engine::Log::Warning("no window (" + error + "): playing a headless demo round");
        return std::nullopt;
    }
    app->input().BindKeyToButton(engine::Key::Space, "Jump");
    app->input().BindGamepadButton(engine::GamepadButton::South, "Jump");
    for (engine::GamepadButton shoulder : {engine::GamepadButton::LeftShoulder, engine::GamepadButton::RightShoulder}) {
        app->input().BindGamepadButtonToKey(shoulder, engine::Key::R); // the run toggle
    }
    std::unique_ptr<engine::SdlMixerBackend> sound = engine::SdlMixerBackend::Create(&error);
    if (!sound) {
        engine::Log::Warning("no sound device (" + error + "): playing silently");
    }
    engine::SdlMixerBackend* device = sound.get();
    engine::Engine engine;
    auto services = StartServices(engine, options, false);
    WorldSystems systems(engine, std::move(sound));
    // After the sound device's owner, so the pool's channels go back before the device closes.
    const auto bridge = InstallBridge(options, [device]() -> std::unique_ptr<engine::PoolMixer> {
        if (!device) {
            return nullptr; // the bridge's silent mixer
        }
        return std::make_unique<engine::SdlPoolMixer>(*device);
    });
    if (!LoadRound(engine, options, true)) {
        return 1;
    }
    engine::gl::Renderer renderer;
    renderer.ui().SetFrameTimeOverlayPlace(PlayerTemplate::DEBUG_OVERLAY_PLACE);
    auto last = std::chrono::steady_clock::now();
    app->Run(engine, [&](int width, int height) {
        if (engine::Input::GetKeyDown(engine::Key::F3)) {
            renderer.ui().SetFrameTimeOverlay(!renderer.ui().frameTimeOverlay());
        }
        const SC_FPSController* player = SC_FPSController::instance.get();
        if (player && player->isDie && engine::Input::GetKeyDown(engine::Key::Enter)) {
            engine.scenes().LoadScene(SceneName::BuildPositionOfMap(GameData::mapId));
        }
        renderer.Render(width, height);
        const auto now = std::chrono::steady_clock::now();
        renderer.ui().ReportFrameTime(std::chrono::duration<float, std::milli>(now - last).count());
        last = now;
    });
    engine.UnloadAll();
    return 0;
}

// Plays the round headless at a fixed 60 frames a second and prints its summary line; the exit code.
// With more rounds the level is loaded again after each, as a retry does, and each round has its line.
int PlayHeadless(const Options& options) {
    std::vector<nlohmann::json> summaries;
    {
        engine::Engine engine;
        auto services = StartServices(engine, options, true);
        WorldSystems systems(engine);
        const auto bridge = InstallBridge(options);
        if (!LoadRound(engine, options, false)) {
            return 1;
        }
        for (int round = 1; round <= options.rounds; ++round) {
            if (round > 1 && !engine.LoadSceneNow(options.scene)) {
                return 1;
            }
            const engine::BackgroundPeriod background{options.backgroundAt, options.backgroundFor};
            const engine::HeadlessLoop::Result result =
                engine::HeadlessLoop::Run(engine, options.seconds, 1.0f / 60.0f, nullptr, background);
            nlohmann::json summary = nlohmann::json::object();
            // Before the screenshot's extra frame, so the summary is the same with or without one.
            AddPlayerSummary(summary);
            summary.update({{"scene", options.scene},
                            {"mode", options.mode},
                            {"autopilot", options.autopilot},
                            {"seed", options.seed},
                            {"round", round},
                            {"frames", result.frames},
                            {"game_seconds", result.gameSeconds},
                            {"real_seconds", result.realSeconds},
                            {"paused_seconds", result.pausedSeconds}});
            if (options.backgroundFor > 0.0) {
                summary["background_seconds"] = result.backgroundSeconds;
            }
            summaries.push_back(std::move(summary));
        }
        if (!options.screenshot.empty()) {
            if (const int failed = Screenshot(engine, options.screenshot, options.camera); failed != 0) {
                return failed;
            }
        }
    }
    for (const nlohmann::json& summary : summaries) {
        std::cout << summary.dump() << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    // An installed copy beside the executable first, so a moved or installed build finds its files.
    const GameAssets::Folders folders = GameAssets::Locate(engine::AppFolders::ExecutableDir());
    options.assetsDir = folders.assets;
    options.config = folders.deployment;
    options.generatedDir = folders.generated;
    CLI::App cli{"Facechase: run from the nextbots."};
    cli.set_version_flag("--version", "facechase " FACECHASE_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window at a fixed 60 frames a second");
    auto* sceneOption = cli.add_option("--scene", options.scene,
                                       "Scene to load: MainMenu, Map3, BackDoor or OldSchool (default: MainMenu in "
                                       "the window, Map3 headless)");
    cli.add_option("--menu", options.menu,
                   "In the menu, tap through the screens and play: e.g. mode=coin,char=2,map=1,bot=-1 (bot -1 is the "
                   "random monster); second-chain goes through the map list, the nextbot list and the difficulty "
                   "(difficulty=easy|normal|hard)");
    cli.add_option("--mode", options.mode, "Game mode: survival or coin")->check(CLI::IsMember({"survival", "coin"}));
    cli.add_option("--seconds", options.seconds, "Seconds of play before the run ends, at most a day")
        ->check(SecondsCheck(false, MAX_SECONDS));
    cli.add_option("--rounds", options.rounds, "Rounds to play (1 to 1000), the level loaded again after each as a retry does")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--bot", options.bot, "Monster of the round's nextbots (0 to 7, -1 random; default 0)")
        ->check(CLI::Range(-1, 7));
    cli.add_option("--seed", options.seed, "Seed of the run's randomness")->check(SeedCheck());
    cli.add_option("--trace", options.trace, "Write the event trace (one JSON object a line) to this file");
    cli.add_option("--trace-logs", options.traceLogs,
                   "Lowest level of log lines the trace carries: info, warning (default), error or none")
        ->check(CLI::IsMember({"info", "warning", "error", "none"}));
    cli.add_option("--tuning", options.tuning, "JSON file of overrides merged into the tuning records");
    cli.add_option("--data-dir", options.dataDir, "Folder of the settings store and other app data");
    cli.add_option("--assets-dir", options.assetsDir, "Folder of the game's assets");
    cli.add_option("--levels-dir", options.levelsDir, "Folder of the level files (default: the assets' levels)");
    cli.add_option("--on-death", options.onDeath,
                   "At the revival offer the autopilot refuses (default) or revives through the rewarded ad")
        ->check(CLI::IsMember({"refuse", "revive"}));
    cli.add_option("--on-end", options.onEnd,
                   "At an end panel the autopilot stays (default: the run goes on frozen), retries or goes to the menu")
        ->check(CLI::IsMember({"stay", "retry", "menu"}));
    cli.add_option("--autopilot", options.autopilot,
                   "Who plays: idle, wander, flee or collect (walks to the nearest coin, then the next)")
        ->check(CLI::IsMember({"idle", "wander", "flee", "collect"}));
    cli.add_option("--screenshot", options.screenshot,
                   "After the run, render one 1280x720 frame into this PNG file (its folders are made)");
    cli.add_option("--camera", options.camera, "The screenshot's view: fps, tps or top")
        ->check(CLI::IsMember({"fps", "tps", "top"}));
    auto* backgroundAt =
        cli.add_option("--background-at", options.backgroundAt,
                       "Headless: send the app to the background this many seconds into each round")
            ->check(SecondsCheck(true, MAX_SECONDS));
    auto* backgroundFor =
        cli.add_option("--background-for", options.backgroundFor,
                       "Headless: seconds the app stays in the background (paused, no frames run); on top of --seconds")
            ->check(SecondsCheck(false, MAX_BACKGROUND_SECONDS));
    backgroundAt->needs(backgroundFor);
    backgroundFor->needs(backgroundAt);
    cli.add_flag("--debug-tools", options.debugTools, "Levels also log the time scale and test-button presses");
    cli.add_option("--config", options.config, "Deployment settings file (URLs, keys, the stand-ins' simulation)");
    cli.add_flag("--batch-mode", options.batchMode, "Batch mode: the game sends no analytics (headless runs do)");
    cli.add_option("--bridge", options.bridge,
                   "The platform bridge the sound pool plays through: desktop (default) or none")
        ->check(CLI::IsMember({"desktop", "none"}));
    cli.add_option("--expansion-dir", options.expansionDir,
                   "Folder of an expansion file (main.1.facechase.obb, a zip with the sounds under assets/) to read "
                   "the sound pool's assets from");
    cli.add_option("--describe-level", options.describeLevel, "Load a level, print one JSON line about it, and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e); // --help or --version
    } catch (const CLI::ParseError& e) {
        return Fail(2, e.what());
    }
    if (!options.menu.empty()) {
        MenuPilot::Plan plan;
        std::string error;
        if (!MenuPilot::Parse(options.menu, plan, error)) {
            return Fail(2, error);
        }
        options.menuPlan = plan;
    }
    // The window opens on the menu; headless runs and screenshots keep playing a level by default.
    if (sceneOption->count() == 0 && !options.headless && options.screenshot.empty()) {
        options.scene = std::string(SceneName::SCENE_MENU);
    }
    if (backgroundAt->count() > 0 && !(options.backgroundAt < options.seconds)) {
        return Fail(2, "--background-at must be from 0 to before the end of the round (--seconds)");
    }

    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::AppFolders::DefaultDataDir("facechase") : std::filesystem::path(options.dataDir);
    GameAssets::Configure(options.assetsDir, folders.generated);
    {
        const std::filesystem::path expansion = ExpansionFile(options);
        std::error_code ec;
        engine::AppInfo::SetPaths({
            .dataPath = options.assetsDir,
            .persistentDataPath = dataDir.string(),
            .temporaryCachePath = (std::filesystem::temp_directory_path(ec) / "facechase").string(),
            .streamingAssetsPath = expansion.empty() ? (std::filesystem::path(folders.generated) / STREAMING_ASSETS).string()
                                                     : "jar:file://" + expansion.string() + "!/assets",
        });
    }
    DebugLogTools() = options.debugTools;
    LevelLibrary::Configure(options.levelsDir.empty() ? std::filesystem::path(options.assetsDir) / "levels"
                                                      : std::filesystem::path(options.levelsDir),
                            dataDir / "navcache");
    if (!options.describeLevel.empty()) {
        return DescribeLevel(options, options.describeLevel);
    }
    if (SceneName::BUILD_LIST.end() ==
        std::find(SceneName::BUILD_LIST.begin(), SceneName::BUILD_LIST.end(), options.scene)) {
        return Fail(2, "unknown scene '" + options.scene + "' (MainMenu, Map3, BackDoor or OldSchool)");
    }

    std::string deploymentError;
    auto deployment = engine::DeploymentSettings::Load(options.config, deploymentError);
    if (!deployment) {
        return Fail(1, deploymentError);
    }
    options.deployment = std::move(*deployment);
    options.dataPath = dataDir;

    // Output paths are checked (their folders made) before the round, which may be long.
    for (const auto& [what, file] :
         {std::pair{std::string("the trace file "), options.trace}, {"the screenshot ", options.screenshot}}) {
        if (std::string error; !file.empty() && !engine::AppFolders::PrepareOutputFile(file, &error)) {
            return Fail(1, "cannot write " + what + file + ": " + error);
        }
    }

    // Tuning: a broken file stops start-up with one message naming it.
    nlohmann::json overrides;
    if (!options.tuning.empty()) {
        auto loaded = TuningAssets::LoadOverridesFile(options.tuning);
        if (!loaded) {
            return Fail(1, loaded.error());
        }
        overrides = std::move(loaded.value());
    }
    // Only a --headless run may ask for a horde of nextbots.
    auto tuning = TuningAssets::Load(std::filesystem::path(options.assetsDir) / "tuning",
                                     options.tuning.empty() ? nullptr : &overrides, options.tuning, options.headless);
    if (!tuning) {
        return Fail(1, tuning.error());
    }
    TuningAssets::SetShared(tuning.value().get());

    if (SceneName::IsLevel(options.scene)) {
        if (auto level = LevelLibrary::Get(options.scene); !level) {
            return Fail(1, level.error());
        }
    }

    // Opened once start-up can no longer fail, so a failed start leaves no empty trace behind.
    if (!options.trace.empty()) {
        if (!engine::Trace::Open(options.trace)) {
            return Fail(1, "cannot write the trace file " + options.trace);
        }
        // The per-frame info lines would make up nearly all of a trace; they come only when asked for.
        if (const std::optional<engine::LogLevel> minimum = TraceLogLevel(options.traceLogs)) {
            engine::Log::SetTraceSink(
                [](engine::LogLevel level, std::string_view text) {
                    engine::Trace::Event("log", {{"level", engine::LogLevelName(level)}, {"text", text}});
                },
                *minimum);
        }
    }

    engine::SettingsStore store(dataDir / "settings.db");
    engine::SettingsStore::SetShared(&store);

    GameData::ResetSelections();
    GameData::SelectGameMode(options.mode == "coin" ? GameMode::COIN : GameMode::SURVIVAL);
    // Level events and a later retry name the level that was asked for.
    if (auto map = SceneName::MapOf(options.scene)) {
        GameData::SelectMap(*map);
    }
    GameData::SelectBot(options.bot);
    engine::Random::InitState(options.seed);

    // A screenshot is of a headless round, so it repeats for a seed.
    std::optional<int> code;
    if (!options.headless && options.screenshot.empty()) {
        code = PlayInWindow(options, store);
    }
    if (!code) {
        if (sceneOption->count() == 0) {
            options.scene = std::string(SceneName::SCENE_NEXTBOT_SCHOOL); // the demo round without a window
        }
        code = PlayHeadless(options);
    }
    store.Save();

    engine::Log::SetTraceSink(nullptr);
    engine::Trace::Close();
    engine::SettingsStore::SetShared(nullptr);
    TuningAssets::SetShared(nullptr);
    return *code;
}
