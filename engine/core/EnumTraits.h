#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// A name for each member of an enumeration; specialise with a table:
///     template <> struct Engine::EnumTraits<GameScene> {
///         static constexpr EnumEntry<GameScene> entries[] = {{GameScene::MainMenu, "MainMenu"},
///         ...};
///     };
template <class E>
struct EnumEntry {
    E value;
    const char* name;
};
template <class E>
struct EnumTraits;

template <class E>
std::string EnumName(E value) {
    for (const auto& entry : EnumTraits<E>::entries) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return std::to_string(static_cast<long long>(value));
}

template <class E>
bool EnumFromName(std::string_view name, E& value) {
    for (const auto& entry : EnumTraits<E>::entries) {
        if (name == entry.name) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

}  // namespace Engine
