/*
 * Runs coroutines and delayed method calls for components, all driven by the frame loop. An
 * awaitable's await_suspend records a wait in the routine's slot and, except when waiting for
 * another routine, queues an entry; a later phase finds that entry and resumes the slot. Entries
 * are not removed when a routine stops or an invoke is cancelled: they carry a generation and are
 * ignored once it no longer matches. BeginFrame must run before RunRoutinePhase in each frame,
 * since it sets the mark that separates old waits from new ones.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame, Condition, Routine };

// A reusable table entry for one routine. The generation rises when the routine ends: a handle {3,
// 1} reads as finished once slot 3 has moved on to generation 2, even if another routine now uses
// the slot.
struct Scheduler::RoutineSlot {
    Routine::Handle handle;
    ObjectId owner;
    uint32_t generation = 1;
    WaitKind wait = WaitKind::None;
    bool alive = false;
    bool running = false;
    bool stopRequested = false;
    // Points into the awaitable, which has to outlive the suspension; a temporary in a co_await
    // expression does, because it lives in the coroutine frame.
    const std::function<bool()>* condition = nullptr;
    bool resumeWhen = true;
    RoutineHandle waitingFor;
};

struct Scheduler::InvokeRecord {
    ObjectId owner;
    const MethodInfo* method = nullptr;
    uint32_t generation = 1;
    bool alive = false;
};

// A heap entry for either table, chosen by `isInvoke`. The sequence number makes entries with
// equal due times come out in the order they were queued.
struct Scheduler::TimerEntry {
    double due;
    uint64_t sequence;
    uint32_t index;
    uint32_t generation;
    bool isInvoke;
};

namespace {

thread_local Scheduler* currentScheduler = nullptr;

// Due times are sums of float frame steps compared with float durations: fifteen steps of 0.02 s
// fall just short of 0.3 s. Far below any frame's length, so no wait fires a frame early.
constexpr double kDueTolerance = 1e-5;

// NaN, infinity and negative values all become 0, so an infinite delay does not wait forever.
double NonNegative(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
}

// std heap functions build a max-heap; the earliest (due, sequence) must come out first.
struct LaterFirst {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
};

// Restores the previous scheduler instead of clearing it, because resumes nest: when an inner
// routine suspends, the outer one is still running and still needs Current.
struct CurrentSchedulerScope {
    Scheduler* previous;
    explicit CurrentSchedulerScope(Scheduler* scheduler) : previous(currentScheduler) {
        currentScheduler = scheduler;
    }
    ~CurrentSchedulerScope() { currentScheduler = previous; }
};

}  // namespace

Scheduler::Scheduler() {
    // Index 0 of each table stays unused so a default handle never matches.
    _routines.emplace_back();
    _invokes.emplace_back();
    _timers.reserve(256);
}

Scheduler::~Scheduler() {
    Clear();
}

// Set only while a routine is being resumed on this thread, and null otherwise.
Scheduler* Scheduler::Current() {
    return currentScheduler;
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    // Release empties the Routine, so its destructor does not destroy the frame that the slot now
    // owns.
    return StartHandle(owner.Id(), routine.Release());
}

// Takes over the frame, reusing a freed slot if there is one, and runs the routine up to its first
// wait before returning.
RoutineHandle Scheduler::StartHandle(ObjectId owner, Routine::Handle handle) {
    if (!handle) {
        return {};
    }
    uint32_t index;
    if (!_freeRoutines.empty()) {
        index = _freeRoutines.back();
        _freeRoutines.pop_back();
    } else {
        index = static_cast<uint32_t>(_routines.size());
        _routines.emplace_back();
    }
    RoutineSlot& slot = _routines[index];
    slot.handle = handle;
    slot.owner = owner;
    slot.alive = true;
    slot.wait = WaitKind::None;
    slot.stopRequested = false;
    // The awaitables reach the scheduler through the promise, so both fields must be set before
    // the first resume.
    handle.promise().scheduler = this;
    handle.promise().slot = index;
    ++_running;
    // Taken before the resume, during which the routine may end and raise the generation, or start
    // others and move the table.
    const RoutineHandle result{index, slot.generation};
    Resume(index);
    return result;
}

void Scheduler::Resume(uint32_t index) {
    RoutineSlot& slot = _routines[index];
    // Cleared first, so that whatever wait is set after the resume was requested by this run of
    // the body.
    slot.wait = WaitKind::None;
    slot.running = true;
    {
        CurrentSchedulerScope scope(this);
        slot.handle.resume();
    }
    // The slot table may have grown while the routine ran.
    RoutineSlot& after = _routines[index];
    after.running = false;
    // A routine that threw is done as well, since it still reaches its final suspend point. One
    // that was stopped while running is destroyed here, now that it is suspended.
    if (after.handle.done() || after.stopRequested) {
        Finish(index);
    }
}

// Ends a routine for good, whether it completed or was stopped; those waiting for it are resumed
// in both cases.
void Scheduler::Finish(uint32_t index) {
    RoutineSlot& slot = _routines[index];
    if (!slot.alive) {
        return;
    }
    const RoutineHandle finished{index, slot.generation};
    slot.handle.destroy();
    slot.handle = {};
    slot.alive = false;
    slot.wait = WaitKind::None;
    ++slot.generation;
    _freeRoutines.push_back(index);
    --_running;
    // Wake whoever waited for this routine, in the order of their slots.
    for (uint32_t i = 1; i < _routines.size(); ++i) {
        // Looked up afresh on each pass, because a resumed waiter can start routines and so move
        // the table.
        RoutineSlot& waiter = _routines[i];
        if (waiter.alive && waiter.wait == WaitKind::Routine && waiter.waitingFor == finished) {
            Resume(i);
        }
    }
}

void Scheduler::Stop(RoutineHandle routine) {
    if (!IsRunning(routine)) {
        return;
    }
    RoutineSlot& slot = _routines[routine.index];
    // A coroutine may only be destroyed while suspended, so one that stops itself, directly or
    // through code it calls, is only marked.
    if (slot.running) {
        slot.stopRequested = true;  // destroyed once it suspends
    } else {
        Finish(routine.index);
    }
}

void Scheduler::StopAllOf(ObjectId owner) {
    for (uint32_t i = 1; i < _routines.size(); ++i) {
        // Nested routines carry their outer routine's owner, so they are stopped too.
        if (_routines[i].alive && _routines[i].owner == owner) {
            Stop(RoutineHandle{i, _routines[i].generation});
        }
    }
}

// Suspended routines count as running; only ended ones and null handles do not.
bool Scheduler::IsRunning(RoutineHandle routine) const {
    return routine.index != 0 && routine.index < _routines.size() &&
           _routines[routine.index].alive &&
           _routines[routine.index].generation == routine.generation;
}

size_t Scheduler::RunningCount() const {
    return _running;
}

ObjectId Scheduler::OwnerOf(uint32_t slot) const {
    return _routines[slot].owner;
}

void Scheduler::PushTimer(double due, bool isInvoke, uint32_t index, uint32_t generation) {
    _timers.push_back(TimerEntry{due, _sequence++, index, generation, isInvoke});
    std::push_heap(_timers.begin(), _timers.end(), LaterFirst{});
}

void Scheduler::WaitSeconds(uint32_t slot, float seconds) {
    _routines[slot].wait = WaitKind::Seconds;
    // The due time is fixed here: 0.5 seconds requested at game time 2.0 falls due at 2.5.
    PushTimer(_gameTime + NonNegative(seconds), false, slot, _routines[slot].generation);
}

void Scheduler::WaitNextFrame(uint32_t slot) {
    _routines[slot].wait = WaitKind::NextFrame;
    // The frame number lets RunRoutinePhase tell a wait made earlier in the same frame from one of
    // a previous frame.
    _nextFrame.push_back({RoutineHandle{slot, _routines[slot].generation}, _frame});
}

void Scheduler::WaitEndOfFrame(uint32_t slot) {
    _routines[slot].wait = WaitKind::EndOfFrame;
    _endOfFrame.push_back(RoutineHandle{slot, _routines[slot].generation});
}

void Scheduler::WaitCondition(uint32_t slot, const std::function<bool()>* condition,
                              bool resumeWhen) {
    RoutineSlot& routine = _routines[slot];
    routine.wait = WaitKind::Condition;
    routine.condition = condition;
    routine.resumeWhen = resumeWhen;
    _conditions.push_back(RoutineHandle{slot, routine.generation});
}

// Needs no queue, since Finish scans the slots for waiters. The other routine must still be
// running, or nothing would wake this one.
void Scheduler::WaitRoutine(uint32_t slot, RoutineHandle other) {
    _routines[slot].wait = WaitKind::Routine;
    _routines[slot].waitingFor = other;
}

// Each call adds a separate record, even for a method already pending. The method is kept by
// address and must outlive the record.
void Scheduler::Invoke(Component& owner, const MethodInfo& method, float delaySeconds) {
    uint32_t index;
    if (!_freeInvokes.empty()) {
        index = _freeInvokes.back();
        _freeInvokes.pop_back();
    } else {
        index = static_cast<uint32_t>(_invokes.size());
        _invokes.emplace_back();
    }
    InvokeRecord& record = _invokes[index];
    record.owner = owner.Id();
    record.method = &method;
    record.alive = true;
    PushTimer(_gameTime + NonNegative(delaySeconds), true, index, record.generation);
}

void Scheduler::CancelInvokes(ObjectId owner, std::string_view methodName) {
    for (uint32_t i = 1; i < _invokes.size(); ++i) {
        InvokeRecord& record = _invokes[i];
        // An empty name matches every pending call of the owner.
        if (record.alive && record.owner == owner &&
            (methodName.empty() || record.method->name == methodName)) {
            record.alive = false;
            // The timer stays in the heap; the new generation keeps it from firing a later call
            // that reuses this record.
            ++record.generation;
            _freeInvokes.push_back(i);
        }
    }
}

bool Scheduler::IsInvoking(ObjectId owner, std::string_view methodName) const {
    return std::any_of(_invokes.begin() + 1, _invokes.end(), [&](const InvokeRecord& record) {
        return record.alive && record.owner == owner &&
               (methodName.empty() || record.method->name == methodName);
    });
}

void Scheduler::RunInvoke(uint32_t index, uint32_t generation) {
    InvokeRecord& record = _invokes[index];
    if (!record.alive || record.generation != generation) {
        return;
    }
    // Everything needed is copied and the record freed before the call, because the method may
    // invoke itself again and so reuse the record or move the table.
    const MethodInfo* method = record.method;
    const ObjectId owner = record.owner;
    record.alive = false;
    ++record.generation;
    _freeInvokes.push_back(index);
    auto* component = dynamic_cast<Component*>(EngineObject::Resolve(owner));
    // The owner was destroyed in the meantime, so the call is dropped.
    if (component == nullptr) {
        return;
    }
    // A standard exception is logged here, so the remaining timers of the phase still run.
    try {
        method->invoke(*component);
    } catch (const std::exception& error) {
        spdlog::error("{} on '{}': {}", method->name, component->Name(), error.what());
    }
}

void Scheduler::BeginFrame() {
    ++_frame;
    // If the next sequence number is 40, timers numbered 40 and up count as queued in this frame.
    _frameFirstSequence = _sequence;
}

// Resumes what is due in a fixed order: timers and invokes by due time, then next-frame waits,
// then conditions.
void Scheduler::RunRoutinePhase() {
    // A timer queued in this frame waits for the next one even when it is already due (a zero
    // delay, or one inside the tolerance); it goes back into the queue after the pass.
    while (!_timers.empty() && _timers.front().due <= _gameTime + kDueTolerance) {
        std::pop_heap(_timers.begin(), _timers.end(), LaterFirst{});
        // Copied out before anything runs, since a resumed routine can push timers and reallocate
        // the heap.
        const TimerEntry entry = _timers.back();
        _timers.pop_back();
        // Without this, a routine looping on a zero wait would keep the pass from ending.
        if (entry.sequence >= _frameFirstSequence) {
            _heldBack.push_back(entry);
        } else if (entry.isInvoke) {
            RunInvoke(entry.index, entry.generation);
        } else {
            RoutineSlot& slot = _routines[entry.index];
            if (slot.alive && slot.generation == entry.generation &&
                slot.wait == WaitKind::Seconds) {
                Resume(entry.index);
            }
        }
    }
    for (const TimerEntry& entry : _heldBack) {
        // The original sequence number is kept, so these keep their order and pass the test in the
        // next frame.
        _timers.push_back(entry);
        std::push_heap(_timers.begin(), _timers.end(), LaterFirst{});
    }
    _heldBack.clear();

    // Swapped so that waits added by resumed routines go into the other list, not the one being
    // walked.
    std::swap(_nextFrame, _nextFrameRunning);
    for (const NextFrameEntry& entry : _nextFrameRunning) {
        if (entry.frame == _frame) {
            _nextFrame.push_back(entry);  // queued in this frame: resumes in the next
        } else if (IsRunning(entry.routine) &&
                   _routines[entry.routine.index].wait == WaitKind::NextFrame) {
            Resume(entry.routine.index);
        }
    }
    _nextFrameRunning.clear();

    // Conditions queued earlier in this frame are tested now, unlike next-frame waits; those added
    // during this pass are tested in the next phase.
    std::swap(_conditions, _conditionsRunning);
    for (const RoutineHandle routine : _conditionsRunning) {
        const uint32_t index = routine.index;
        RoutineSlot& slot = _routines[index];
        if (!IsRunning(routine) || slot.wait != WaitKind::Condition) {
            continue;
        }
        bool ready = false;
        try {
            // WaitWhile sets `resumeWhen` to false, so a condition that returns false compares
            // equal and is ready.
            ready = (*slot.condition)() == slot.resumeWhen;
        } catch (const std::exception& error) {
            spdlog::error("routine condition failed: {}", error.what());
            Stop(RoutineHandle{index, slot.generation});
            continue;
        }
        if (ready) {
            Resume(index);
        } else {
            _conditions.push_back(routine);
        }
    }
    _conditionsRunning.clear();
}

void Scheduler::RunEndOfFramePhase() {
    // A routine that waits for the end of the frame again while resumed here lands in the emptied
    // list and runs in the next call.
    std::swap(_endOfFrame, _endOfFrameRunning);
    for (const RoutineHandle routine : _endOfFrameRunning) {
        if (IsRunning(routine) && _routines[routine.index].wait == WaitKind::EndOfFrame) {
            Resume(routine.index);
        }
    }
    _endOfFrameRunning.clear();
}

// Destroys all live frames without resuming anyone who waited for them, unlike Finish. The
// generations still rise, so handles given out earlier read as finished.
void Scheduler::Clear() {
    for (uint32_t i = 1; i < _routines.size(); ++i) {
        if (_routines[i].alive) {
            _routines[i].handle.destroy();
            _routines[i].alive = false;
            ++_routines[i].generation;
        }
    }
    _running = 0;
    _timers.clear();
    _nextFrame.clear();
    _endOfFrame.clear();
    _conditions.clear();
    for (InvokeRecord& record : _invokes) {
        record.alive = false;
    }
}

// Routine and awaitables.

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type. The coroutine then ends normally, so its waiters are
        // resumed as after a success.
        throw;
    } catch (const std::exception& error) {
        spdlog::error("routine failed: {}", error.what());
    } catch (...) {
        spdlog::error("routine failed with an unknown error");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    // A handle is left only if the routine was never handed over; its body has not run, as it
    // starts suspended.
    if (_handle) {
        _handle.destroy();
    }
}

bool Routine::NestedAwaiter::await_suspend(Handle outer) {
    Scheduler& scheduler = *outer.promise().scheduler;
    const uint32_t outerSlot = outer.promise().slot;
    started = scheduler.StartHandle(scheduler.OwnerOf(outerSlot), inner);
    // Must be checked before the wait is recorded: an inner routine that has already ended would
    // never wake the outer one.
    if (!scheduler.IsRunning(started)) {
        return false;  // finished without waiting: carry on at once
    }
    scheduler.WaitRoutine(outerSlot, started);
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle routine) const {
    // The duration is read at each suspension and nothing is stored in the awaitable, so one
    // object can be awaited repeatedly.
    routine.promise().scheduler->WaitSeconds(routine.promise().slot, seconds);
}

void WaitForNextFrame::await_suspend(Routine::Handle routine) const {
    routine.promise().scheduler->WaitNextFrame(routine.promise().slot);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle routine) const {
    routine.promise().scheduler->WaitEndOfFrame(routine.promise().slot);
}

void WaitUntil::await_suspend(Routine::Handle routine) const {
    routine.promise().scheduler->WaitCondition(routine.promise().slot, &condition, true);
}

void WaitWhile::await_suspend(Routine::Handle routine) const {
    routine.promise().scheduler->WaitCondition(routine.promise().slot, &condition, false);
}

bool WaitForRoutine::await_ready() const {
    // No promise is available at this point, so the scheduler comes from the thread's current one.
    // Without one, or once the routine has ended, there is no wait.
    Scheduler* scheduler = Scheduler::Current();
    return scheduler == nullptr || !scheduler->IsRunning(routine);
}

void WaitForRoutine::await_suspend(Routine::Handle waiting) const {
    waiting.promise().scheduler->WaitRoutine(waiting.promise().slot, routine);
}

}  // namespace Engine
