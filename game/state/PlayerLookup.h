#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"

namespace engine {
class Component;
}

class IPlayer;

// The level's player for the code that must not know its controller (the nextbots and their
// registry), and the player's death and revival as events for them. The player registers itself
// when it becomes the scene's player and leaves when it is destroyed.
class PlayerLookup {
public:
    // The registered player while its component lives; null when there is none.
    static IPlayer* Get();
    // `component` is the player's own component: the lookup reads empty once it is gone.
    static void Register(IPlayer& player, const engine::Component& component);
    // Only the registered player leaves; another one is ignored.
    static void Unregister(const IPlayer& player);

    // Run when the registered player dies and when it is revived. Subscribers unsubscribe when
    // they go; the list outlives scenes.
    static engine::Callbacks<>& OnPlayerDie();
    static engine::Callbacks<>& OnPlayerRevive();

private:
    static inline IPlayer* _player = nullptr;
    static inline engine::Ref<const engine::Component> _life;
};
