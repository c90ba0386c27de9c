// The SDL library linked into the program, as a phone's package has it: the engine's SDL calls
// go straight to it, and it is loaded with the program.

#include "engine/platform/SdlOnDemand.h"

namespace Engine {

bool SdlLibraryIsOpen() {
    return true;
}

}  // namespace Engine
