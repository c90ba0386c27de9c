#include "game/player/MovementBehaviour.h"

// The class is abstract and reflects nothing; this file anchors its type information.
