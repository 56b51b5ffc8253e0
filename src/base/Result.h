#pragma once
// Outcomes as values: Result<T, E> holds either a T or an E. Decoded<T> = Result<T, DecodeError> is what
// every decoder in the program returns. Kept apart from base/Json.h so that code which only passes
// outcomes along does not compile the JSON library.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace vorn {

// Why a value could not be decoded: which key and what was wrong, in words fit for a log line.
struct DecodeError {
    std::string message;

    // The same failure seen from an enclosing value: within("rings[2]") turns
    // `missing key "id"` into `rings[2]: missing key "id"`.
    DecodeError within(std::string_view context) const;

    friend bool operator==(const DecodeError&, const DecodeError&) = default;
};

// Either a value or an error. Accessing the value of a failed result (or the error of a successful
// one) is a programming error and throws std::bad_variant_access; check ok() first.
template <class T, class E>
class Result {
    static_assert(!std::is_same_v<std::remove_cvref_t<T>, std::remove_cvref_t<E>>,
                  "a Result needs distinct value and error types");

public:
    template <class U = T>
        requires(std::is_constructible_v<T, U &&> && !std::is_same_v<std::remove_cvref_t<U>, Result> &&
                 !std::is_same_v<std::remove_cvref_t<U>, E>)
    Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value))
    {
    }
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }
    T valueOr(T fallback) && { return ok() ? std::move(*this).value() : std::move(fallback); }

    const E& error() const { return std::get<1>(state_); }

    friend bool operator==(const Result&, const Result&) = default;

private:
    std::variant<T, E> state_;
};

template <class T>
using Decoded = Result<T, DecodeError>;

} // namespace vorn
