/*
 * Connects the buttons to their actions once, in Start; a button left unset is skipped. Spawning
 * is left to BotManager, and without one the two add buttons do nothing.
 */
#include "game/bots/CheatPanel.h"

#include "game/bots/BotManager.h"

void CheatPanel::Start() {
    // The handlers capture a Ref instead of a raw pointer, so a click that comes after the object
    // is gone finds null.
    engine::Ref<engine::SceneObject> self = sceneObject();
    if (auto* close = closeBtn.get()) {
        close->onClick.Subscribe([self] {
            if (engine::SceneObject* o = self.get()) {
                o->SetActive(false);
            }
        });
    }
    engine::Ref<CheatPanel> panel = *this;
    if (auto* add1 = add1BotBtn.get()) {
        add1->onClick.Subscribe([panel] {
            if (CheatPanel* p = panel.get()) {
                p->Add1Bot();
            }
        });
    }
    if (auto* add5 = add5BotBtn.get()) {
        add5->onClick.Subscribe([panel] {
            if (CheatPanel* p = panel.get()) {
                p->Add5Bot();
            }
        });
    }
}

void CheatPanel::Add1Bot() {
    if (BotManager* manager = BotManager::instance.get()) {
        // At the limit this attempt is refused, which also ends the timed spawning.
        manager->SpawnBot(false, false);
    }
}

void CheatPanel::Add5Bot() {
    if (BotManager* manager = BotManager::instance.get()) {
        manager->Spawn5Bot();
    }
}
