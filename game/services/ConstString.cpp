/*
 * Expands both lists of the header into one table, built once and valid for the whole run.
 */
#include "game/services/ConstString.h"

namespace DefaultNamespace {

const std::array<std::pair<std::string_view, std::string_view>, ConstString::COUNT>& ConstString::All() {
#define CONST_STRING_ENTRY(name) std::pair<std::string_view, std::string_view>{#name, ConstString::name},
// Drops the listed value and reads the constant itself, so a pair always matches its declaration.
#define CONST_STRING_ENTRY_AS(name, value) CONST_STRING_ENTRY(name)
    static const std::array<std::pair<std::string_view, std::string_view>, COUNT> all = {{CONST_STRING_FIELDS(
        CONST_STRING_ENTRY, CONST_STRING_ENTRY_AS) CONST_STRING_CONSTANTS(CONST_STRING_ENTRY, CONST_STRING_ENTRY_AS)}};
#undef CONST_STRING_ENTRY
#undef CONST_STRING_ENTRY_AS
    return all;
}

} // namespace DefaultNamespace
