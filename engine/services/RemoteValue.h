#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/ServiceResult.h"

namespace engine {

// A loosely typed remote-configuration value: text, double, 64-bit integer or boolean.
using RemoteValue = std::variant<std::string, double, std::int64_t, bool>;

// Keys and values in the caller's order (the order they are handed to the service in).
using RemoteValueList = std::vector<std::pair<std::string, RemoteValue>>;

// How a value reads as each kind. Every reading of a value of its own kind succeeds; across kinds:
// - text: a double in its shortest exact form ("1.5", "30"), an integer in decimal, "true"/"false";
// - double: any integer; a text that is a finite decimal number as a whole ("0.7", "-2", "1e3"; no
//   blanks, no "nan"/"inf"); a boolean is refused;
// - 64-bit integer: a whole double in range (3.0 gives 3; 3.5 is refused); a text of an optional
//   sign and decimal digits in range; a boolean is refused;
// - boolean: the integers 0 and 1; the texts "true", "false", "1", "0", "yes", "no", "on", "off" in
//   any letter case; a double is refused.
// A refusal's message names the value and the kind ("'abc' is not a number").
ServiceResult<std::string> RemoteValueAsText(const RemoteValue& value);
ServiceResult<double> RemoteValueAsDouble(const RemoteValue& value);
ServiceResult<std::int64_t> RemoteValueAsInt64(const RemoteValue& value);
ServiceResult<bool> RemoteValueAsBool(const RemoteValue& value);

} // namespace engine
