#pragma once

#include <string>

// One nextbot. Asset paths may be empty while the art is missing.
struct BotConfig {
    std::string id; // roster name, e.g. "meo"
    std::string botName;
    float damage = 25.0f;
    float searchRadius = 5.0f;
    float paetronRadius = 30.0f;
    float lostTargetDistance = 15.0f;
    float chasingSpeed = 10.0f;
    float normalSpeed = 5.0f;
    std::string sprite;
    std::string menuIcon;
    std::string mask;
    std::string sfx;
};
