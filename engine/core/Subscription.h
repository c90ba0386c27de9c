#pragma once

#include <functional>
#include <utility>

namespace Engine {

/// A subscription that ends itself: returned by Event::Connect, it unsubscribes when released
/// or destroyed, so a component that holds one needs no Unsubscribe of its own. Move-only.
/// Outliving the event is harmless; releasing it while the event publishes is allowed (the
/// publication already under way still calls it, as with Unsubscribe).
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    /// `release` ends the subscription; called once at most.
    explicit Subscription(std::function<void()> release) : _release(std::move(release)) {}
    ~Subscription() { Release(); }

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : _release(std::exchange(other._release, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Release();
            _release = std::exchange(other._release, {});
        }
        return *this;
    }

    /// Ends the subscription now; afterwards this token holds none.
    void Release() {
        if (std::function<void()> release = std::exchange(_release, {})) {
            release();
        }
    }
    /// True until released (or moved from).
    bool IsActive() const { return static_cast<bool>(_release); }

private:
    std::function<void()> _release;
};

}  // namespace Engine
