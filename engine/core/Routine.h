#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

class Scheduler;

/// Names a started routine; stays valid (and reads as finished) after the routine ends.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

/// A timed routine: a coroutine that a component starts and the engine resumes between frames.
///
///     Engine::Routine Bootstrap::StartUp() {
///         Engine::WaitForSeconds interval{0.3f};   // may be made once and awaited every loop
///         while (true) { co_await interval; ... }
///     }
class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

    /// `co_await Inner()` runs `Inner` as a routine of the same component and waits for it.
    struct NestedAwaiter {
        Handle inner;
        RoutineHandle started;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle outer);
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release(), {}}; }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

/// Waits the given seconds of scaled game time; stands still while the time scale is 0.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine phase.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

/// Resumes after this frame has been rendered.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first routine phase in which `condition` returns true (checked once a frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first routine phase in which `condition` returns false.
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

/// Waits until another routine has finished (or was stopped).
struct WaitForRoutine {
    RoutineHandle routine;
    bool await_ready() const;
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

}  // namespace Engine
