/*
 * Converts ad formats and error codes to their text names and back. One constexpr table per enum
 * serves both directions, so a name that was written out parses back to the same value. The public
 * functions only choose the table; NameOf and Parse scan it from the front.
 */
#include "engine/services/AdNetwork.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<AdFormat, std::string_view>, AD_FORMAT_COUNT> FORMAT_NAMES = {{
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::Banner, "banner"},
    {AdFormat::MediumRectangle, "mediumRectangle"},
    {AdFormat::AppOpen, "appOpen"},
}};

// The size is written by hand: a new enumerator needs both a row here and a larger count.
constexpr std::array<std::pair<AdErrorCode, std::string_view>, 9> CODE_NAMES = {{
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::NetworkError, "NetworkError"},
    {AdErrorCode::Timeout, "Timeout"},
    {AdErrorCode::InvalidRequest, "InvalidRequest"},
    {AdErrorCode::NotInitialized, "NotInitialized"},
    {AdErrorCode::InternalError, "InternalError"},
    {AdErrorCode::NotReady, "NotReady"},
    {AdErrorCode::AlreadyShowing, "AlreadyShowing"},
    {AdErrorCode::DisplayFailed, "DisplayFailed"},
}};

// A value without a row gives "unknown", which is in neither table, so Parse does not turn it back
// into a value.
template <typename E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [v, name] : names) {
        if (v == value) {
            return name;
        }
    }
    return "unknown";
}

// The comparison is exact: "Banner" gives nullopt, "banner" gives AdFormat::Banner.
template <typename E, std::size_t N>
std::optional<E> Parse(const std::array<std::pair<E, std::string_view>, N>& names, std::string_view text) {
    for (const auto& [v, name] : names) {
        if (name == text) {
            return v;
        }
    }
    return std::nullopt;
}
} // namespace

std::string_view AdFormatName(AdFormat format) {
    return NameOf(FORMAT_NAMES, format);
}

std::optional<AdFormat> ParseAdFormat(std::string_view name) {
    return Parse(FORMAT_NAMES, name);
}

bool IsFullScreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

std::string_view AdErrorCodeName(AdErrorCode code) {
    return NameOf(CODE_NAMES, code);
}

std::optional<AdErrorCode> ParseAdErrorCode(std::string_view name) {
    return Parse(CODE_NAMES, name);
}

} // namespace engine
