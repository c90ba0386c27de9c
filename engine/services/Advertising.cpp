/*
 * Keeps one advertising service for the whole process and builds the local one on demand whenever
 * the slot is empty.
 */
#include "engine/services/Advertising.h"

#include "engine/services/LocalAdvertisingService.h"

namespace Engine {
namespace {

std::unique_ptr<IAdvertisingService>& Slot() {
    static std::unique_ptr<IAdvertisingService> service;
    return service;
}

}  // namespace

IAdvertisingService& Advertising::Service() {
    if (Slot() == nullptr) {
        Slot() = std::make_unique<LocalAdvertisingService>();
    }
    return *Slot();
}

// The previous service is destroyed here, so references taken earlier from Service() must not be
// used afterwards.
void Advertising::Install(std::unique_ptr<IAdvertisingService> service) {
    Slot() = std::move(service);
}

LocalAdvertisingService* Advertising::Local() {
    return dynamic_cast<LocalAdvertisingService*>(&Service());
}

}  // namespace Engine
