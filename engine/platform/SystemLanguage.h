#pragma once

#include <string>
#include <string_view>

namespace engine {

// The device's system language, by its English name ("English", "German", ...).
class SystemLanguage {
public:
    // From the locale environment (LC_ALL, LC_MESSAGES, LANG); "Unknown" when none names a language.
    static std::string Name();
    // The name of a locale text such as "de_DE.UTF-8" or "pt"; "Unknown" for "C", "POSIX" and the rest.
    static std::string NameOfLocale(std::string_view locale);
};

} // namespace engine
