#pragma once

namespace engine {
class PhysicsWorld;
}

// Collider layers. The nextbots' sensors and hit boxes only care about runners, so they never pair
// with the level's walls: with a dozen nextbots that pairing was most of a frame's cost.
struct GameLayers {
    static constexpr int DEFAULT = 0;
    // The player's body and the allies'.
    static constexpr int RUNNER = 8;
    // A nextbot's detection sphere and hit box.
    static constexpr int BOT_SENSE = 9;
    // A nextbot's solid body, the one thing an ally's sensor looks for.
    static constexpr int BOT_BODY = 10;
    // An ally's nextbot sensor.
    static constexpr int ALLY_SENSE = 11;

    // Lets BOT_SENSE pair with RUNNER only, and ALLY_SENSE with BOT_BODY only.
    static void Configure(engine::PhysicsWorld& physics);
};
