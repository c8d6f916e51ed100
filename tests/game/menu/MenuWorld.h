#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/fakes/FakeServices.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/menu/MenuPilot.h"
#include "game/menu/MenuTemplate.h"
#include "game/menu/UIFlowManager.h"
#include "game/services/CoreAnalytic.h"
#include "game/services/RemoteConfigSDK.h"
#include "game/state/GameData.h"
#include "support/ShippedTuning.h"
#include "support/TestWorld.h"

// The menu scene as the game builds it, on the shipped rosters, over recording service fakes
// (analytics events wait in the queue, as the services never report ready). The build list is the
// game's: the menu at 0, then the three levels, which only record that they were loaded. The store
// is in memory unless a file is given; `remoteDefaultMapId`, when set, is the remote configuration's
// defaultMapId (else there is no remote configuration at all).
struct MenuWorld {
    explicit MenuWorld(std::optional<int> remoteDefaultMapId = std::nullopt, engine::SettingsStore* fileStore = nullptr)
        : tuningError(Install(fileStore ? *fileStore : memoryStore, tuning)), world(BuildList()),
          fakes(world.engine, {}) {
        Quessa::Drovik::SDKs::Analytic::CoreAnalytic::ResetQueue();
        MenuPilot::ResetPlayed();
        world.engine.AddSystem(input);
        world.engine.AddSystem(ui);
        if (remoteDefaultMapId) {
            engine::ObjectBatch batch;
            engine::SceneObject& o = engine::CreateObject("RemoteConfigSDK");
            auto& remote = o.AddComponent<Quessa::Drovik::SDKs::RemoteCfg::RemoteConfigSDK>();
            remote.isDontDestroy = true;
            remote.remoteConfigData.defaultMapId = *remoteDefaultMapId;
        }
        world.engine.LoadSceneNow("MainMenu");
        world.Frames(2);
        flow = UIFlowManager::instance.get();
        loaded.clear();
    }
    ~MenuWorld() {
        Quessa::Drovik::SDKs::Analytic::CoreAnalytic::ResetQueue();
        MenuPilot::ResetPlayed();
        world.engine.UnloadAll();
        TuningAssets::SetShared(nullptr);
        engine::SettingsStore::SetShared(nullptr);
    }

    static std::string Install(engine::SettingsStore& store, std::unique_ptr<TuningAssets>& tuning) {
        return InstallShippedTuning(store, tuning);
    }

    std::vector<engine::SceneManager::Entry> BuildList() {
        std::vector<engine::SceneManager::Entry> list;
        list.push_back({"MainMenu", [](engine::Scene&) { MenuTemplate::Spawn(TuningAssets::Shared()); }});
        for (const char* level : {"Map3", "BackDoor", "OldSchool"}) {
            list.push_back({level, [this, level](engine::Scene&) { loaded.emplace_back(level); }});
        }
        return list;
    }

    // A person's tap on the middle of a button (or any widget), answered within the next frames.
    void Tap(const engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        const engine::Rect r = widget->sceneObject().GetComponent<engine::UIRect>()->ScreenRect();
        hand.Tap(r.center());
        world.Frames(2);
    }
    void Key(engine::Key key) {
        hand.TapKey(key);
        world.Frames(2);
    }

    // Taps the panel's arrow beside its snapping list until `index` is centred and at rest.
    void StepListTo(const engine::Ref<engine::SceneObject>& panel, int index) {
        auto* list = panel->GetComponentInChildren<engine::SnapScrollList>();
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < 20 && (list->selectedIndex() != index || !list->atRest()); ++i) {
            if (list->atRest()) {
                Tap(Child(panel, index > list->selectedIndex() ? "Right Button" : "Left Button"));
            }
            world.Frames(10);
        }
        ASSERT_EQ(list->selectedIndex(), index);
    }

    template <typename T> T* On(const engine::Ref<engine::SceneObject>& panel) const {
        return panel ? panel->GetComponent<T>() : nullptr;
    }
    // The button of the panel's child object of that name.
    static engine::Button* Child(const engine::Ref<engine::SceneObject>& panel, const std::string& name) {
        if (!panel) {
            return nullptr;
        }
        for (const engine::Transform* c : panel->transform().children()) {
            if (c->sceneObject().name == name) {
                return c->sceneObject().GetComponent<engine::Button>();
            }
        }
        return nullptr;
    }
    static bool Open(const engine::Ref<engine::SceneObject>& panel) { return panel && panel->activeSelf(); }
    // The names of the panels on the stack, bottom first.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (const auto& p : flow->stackPanel) {
            names.push_back(p ? p->name : "?");
        }
        return names;
    }

    static std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& e : Quessa::Drovik::SDKs::Analytic::CoreAnalytic::queueData) {
            names.push_back(e.name);
        }
        return names;
    }
    static std::vector<std::string> EventsSince(std::size_t from) {
        std::vector<std::string> all = Events();
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }
    static int Count(const std::string& name) {
        const auto names = Events();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    engine::SettingsStore memoryStore;
    std::unique_ptr<TuningAssets> tuning;
    std::string tuningError;
    TestWorld world;
    engine::InputSystem input;
    engine::UISystem ui;
    engine::FakeServices fakes;
    engine::ScriptedInput hand{input};
    UIFlowManager* flow = nullptr;
    std::vector<std::string> loaded;
};
