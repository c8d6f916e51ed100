/*
 * Runs the coin game from placing the coins to the win. Start sets the HUD for the mode and, in
 * coin mode, draws random spawn points and places a coin on each; CollectCoin then counts the
 * pickups and asks GameUIController for the win. Two lists carry the state: listCoins holds the
 * coins still to be counted, and indexs keeps used points out of later draws. The spawn points and
 * coinTemplate have to be set before Start runs.
 */
#include "game/round/SpawnCoinController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Label.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/player/SC_FPSController.h"
#include "game/round/GameUIController.h"
#include "game/state/GameData.h"

bool SpawnCoinController::IsCoinMode() const {
    return GameData::GameMode == GameMode::COIN;
}

void SpawnCoinController::Start() {
    player = SC_FPSController::instance;
    ShowCoinCount();
    listCoins.clear();
    auto show = [](engine::Ref<engine::SceneObject>& o, bool on) {
        if (engine::SceneObject* object = o.get()) {
            object->SetActive(on);
        }
    };
    const bool coins = IsCoinMode();
    show(coinInfoPanel, coins);
    show(survivalInfoPanel, !coins);
    if (engine::Label* label = txtCoinCollect.get()) {
        label->sceneObject().SetActive(coins);
    }
    if (coins) {
        SpawnCoinAtStart();
    }
}

void SpawnCoinController::SpawnCoinAtStart() {
    // The points not used yet, drawn from one at a time: every coin gets its own point, and the
    // drawing ends even when the points run out.
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(listSpawnPoints.size()); ++i) {
        // A point whose object is gone is left out, so the positions read below come from live
        // objects.
        if (listSpawnPoints[static_cast<std::size_t>(i)] &&
            std::find(indexs.begin(), indexs.end(), i) == indexs.end()) {
            free.push_back(i);
        }
    }
    if (!coinTemplate) {
        engine::Log::Error("SpawnCoinController: no coin template; no coin placed");
        return;
    }
    if (static_cast<int>(free.size()) < numCoinAtStart) {
        engine::Log::Error("SpawnCoinController: " + std::to_string(free.size()) + " free spawn points for " +
                           std::to_string(numCoinAtStart) + " coins; placing " + std::to_string(free.size()));
    }
    int placed = 0;
    while (placed < numCoinAtStart && !free.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(free.size()));
        // `pick` is a position in `free`, and `a` is the spawn point's own index. With free = {0,
        // 2, 5} and pick = 1, a is 2, and the erase leaves {0, 5}.
        const int a = free[static_cast<std::size_t>(pick)];
        free.erase(free.begin() + pick);
        engine::SceneObject& coin = coinTemplate(listSpawnPoints[static_cast<std::size_t>(a)]->transform().position());
        listCoins.emplace_back(&coin);
        indexs.push_back(a);
        ++placed;
    }
    numCoinSpawned = placed;
    engine::Trace::Event("coins_placed", {{"count", placed}});
}

void SpawnCoinController::CollectCoin(engine::SceneObject& coin) {
    // Coins are matched by identity, not by name, so coins that share a name are still told apart.
    const auto it = std::find_if(listCoins.begin(), listCoins.end(),
                                 [&coin](const engine::Ref<engine::SceneObject>& c) { return c.get() == &coin; });
    if (it == listCoins.end()) {
        engine::Log::Warning("SpawnCoinController: '" + coin.name + "' is not a coin of this level; not counted");
        return;
    }
    ++numCoinCollected;
    ShowCoinCount();
    // Taking the coin off the list is what makes it count once: a second call for it finds nothing
    // and ends at the warning.
    listCoins.erase(it);
    engine::Trace::Event("coin_collected", {{"count", numCoinCollected}});
    // Tested for equality, so the win is asked for once, even if more than MAX_COIN coins were
    // placed and the player goes on collecting.
    if (numCoinCollected == MAX_COIN) {
        ShowWin();
    }
    PlayCoinSound();
}

void SpawnCoinController::ShowCoinCount() {
    if (engine::Label* label = txtCoinCollect.get()) {
        // The total is the number needed to win, not the number placed: with only 7 coins on the
        // level it still starts at "0/10".
        label->text = std::to_string(numCoinCollected) + "/" + std::to_string(MAX_COIN);
    }
}

void SpawnCoinController::ShowWin() {
    if (GameUIController* ui = GameUIController::instance.get()) {
        ui->ShowWin();
    }
}

void SpawnCoinController::PlayCoinSound() {
    if (SimpleSoundManager* sounds = SimpleSoundManager::Instance.get()) {
        sounds->Coin();
    }
}
