/*
 * Builds the one table that ties each tunable value's key to its member, its kind and the values
 * it accepts, and hands that table out whole or one entry at a time. Loading, merging and
 * exporting go through these entries, so a limit set here decides whether a remote value is taken.
 */
#include "game/services/RemoteConfigData.h"

namespace {

using Field = RemoteConfigData::Field;

// Remote values are untrusted: durations must be positive, fractions of health in (0, 1],
// intervals between advertisements at least a second, and the boost must not slow the player.
constexpr double HOUR = 3600.0;
constexpr double DAY = 86400.0;
// Only the lower bound is open: 0 is refused, while 3600 is still taken.
constexpr FieldLimits DURATION{.min = 0.0, .max = HOUR, .minOpen = true};
constexpr FieldLimits FRACTION{.min = 0.0, .max = 1.0, .minOpen = true};
constexpr FieldLimits INTERVAL{.min = 1.0, .max = DAY};
constexpr FieldLimits SENSITIVITY{.min = 0.0, .max = 1000.0, .minOpen = true};
constexpr FieldLimits MODIFIER{.min = 1.0, .max = 10.0};
constexpr FieldLimits MAP_ID{.min = -1.0, .max = 2.0}; // -1: a random map
constexpr FieldLimits URL{.maxLength = 2048, .webAddress = true};

using R = RemoteConfigData;

// The length is fixed by FIELD_COUNT, so both change together: a missing entry would leave a blank
// one with null reader and writer pointers, and an extra one does not compile.
const std::array<Field, RemoteConfigData::FIELD_COUNT> FIELDS = {
    FloatField<&R::drag_sensity>("drag_sensity", SENSITIVITY),
    FloatField<&R::rotate_drag_sensity>("rotate_drag_sensity", SENSITIVITY),
    TextField<&R::term_of_service>("term_of_service", URL),
    TextField<&R::privacy_policy>("privacy_policy", URL),
    FloatField<&R::intervalToShowInterAdsInGame>("intervalToShowInterAdsInGame", INTERVAL),
    FloatField<&R::timeDoubleSpeed>("timeDoubleSpeed", DURATION),
    FloatField<&R::doubleSpeedModifier>("doubleSpeedModifier", MODIFIER),
    FloatField<&R::percentRecoverHealth>("percentRecoverHealth", FRACTION),
    FloatField<&R::percentReviveHP>("percentReviveHP", FRACTION),
    FloatField<&R::timeImmortalWhenRevive>("timeImmortalWhenRevive", DURATION),
    FloatField<&R::minTimeBetweenShowInterAds>("minTimeBetweenShowInterAds", INTERVAL),
    Int32Field<&R::defaultMapId>("defaultMapId", MAP_ID),
};

} // namespace

const std::array<Field, RemoteConfigData::FIELD_COUNT>& RemoteConfigData::Fields() {
    return FIELDS;
}

// The pointer leads into the static table, so callers may keep it but do not own it.
const Field* RemoteConfigData::FindField(std::string_view name) {
    for (const Field& f : FIELDS) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}
