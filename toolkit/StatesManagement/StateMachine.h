#pragma once

#include "toolkit/StatesManagement/IState.h"

namespace Quillmere::Toolwright::StatesManagement {

/// A minimal state machine: one active state at a time, left with Exit() and entered with
/// Enter(). States are not owned; each must outlive its time in the machine. There is no
/// terminal state: the machine holds the last state entered. Main thread only.
class StateMachine {
public:
    /// Enters `defaultState` at once when one is given (no Exit() is called).
    explicit StateMachine(IState* defaultState = nullptr);

    /// Leaves the active state and enters `targetState`. Does nothing for nullptr or for the
    /// state that is already active (no exit, no re-entry).
    void ChangeState(IState* targetState);

    /// The state last entered, or nullptr before the first one.
    IState* ActiveState() const { return _activeState; }

private:
    IState* _activeState = nullptr;
};

}  // namespace Quillmere::Toolwright::StatesManagement
