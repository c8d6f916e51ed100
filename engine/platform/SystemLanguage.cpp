/*
 * Turns a locale text, given by the caller or found in the environment, into an English language
 * name by matching its leading code against a fixed table.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 30> LANGUAGES = {{
    {"ar", "Arabic"},   {"bg", "Bulgarian"},  {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},    {"en", "English"},    {"es", "Spanish"},   {"fi", "Finnish"},    {"fr", "French"},
    {"he", "Hebrew"},   {"hi", "Hindi"},      {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"},
    {"ja", "Japanese"}, {"ko", "Korean"},     {"nl", "Dutch"},     {"no", "Norwegian"},  {"nb", "Norwegian"},
    {"pl", "Polish"},   {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sv", "Swedish"},
    {"th", "Thai"},     {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"zh", "Chinese"},
}};

} // namespace

std::string SystemLanguage::NameOfLocale(std::string_view locale) {
    // Cuts at the first separator, so "de_DE.UTF-8" gives "de". Without one the position is npos
    // and substr keeps the whole text, as for "pt".
    const std::size_t end = locale.find_first_of("_.@-");
    const std::string_view code = locale.substr(0, end);
    for (const auto& [c, name] : LANGUAGES) {
        if (c == code) {
            return std::string(name);
        }
    }
    return "Unknown";
}

std::string SystemLanguage::Name() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty variable counts as unset. The first non-empty one decides alone: LC_ALL=C gives
        // "Unknown" even when LANG names a language.
        if (const char* value = std::getenv(variable); value && *value) {
            return NameOfLocale(value);
        }
    }
    return "Unknown";
}

} // namespace engine
