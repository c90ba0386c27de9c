/*
 * Lets tests see the order in which lifecycle calls reach their objects, by having each overridden
 * method append to one journal through Note.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace EngineTests {

/// Shared journal of lifecycle calls, "object.Step".
inline std::vector<std::string>& Journal() {
    // Being local to an inline function, this is one vector for the whole program, and it keeps
    // its entries until a test clears it.
    static std::vector<std::string> journal;
    return journal;
}

/// A component that writes each lifecycle step it receives to the journal.
class Recorder : public Engine::Component {
    ENGINE_OBJECT(Recorder, Engine::Component)
public:
    // Set to false to keep the per-frame entries out; the other steps are still recorded.
    bool recordUpdates = true;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (recordUpdates) {
            Note("Update");
        }
    }
    void LateUpdate() override {
        if (recordUpdates) {
            Note("LateUpdate");
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

private:
    void Note(const char* step) { Journal().push_back(Name() + "." + step); }
};

}  // namespace EngineTests
