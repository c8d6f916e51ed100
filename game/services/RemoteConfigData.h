#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/RecordField.h"

// The values the remote configuration service can change, with the defaults the game ships with.
// The field table lets the service loader read and write them by name without knowing the fields;
// each field's limits say which remote values it takes (see Fields() in the source).
struct RemoteConfigData {
    float drag_sensity = 1.25f;
    float rotate_drag_sensity = 30.0f;
    std::string term_of_service; // URL; the deployment settings give the shipped one
    std::string privacy_policy;  // URL
    float intervalToShowInterAdsInGame = 40.0f;
    float timeDoubleSpeed = 10.0f;
    float doubleSpeedModifier = 1.5f;
    float percentRecoverHealth = 0.7f;
    float percentReviveHP = 0.5f;
    float timeImmortalWhenRevive = 5.0f;
    float minTimeBetweenShowInterAds = 30.0f;
    std::int32_t defaultMapId = 0;

    using FieldType = RecordFieldType;
    using Field = RecordField<RemoteConfigData>;

    static constexpr std::size_t FIELD_COUNT = 12;

    // Every field, in declaration order.
    static const std::array<Field, FIELD_COUNT>& Fields();
    // Nullptr for an unknown name (names are case-sensitive).
    static const Field* FindField(std::string_view name);
};
