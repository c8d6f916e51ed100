/*
 * Builds the scene objects of coin mode and hands them to one SpawnCoinController. The spawn
 * markers become children of the controller's object, while the counter and the survival group go
 * under the HUD canvas, which is looked up by name. The controller does none of the building: it
 * receives references to the markers, panels and label, and a function that makes a coin at a
 * given position.
 */
#include "game/round/CoinModeTemplate.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/hud/HudTemplate.h"
#include "game/level/LevelData.h"
#include "game/round/CoinTemplate.h"
#include "game/round/SpawnCoinController.h"

using engine::CreateObject;
using engine::SceneObject;

SpawnCoinController& CoinModeTemplate::Spawn(const LevelData& level) {
    SceneObject& o = CreateObject("SpawnCoinController");
    auto& controller = o.AddComponent<SpawnCoinController>();
    // Markers keep the order of level.coinSpawnPoints, but their names count from 1: index 0
    // becomes "Coin Point 1".
    for (std::size_t i = 0; i < level.coinSpawnPoints.size(); ++i) {
        SceneObject& point = CreateObject("Coin Point " + std::to_string(i + 1), &o.transform());
        point.transform().SetPosition(level.coinSpawnPoints[i]);
        controller.listSpawnPoints.emplace_back(&point);
    }
    controller.coinTemplate = [](glm::vec3 at) -> SceneObject& { return CoinTemplate::Spawn(at); };

    SceneObject* hud = engine::FindObject("HUD");
    if (!hud) {
        hud = &CreateObject("Coin HUD");
        hud->AddComponent<engine::Canvas>();
    }
    SceneObject& coinInfo = CreateObject("Coin Info", &hud->transform());
    engine::UIRect::AddPinned(coinInfo, {0.0f, 1.0f}, HudTemplate::COIN_INFO_MIN, HudTemplate::COIN_INFO_MAX)
        .raycastTarget = false;
    // The row's height sets the layout: the icon is a square of this side in the row's lower left
    // corner.
    const float h = HudTemplate::COIN_INFO_MAX.y - HudTemplate::COIN_INFO_MIN.y;
    SceneObject& icon = CreateObject("Coin Icon", &coinInfo.transform());
    engine::UIRect::AddPinned(icon, {0.0f, 0.0f}, {0.0f, 0.0f}, {h, h}).raycastTarget = false;
    icon.AddComponent<engine::Image>().sprite = "icon_coin";
    SceneObject& counter = CreateObject("Coin Counter", &coinInfo.transform());
    auto& counterRect = counter.AddComponent<engine::UIRect>();
    counterRect.raycastTarget = false;
    // Starts the counter 10 units right of the icon: in a row 50 high, at x = 60.
    counterRect.offsetMin = {h + 10.0f, 0.0f};
    auto& label = counter.AddComponent<engine::Label>();
    label.fontSize = 34.0f;
    label.align = engine::TextAlign::Left;
    label.text = "0/10";
    controller.coinInfoPanel = coinInfo;
    controller.txtCoinCollect = label;

    // No rect: what goes in pins itself to the canvas.
    SceneObject& survival = CreateObject("Survival Info", &hud->transform());
    controller.survivalInfoPanel = survival;
    return controller;
}
