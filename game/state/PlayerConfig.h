#pragma once

#include <string>

// One playable character. The tuning file must give every field; the zeros only keep a fresh
// record from holding garbage.
struct PlayerConfig {
    std::string id; // roster name, e.g. "axeman"
    int maxHP = 0;
    float idleDecreaseSpeed = 0.0f;
    float recoveryHPSpeed = 0.0f;
    float timeToGetMaxWalkingSpeed = 0.0f;
    float timeToGetMaxRunningSpeed = 0.0f;
    float moveSpeed = 0.0f;
    float runningSpeed = 0.0f;
    float recoveryStaminaSpeed = 0.0f;
    int staminaLevel = 0;
    int speedLevel = 0;
    int healthLevel = 0;
    std::string sprite; // picture asset path
};
