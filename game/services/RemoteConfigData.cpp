#include "game/services/RemoteConfigData.h"

#include <cmath>
#include <limits>

namespace {

using json = nlohmann::json;
using Field = RemoteConfigData::Field;
using FieldType = RemoteConfigData::FieldType;

bool ReadFloat(const json& value, float& out) {
    if (!value.is_number()) {
        return false;
    }
    out = value.get<float>();
    return true;
}

bool ReadText(const json& value, std::string& out) {
    if (!value.is_string()) {
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// Services send 3.0 for 3 now and then, so a whole float is taken too.
bool ReadInt32(const json& value, std::int32_t& out) {
    double d = 0.0;
    if (value.is_number_unsigned()) {
        d = static_cast<double>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        d = static_cast<double>(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
        d = value.get<double>();
    } else {
        return false;
    }
    if (std::trunc(d) != d || d < std::numeric_limits<std::int32_t>::min() ||
        d > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(d);
    return true;
}

#define FLOAT_FIELD(f)                                                                                                 \
    Field {                                                                                                            \
#f, FieldType::Float,                                                                                          \
            [](const RemoteConfigData& r) { return json(r.f); }, [](RemoteConfigData & r,                              \
                                                                    const json& v) { return ReadFloat(v, r.f); }       \
    }
#define TEXT_FIELD(f)                                                                                                  \
    Field {                                                                                                            \
#f, FieldType::Text,                                                                                           \
            [](const RemoteConfigData& r) { return json(r.f); }, [](RemoteConfigData & r,                              \
                                                                    const json& v) { return ReadText(v, r.f); }        \
    }
#define INT32_FIELD(f)                                                                                                 \
    Field {                                                                                                            \
#f, FieldType::Int32,                                                                                          \
            [](const RemoteConfigData& r) { return json(r.f); }, [](RemoteConfigData & r,                              \
                                                                    const json& v) { return ReadInt32(v, r.f); }       \
    }

const std::array<Field, RemoteConfigData::FIELD_COUNT> FIELDS = {
    FLOAT_FIELD(drag_sensity),           FLOAT_FIELD(rotate_drag_sensity),          TEXT_FIELD(term_of_service),
    TEXT_FIELD(privacy_policy),          FLOAT_FIELD(intervalToShowInterAdsInGame), FLOAT_FIELD(timeDoubleSpeed),
    FLOAT_FIELD(doubleSpeedModifier),    FLOAT_FIELD(percentRecoverHealth),         FLOAT_FIELD(percentReviveHP),
    FLOAT_FIELD(timeImmortalWhenRevive), FLOAT_FIELD(minTimeBetweenShowInterAds),   INT32_FIELD(defaultMapId),
};

#undef FLOAT_FIELD
#undef TEXT_FIELD
#undef INT32_FIELD

} // namespace

const std::array<Field, RemoteConfigData::FIELD_COUNT>& RemoteConfigData::Fields() {
    return FIELDS;
}

const Field* RemoteConfigData::FindField(std::string_view name) {
    for (const Field& f : FIELDS) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}
