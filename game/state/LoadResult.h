#pragma once

#include <string>
#include <utility>
#include <variant>

// A loaded value, or the message saying why it could not be loaded.
template <typename T> class LoadResult {
public:
    static LoadResult Ok(T value) { return LoadResult(std::in_place_index<0>, std::move(value)); }
    static LoadResult Fail(std::string error) { return LoadResult(std::in_place_index<1>, std::move(error)); }

    bool ok() const { return _state.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Misuse (value of a failure, error of a success) throws std::bad_variant_access.
    T& value() { return std::get<0>(_state); }
    const T& value() const { return std::get<0>(_state); }
    const std::string& error() const { return std::get<1>(_state); }

private:
    template <std::size_t I, typename V>
    LoadResult(std::in_place_index_t<I> index, V&& payload) : _state(index, std::forward<V>(payload)) {}

    std::variant<T, std::string> _state;
};
