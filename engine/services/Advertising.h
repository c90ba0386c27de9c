#pragma once

#include <memory>

#include "engine/services/IAdvertisingService.h"

namespace Engine {

class LocalAdvertisingService;

/// Where the game finds the advertising service. Until one is installed it is the local
/// test-mode service.
class Advertising {
public:
    static IAdvertisingService& Service();
    /// Replaces the service (a platform's real network); nullptr goes back to the local one.
    static void Install(std::unique_ptr<IAdvertisingService> service);
    /// The local test-mode service when it is the one in use, else nullptr.
    static LocalAdvertisingService* Local();
};

}  // namespace Engine
