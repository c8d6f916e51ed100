/*
 * Copies the two runner counters into their labels every frame and watches for the moment when
 * only the player is left. AllyManager writes the counters through the shared cells, so neither
 * class needs to know the other.
 */
#include "game/allies/AllyIndicatorUI.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/ui/Label.h"
#include "game/state/IPlayer.h"
#include "game/state/PlayerLookup.h"
#include "game/state/TuningAssets.h"

void AllyIndicatorUI::Start() {
    if (TuningAssets* tuning = TuningAssets::Shared()) {
        aliveSO = aliveSO ? aliveSO : &tuning->allyAliveCell;
        dieSO = dieSO ? dieSO : &tuning->allyDeadCell;
    }
    if (engine::Label* label = lastManStandTxt.get()) {
        label->sceneObject().SetActive(false);
    }
    SetText();
}

void AllyIndicatorUI::Update() {
    SetText();
}

void AllyIndicatorUI::SetText() {
    if (!aliveSO || !dieSO) {
        return;
    }
    if (engine::Label* label = txtAlive.get()) {
        _sb = std::to_string(aliveSO->value);
        label->text = _sb;
    }
    if (engine::Label* label = txtDead.get()) {
        _sb = std::to_string(dieSO->value);
        label->text = _sb;
    }
    const IPlayer* player = PlayerLookup::Get();
    // The count includes the player, so 1 with a living player means that every ally is dead,
    // while 1 with a dead player is a surviving ally. The flag keeps this per-frame test from
    // starting the fade again.
    if (aliveSO->value == 1 && player && !player->IsDie() && !hasShowLastManStand) {
        hasShowLastManStand = true;
        engine::Trace::Event("last_man_standing");
        if (engine::Label* label = lastManStandTxt.get()) {
            label->sceneObject().SetActive(true);
            StartRoutine(IEFadeOutLastManStand());
        }
    }
}

engine::Routine AllyIndicatorUI::IEFadeOutLastManStand() {
    float c = timeFadeOut;
    while (c >= 0.0f) {
        c -= engine::Time::deltaTime();
        if (engine::Label* label = lastManStandTxt.get()) {
            // With a fade of 4 seconds, 1 second in leaves c at 3 and alpha at 0.75. The last pass
            // takes c below 0, and the clamp turns that into full transparency.
            const float alpha = timeFadeOut > 0.0f ? std::clamp(c / timeFadeOut, 0.0f, 1.0f) : 0.0f;
            label->color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
        }
        co_await engine::EndOfFrame{};
    }
}
