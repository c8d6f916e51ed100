#pragma once

#include <cstdint>
#include <string_view>

// Where the service family's start-up check stands.
enum class KorvaneStatus : std::int32_t { Init = 0, Ready = 1, Failed = 2 };

// "Init", "Ready" or "Failed".
constexpr std::string_view EnumName(KorvaneStatus status) {
    switch (status) {
    case KorvaneStatus::Init:
        return "Init";
    case KorvaneStatus::Ready:
        return "Ready";
    case KorvaneStatus::Failed:
        return "Failed";
    }
    return "";
}
