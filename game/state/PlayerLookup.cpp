/*
 * Get tests _life before it hands out _player, because the raw pointer alone would not show that
 * the player's component is gone; Register and Unregister therefore change both together.
 */
#include "game/state/PlayerLookup.h"

#include "engine/core/Component.h"

IPlayer* PlayerLookup::Get() {
    return _life ? _player : nullptr;
}

void PlayerLookup::Register(IPlayer& player, const engine::Component& component) {
    _player = &player;
    _life = &component;
}

void PlayerLookup::Unregister(const IPlayer& player) {
    if (_player == &player) {
        _player = nullptr;
        _life.Reset();
    }
}

engine::Callbacks<>& PlayerLookup::OnPlayerDie() {
    static engine::Callbacks<> callbacks;
    return callbacks;
}

engine::Callbacks<>& PlayerLookup::OnPlayerRevive() {
    static engine::Callbacks<> callbacks;
    return callbacks;
}
