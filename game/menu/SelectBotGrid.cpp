/*
 * Builds the grid and turns a tapped index into the stored monster id. Buttons are added in roster
 * order with the random one last, so a monster's button index is also its id. SelectBot clears the
 * old highlight before setting the new one.
 */
#include "game/menu/SelectBotGrid.h"

#include <string>

#include "engine/core/Log.h"
#include "game/menu/SelectBotBtn.h"
#include "game/state/BotConfig.h"
#include "game/state/GameData.h"
#include "game/state/ListBotSO.h"

void SelectBotGrid::Start() {
    InitData();
}

void SelectBotGrid::InitData() {
    listBtns.clear();
    engine::SceneObject* parent = gridParentTransform.get();
    if (!parent || !selectBotBtnTemplate) {
        return;
    }
    const std::size_t bots = allBot ? allBot->listBots.size() : 0;
    for (std::size_t i = 0; i < bots; ++i) {
        SelectBotBtn& b = selectBotBtnTemplate(*parent);
        listBtns.emplace_back(&b);
        // A null roster entry still gets a button, with an empty icon, so the later indexes keep
        // matching their ids.
        const BotConfig* bot = allBot->listBots[i];
        b.SetData(bot ? bot->menuIcon : std::string(), static_cast<int>(i), *this);
    }
    SelectBotBtn& random = selectBotBtnTemplate(*parent);
    listBtns.emplace_back(&random);
    // RandomIndex is derived from the list size, so the random button must already be in the list
    // here.
    random.SetData(randomSprite, RandomIndex(), *this);
    // The highlight shows who will play: the stored monster, the random button for -1, none for
    // an id the roster does not hold.
    const int stored = GameData::botId;
    // With 5 monsters RandomIndex is 5: a stored 2 highlights button 2, -1 highlights button 5,
    // and a stored 5 highlights nothing.
    const int shown = stored == -1 ? RandomIndex() : (stored >= 0 && stored < RandomIndex() ? stored : -1);
    if (shown >= 0 && shown < static_cast<int>(listBtns.size())) {
        listBtns[static_cast<std::size_t>(shown)]->Select();
    }
}

void SelectBotGrid::DeselectAll() {
    for (auto& ref : listBtns) {
        if (SelectBotBtn* b = ref.get()) {
            b->UnSelect();
        }
    }
}

void SelectBotGrid::SelectBot(int index) {
    DeselectAll();
    if (index >= 0 && index < static_cast<int>(listBtns.size())) {
        if (SelectBotBtn* b = listBtns[static_cast<std::size_t>(index)].get()) {
            b->Select();
        }
    }
    GameData::botId = index == RandomIndex() ? -1 : index;
    engine::Log::Info("Bot id : " + std::to_string(GameData::botId));
}
