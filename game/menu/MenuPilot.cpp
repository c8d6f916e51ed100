/*
 * Drives the menu by sending scripted taps at the centres of its buttons, at most one per Update
 * and no sooner than readSeconds after the last. Parse fills a Plan from text; Update then
 * compares the top panel with that plan and picks the next tap through FirstChain or SecondChain.
 * Progress is read back from the screens, helped by _step, the number of taps sent since the
 * panel's name last changed. The static _played flag ends the walk for all pilots until
 * ResetPlayed is called.
 */
#include "game/menu/MenuPilot.h"

#include <charconv>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/UIRect.h"
#include "game/menu/DifficultItemUI.h"
#include "game/menu/GameModeButton.h"
#include "game/menu/SelectBotBtn.h"
#include "game/menu/SelectBotGrid.h"
#include "game/menu/SelectCharacterScreen.h"
#include "game/menu/SelectDifficultPanel.h"
#include "game/menu/SelectMapPanel.h"
#include "game/menu/SelectMapsNew.h"
#include "game/menu/SelectModePanel.h"
#include "game/menu/UIFlowManager.h"

namespace {

// Accepts the text only if the whole of it is a number in range, so "2x" and an empty value fail.
// out keeps its old value on failure.
bool ParseInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

template <typename T> T* On(const engine::Ref<engine::SceneObject>& panel) {
    engine::SceneObject* o = panel.get();
    return o ? o->GetComponent<T>() : nullptr;
}

} // namespace

MenuPilot::MenuPilot() : _input(std::make_unique<engine::ScriptedInput>(FIRST_FINGER)) {}
MenuPilot::~MenuPilot() = default;

// Works on a local Plan and copies it out at the end, so a failed call leaves the caller's plan as
// it was. Keys left out keep the Plan defaults, and a repeated key takes its last value.
bool MenuPilot::Parse(std::string_view spec, Plan& plan, std::string& error) {
    Plan parsed;
    while (!spec.empty()) {
        const std::size_t comma = spec.find(',');
        const std::string_view item = spec.substr(0, comma);
        spec = comma == std::string_view::npos ? std::string_view() : spec.substr(comma + 1);
        const std::size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        // An item without '=' gets an empty value, which the checks below reject; only the bare
        // word second-chain is valid that way.
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        bool ok = true;
        if (item == "second-chain") {
            parsed.secondChain = true;
        } else if (key == "mode") {
            ok = value == "coin" || value == "survival";
            parsed.mode = value == "coin" ? GameMode::COIN : GameMode::SURVIVAL;
        } else if (key == "char") {
            ok = ParseInt(value, 0, 6, parsed.charId);
        } else if (key == "map") {
            ok = ParseInt(value, 0, 2, parsed.mapId);
        } else if (key == "bot") {
            ok = ParseInt(value, -1, 7, parsed.botId);
        } else if (key == "difficulty") {
            ok = value == "easy" || value == "normal" || value == "hard";
            parsed.difficult = value == "easy"   ? GameDifficult::EASY
                               : value == "hard" ? GameDifficult::HARD
                                                 : GameDifficult::NORMAL;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "--menu: '" + std::string(item) +
                    "' is not one of mode=survival|coin, char=0..6, map=0..2, bot=-1..7, second-chain, "
                    "difficulty=easy|normal|hard";
            return false;
        }
    }
    // Checked after the loop because the two items may come in either order.
    if (parsed.secondChain && parsed.botId == -1) {
        error = "--menu: the nextbot list of the second chain has no random monster";
        return false;
    }
    plan = parsed;
    return true;
}

bool MenuPilot::Ready() const {
    // _lastTap starts at -1, so the first tap needs no wait. Real time keeps the pace independent
    // of the game's time scale.
    return _lastTap < 0.0 || engine::Time::realtime() - _lastTap >= readSeconds;
}

// A refused tap changes neither _lastTap nor _step, so the same step is tried again on the next
// Update.
bool MenuPilot::Tap(engine::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->interactable) {
        return false;
    }
    const auto* rect = button->sceneObject().GetComponent<engine::UIRect>();
    if (!rect) {
        return false;
    }
    _input->Tap(rect->ScreenRect().center());
    _lastTap = engine::Time::realtime();
    ++_step;
    return true;
}

void MenuPilot::Update() {
    const UIFlowManager* flow = UIFlowManager::instance.get();
    if (!flow || _played || !Ready()) {
        return;
    }
    const engine::SceneObject* top = flow->TopPanel();
    const std::string panel = top ? top->name : std::string();
    // Steps count per panel, so they restart when another one comes to the top. _botTapped is not
    // reset here and holds for the pilot's lifetime.
    if (panel != _panel) {
        _panel = panel;
        _step = 0;
    }
    if (plan.secondChain) {
        SecondChain(panel);
    } else {
        FirstChain(panel);
    }
}

namespace {

engine::Button* ButtonOf(const engine::Component* c) {
    return c ? c->sceneObject().GetComponent<engine::Button>() : nullptr;
}

// Looks at direct children only and goes by object name, so the names given in MenuTemplate are
// part of the contract.
engine::Button* ChildButton(const engine::SceneObject& panel, const std::string& name) {
    for (const engine::Transform* child : panel.transform().children()) {
        if (child->sceneObject().name == name) {
            return child->sceneObject().GetComponent<engine::Button>();
        }
    }
    return nullptr;
}

} // namespace

bool MenuPilot::OnItem(const engine::SceneObject& panel, const engine::SnapScrollList* list, int wanted) {
    // While the list is still moving its index is not acted on, which avoids an extra arrow tap.
    if (!list || !list->atRest()) {
        return false;
    }
    const int at = list->selectedIndex();
    // A wanted index outside the list counts as reached, so the walk goes on with the current item
    // instead of waiting forever.
    if (at == wanted || wanted < 0 || wanted >= list->itemCount()) {
        return true;
    }
    Tap(ChildButton(panel, wanted > at ? "Right Button" : "Left Button"));
    return false;
}

void MenuPilot::FirstChain(const std::string& panel) {
    const UIFlowManager& flow = *UIFlowManager::instance.get();
    if (panel.empty()) {
        return;
    }
    if (flow.TopPanel() == flow.selectGameModePanel.get()) {
        const SelectModePanel* modes = On<SelectModePanel>(flow.selectGameModePanel);
        if (!modes) {
            return;
        }
        // The first tap chooses the mode; once it has gone out, the following ones press Next
        // until the panel changes.
        if (_step == 0) {
            Tap(ButtonOf(plan.mode == GameMode::COIN ? modes->coinModeBtn.get() : modes->endlessModeBtn.get()));
        } else {
            Tap(modes->nextBtn.get());
        }
    } else if (flow.TopPanel() == flow.selectCharPanel.get()) {
        const SelectCharacterScreen* screen = On<SelectCharacterScreen>(flow.selectCharPanel);
        if (!screen) {
            return;
        }
        if (OnItem(*flow.selectCharPanel, screen->snapList.get(), plan.charId)) {
            Tap(screen->nextBtn.get());
        }
    } else if (flow.TopPanel() == flow.stageSetupPanel.get()) {
        const SelectMapsNew* maps = On<SelectMapsNew>(flow.stageSetupPanel);
        const SelectBotGrid* grid = On<SelectBotGrid>(flow.stageSetupPanel);
        if (!maps || !grid) {
            return;
        }
        const int count = static_cast<int>(maps->mapSprites.size());
        if (maps->selectedMap != plan.mapId && count > 0) {
            // Counts the steps to the right around the ring, adding count because the remainder
            // can be negative. With three maps, from 0 to 2 gives 2, and 4 > 3 picks the left
            // arrow; from 2 to 0 gives (-2 + 3) % 3 = 1, and the right arrow is used.
            const int ahead = ((plan.mapId - maps->selectedMap) % count + count) % count;
            Tap(ahead * 2 <= count ? maps->rightBtn.get() : maps->leftBtn.get());
        } else if (!_botTapped) {
            const int index = plan.botId == -1 ? grid->RandomIndex() : plan.botId;
            if (index >= 0 && index < static_cast<int>(grid->listBtns.size())) {
                // Set only if the tap went out, so Play is not pressed before a monster has been
                // tapped.
                _botTapped = Tap(ButtonOf(grid->listBtns[static_cast<std::size_t>(index)].get()));
            }
        } else if (Tap(maps->startBtn.get())) {
            _played = true;
        }
    }
}

// Shares the mode step with FirstChain but leaves the mode panel through the map list button
// instead of Next. One branch serves both list panels, with isSelectMap telling which index of the
// plan applies.
void MenuPilot::SecondChain(const std::string& panel) {
    const UIFlowManager& flow = *UIFlowManager::instance.get();
    if (panel.empty()) {
        return;
    }
    engine::SceneObject* top = flow.TopPanel();
    if (top == flow.selectGameModePanel.get()) {
        const SelectModePanel* modes = On<SelectModePanel>(flow.selectGameModePanel);
        if (!modes) {
            return;
        }
        if (_step == 0) {
            Tap(ButtonOf(plan.mode == GameMode::COIN ? modes->coinModeBtn.get() : modes->endlessModeBtn.get()));
        } else {
            Tap(ChildButton(*top, "Map List Button"));
        }
    } else if (top == flow.selectMapBotPanel.get() || top == flow.selectBotPanel.get()) {
        const SelectMapPanel* list = top->GetComponent<SelectMapPanel>();
        if (!list) {
            return;
        }
        if (OnItem(*top, list->snapList.get(), list->isSelectMap ? plan.mapId : plan.botId)) {
            Tap(list->nextBtn.get());
        }
    } else if (top == flow.selectDifficultPanel.get()) {
        const SelectDifficultPanel* difficulty = top->GetComponent<SelectDifficultPanel>();
        if (!difficulty) {
            return;
        }
        // The enum value is used as the button's index, so the difficulty panel must list its
        // buttons in enum order. An index beyond the list goes straight to Play.
        const auto index = static_cast<std::size_t>(plan.difficult);
        if (_step == 0 && index < difficulty->listDifficultBtn.size()) {
            Tap(ButtonOf(difficulty->listDifficultBtn[index].get()));
        } else if (Tap(difficulty->playBtn.get())) {
            _played = true;
        }
    }
}
