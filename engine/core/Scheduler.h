#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/core/Routine.h"

namespace Engine {

class Component;
struct MethodInfo;

/// Runs the timed routines and the scheduled method calls of one world. One queue ordered by
/// scaled game time drives both; equal times run in the order they were queued.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// The scheduler whose routine is running right now, for the awaitables.
    static Scheduler* Current();

    RoutineHandle Start(Component& owner, Routine routine);
    RoutineHandle StartHandle(ObjectId owner, Routine::Handle routine);
    void Stop(RoutineHandle routine);
    void StopAllOf(ObjectId owner);
    bool IsRunning(RoutineHandle routine) const;
    size_t RunningCount() const;

    void Invoke(Component& owner, const MethodInfo& method, float delaySeconds);
    void CancelInvokes(ObjectId owner, std::string_view methodName);  // empty name: all
    bool IsInvoking(ObjectId owner, std::string_view methodName) const;

    /// Scaled game time, advanced by the frame loop.
    void SetGameTime(double time) { _gameTime = time; }
    double GameTime() const { return _gameTime; }

    /// Opens a new frame. Waits and calls queued from here on belong to it: a next-frame wait or a
    /// call already due resumes in a later frame's routine phase, never in this one.
    void BeginFrame();
    /// The routine phase of a frame: due calls and timers, then next-frame and condition waits.
    void RunRoutinePhase();
    /// After rendering: the end-of-frame waits.
    void RunEndOfFramePhase();
    /// Drops every routine and scheduled call (shutdown).
    void Clear();

    // Called by the awaitables of the routine being suspended.
    void WaitSeconds(uint32_t slot, float seconds);
    void WaitNextFrame(uint32_t slot);
    void WaitEndOfFrame(uint32_t slot);
    void WaitCondition(uint32_t slot, const std::function<bool()>* condition, bool resumeWhen);
    void WaitRoutine(uint32_t slot, RoutineHandle other);
    ObjectId OwnerOf(uint32_t slot) const;

private:
    struct RoutineSlot;
    struct InvokeRecord;
    struct TimerEntry;
    struct NextFrameEntry {
        RoutineHandle routine;
        uint64_t frame;  // the frame it was queued in
    };

    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void PushTimer(double due, bool isInvoke, uint32_t index, uint32_t generation);
    void RunInvoke(uint32_t index, uint32_t generation);

    std::vector<RoutineSlot> _routines;
    std::vector<uint32_t> _freeRoutines;
    std::vector<InvokeRecord> _invokes;
    std::vector<uint32_t> _freeInvokes;
    std::vector<TimerEntry> _timers;  // a binary heap
    // Waiting lists hold handles, so a slot reused after a stop is not resumed by a stale entry.
    std::vector<NextFrameEntry> _nextFrame, _nextFrameRunning;
    std::vector<RoutineHandle> _endOfFrame, _endOfFrameRunning;
    std::vector<RoutineHandle> _conditions, _conditionsRunning;
    uint64_t _sequence = 0;
    uint64_t _frame = 0;
    uint64_t _frameFirstSequence = 0;  // the first timer sequence number queued in this frame
    std::vector<TimerEntry> _heldBack;
    double _gameTime = 0.0;
    size_t _running = 0;
};

}  // namespace Engine
