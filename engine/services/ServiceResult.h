#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// A value a service answered with, or the message saying why it could not answer. Services report
// failures this way instead of throwing, so a caller decides what a failed read means.
template <typename T> class ServiceResult {
public:
    static ServiceResult Ok(T value) {
        ServiceResult r;
        r._value = std::move(value);
        return r;
    }
    static ServiceResult Fail(std::string error) {
        ServiceResult r;
        r._error = std::move(error);
        return r;
    }

    bool ok() const { return _value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only on success (asserted by std::optional's checks in debug builds).
    const T& value() const { return *_value; }
    // Empty on success.
    const std::string& error() const { return _error; }

private:
    ServiceResult() = default;
    std::optional<T> _value;
    std::string _error;
};

} // namespace engine
