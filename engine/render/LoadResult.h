#pragma once

#include <memory>
#include <string>

namespace Engine {

/// A loaded resource or the message saying why it could not be loaded (file and cause).
template <typename T>
struct LoadResult {
    std::shared_ptr<T> Value;
    std::string Error;

    explicit operator bool() const { return Value != nullptr; }
};

}  // namespace Engine
