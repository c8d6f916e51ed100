/*
 * Goes through all 32 collision layers and leaves each sensor layer paired with just one.
 */
#include "game/state/GameLayers.h"

#include "engine/physics/PhysicsWorld.h"

void GameLayers::Configure(engine::PhysicsWorld& physics) {
    for (int layer = 0; layer < 32; ++layer) {
        physics.SetLayerCollision(BOT_SENSE, layer, layer == RUNNER);
        physics.SetLayerCollision(ALLY_SENSE, layer, layer == BOT_BODY);
    }
}
