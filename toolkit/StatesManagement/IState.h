#pragma once

namespace Quillmere::Toolwright::StatesManagement {

/// One state of a StateMachine: told when the machine enters it and when it leaves it.
class IState {
public:
    virtual ~IState() = default;
    /// Called when the state becomes the machine's active state.
    virtual void Enter() = 0;
    /// Called when the machine leaves the state for another one.
    virtual void Exit() = 0;
};

}  // namespace Quillmere::Toolwright::StatesManagement
