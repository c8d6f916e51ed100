#pragma once

// The allies' tuning: the runners themselves, how many the manager spawns and where, and how
// their markers fade with distance. The tuning file must give every field.
struct AllyConfig {
    // The manager.
    int numAlly = 0;
    float spawmRadius = 0.0f;
    float posY = 0.0f;
    // Each ally.
    float paetronRadius = 0.0f;
    float searchRadius = 0.0f;
    float safeDistance = 0.0f;
    float distanceTolerance = 0.0f;
    // The markers: alpha and scale far away and close by, and the fade's start and span.
    float markerMinOpacity = 0.0f;
    float markerMaxOpacity = 0.0f;
    float markerMinSize = 0.0f;
    float markerMaxSize = 0.0f;
    float markerMinDistance = 0.0f;
    float markerMaxDistance = 0.0f;
};
