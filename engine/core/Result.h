#pragma once

#include <concepts>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace Engine {

/// The failed half of a Result: what went wrong, in words that name the file or the thing and
/// the cause. `return Failure{"..."};` from a function that returns any Result.
struct Failure {
    std::string Message;
};

/// What an operation that can fail gives back: its value, or the text of why there is none.
/// Loading boundaries catch library exceptions and return one of these; nothing throws across a
/// frame. `return value;` succeeds, `return Failure{text};` fails.
///
///     Result<std::shared_ptr<AudioClip>> clip = AudioClip::Load(device, path);
///     if (!clip.Ok()) { spdlog::warn("{}", clip.Error()); }
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : _state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : _state(std::in_place_index<1>, std::move(failure.Message)) {}
    /// From a result of a type that converts, a derived asset's to its base's say.
    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U, T>) Result(Result<U> other)
        : Result(other.Ok() ? Result(T(std::move(other).Value()))
                            : Result(Failure{other.Error()})) {}

    /// True when there is a value.
    bool Ok() const { return _state.index() == 0; }
    /// The value; asking a failed result for it throws std::logic_error (a bug in the caller).
    const T& Value() const& { return std::get<0>(Checked(*this)); }
    T& Value() & { return std::get<0>(Checked(*this)); }
    T&& Value() && { return std::get<0>(std::move(Checked(*this))); }
    /// The value, or `fallback` when it failed.
    T ValueOr(T fallback) const& { return Ok() ? std::get<0>(_state) : std::move(fallback); }
    T ValueOr(T fallback) && { return Ok() ? std::get<0>(std::move(_state)) : std::move(fallback); }
    /// Why it failed; empty when it did not.
    const std::string& Error() const { return Ok() ? NoError() : std::get<1>(_state); }

private:
    static const std::string& NoError() {
        static const std::string none;
        return none;
    }
    template <class Self>
    static auto& Checked(Self& self) {
        if (!self.Ok()) {
            throw std::logic_error("the value of a failed result was asked for: " + self.Error());
        }
        return self._state;
    }

    std::variant<T, std::string> _state;
};

/// An operation that gives nothing back but may fail: default-constructed it succeeded.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : _error(std::move(failure.Message)), _failed(true) {}

    bool Ok() const { return !_failed; }
    const std::string& Error() const { return _error; }

private:
    std::string _error;
    bool _failed = false;
};

}  // namespace Engine
