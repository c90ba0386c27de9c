#include "toolkit/StatesManagement/StateMachine.h"

namespace Quillmere::Toolwright::StatesManagement {

StateMachine::StateMachine(IState* defaultState) {
    if (defaultState != nullptr) {
        ChangeState(defaultState);
    }
}

void StateMachine::ChangeState(IState* targetState) {
    if (targetState == nullptr || targetState == _activeState) {
        return;
    }
    if (_activeState != nullptr) {
        _activeState->Exit();
    }
    // Stored before Enter() so that a state asking the machine from its Enter() sees itself.
    _activeState = targetState;
    _activeState->Enter();
}

}  // namespace Quillmere::Toolwright::StatesManagement
