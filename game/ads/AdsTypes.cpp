#include "engine/core/TypeRegistry.h"
#include "game/ads/ConnectivityCheckConfig.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/ads/VendraAdsSDKInitialization.h"

namespace ProjectGrimhalde {

void RegisterAdsTypes() {
    Engine::TypeRegistry::Register<VendraAdsSDKData>();
    Engine::TypeRegistry::Register<ConnectivityCheckConfig>();
    Engine::TypeRegistry::Register<VendraAdsSDKInitialization>();
}

}  // namespace ProjectGrimhalde
