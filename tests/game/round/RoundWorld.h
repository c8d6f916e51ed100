#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/fakes/FakeServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/bots/MapObjectManager.h"
#include "game/round/GameOverPanel.h"
#include "game/round/GameUIController.h"
#include "game/round/PausePanel.h"
#include "game/round/RevivalPanel.h"
#include "game/round/RoundUITemplate.h"
#include "game/round/Timer.h"
#include "game/round/WinPanel.h"
#include "game/services/AdObjects.h"
#include "game/services/AdsManager.h"
#include "game/services/CoreAnalytic.h"
#include "game/state/TimeFreeze.h"
#include "support/PlayerWorld.h"

// The player on a floor with the round UI built after it, as a level has them, over recording
// service fakes: the ad network answers nothing until told, analytics events wait in the queue
// (the services never report ready), and the build list records the scenes a button loads.
struct RoundWorld {
    static constexpr const char* REWARDED = "reward-unit";

    RoundWorld() : fakes(p.world.engine, Deployment()), network(fakes.ads) {
        Quessa::Drovik::SDKs::Analytic::CoreAnalytic::ResetQueue();
        network.AutoInitialize(true);
        p.world.engine.scenes().SetBuildList(BuildList());
        {
            engine::ObjectBatch batch;
            engine::CreateObject("MapObjectManager").AddComponent<MapObjectManager>();
            ads = &CreateAdObjects(false);
            RoundUITemplate::Spawn();
            enemy = &engine::CreateObject("Enemy");
            enemy->transform().SetPosition({0.0f, 0.0f, 3.0f});
        }
        ui = GameUIController::instance.get();
        timer = Timer::instance.get();
        revival = ui->revivalPanel->GetComponent<RevivalPanel>();
        gameOver = ui->gameoverGroup->GetComponent<GameOverPanel>();
        win = ui->winPanel->GetComponent<WinPanel>();
        pause = ui->pausePanel->GetComponent<PausePanel>();
    }
    ~RoundWorld() { Quessa::Drovik::SDKs::Analytic::CoreAnalytic::ResetQueue(); }

    static engine::DeploymentSettings Deployment() {
        engine::DeploymentSettings d;
        d.sdkKey = "sdk";
        d.adUnits = {"inter-unit", REWARDED, "banner-unit", "mrec-unit", "open-1", "open-2", "open-3"};
        return d;
    }

    std::vector<engine::SceneManager::Entry> BuildList() {
        std::vector<engine::SceneManager::Entry> list;
        for (int i = 0; i < 4; ++i) {
            list.push_back({"Scene" + std::to_string(i), [this, i](engine::Scene&) { loaded.push_back(i); }});
        }
        return list;
    }

    void SetRewardedReady(bool ready) { network.SetReady(engine::AdFormat::Rewarded, REWARDED, ready); }

    // Steps frame by frame until a panel opens (at most `seconds`); its name.
    std::string UntilAPanelOpens(float seconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && ui->OpenPanelName().empty(); ++i) {
            p.world.Frame();
        }
        return ui->OpenPanelName();
    }

    void Kill() { p.player->GetHit(p.player->MAX_HP * 10.0f, *enemy); }

    // A person's tap on the middle of a button, answered within the next frames.
    void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const engine::Rect r = button->sceneObject().GetComponent<engine::UIRect>()->ScreenRect();
        hand.Tap(r.center());
        p.world.Frames(2);
    }
    void PressEscape() {
        hand.TapKey(engine::Key::Escape);
        p.world.Frames(2);
    }

    static bool Open(const engine::Component* panel) { return panel && panel->sceneObject().activeSelf(); }
    static bool Shown(const engine::Component* c) { return c && c->sceneObject().activeInHierarchy(); }
    static bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }

    // The names of the analytics events sent so far, in order.
    static std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& e : Quessa::Drovik::SDKs::Analytic::CoreAnalytic::queueData) {
            names.push_back(e.name);
        }
        return names;
    }
    static int Count(const std::string& name) {
        const auto names = Events();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    PlayerWorld p;
    engine::FakeServices fakes;
    engine::FakeAdNetwork& network;
    engine::ScriptedInput hand{500};
    AdsManager* ads = nullptr;
    GameUIController* ui = nullptr;
    Timer* timer = nullptr;
    RevivalPanel* revival = nullptr;
    GameOverPanel* gameOver = nullptr;
    WinPanel* win = nullptr;
    PausePanel* pause = nullptr;
    engine::SceneObject* enemy = nullptr;
    std::vector<int> loaded;
};
