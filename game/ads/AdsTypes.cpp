/*
 * Registers the advertising components and configuration types with the engine's type registry.
 * Engine::CertificateBundle is registered along with them, as the type that a reflected field of
 * ConnectivityCheckConfig points to.
 */
#include "engine/core/TypeRegistry.h"
#include "game/ads/ConnectivityCheckConfig.h"
#include "game/ads/VendraAdsInterstitial.h"
#include "game/ads/VendraAdsRewarded.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/ads/VendraAdsSDKInitialization.h"

namespace ProjectGrimhalde {

void RegisterAdsTypes() {
    Engine::TypeRegistry::Register<VendraAdsSDKData>();
    Engine::TypeRegistry::Register<Engine::CertificateBundle>();
    Engine::TypeRegistry::Register<ConnectivityCheckConfig>();
    Engine::TypeRegistry::Register<VendraAdsSDKInitialization>();
    Engine::TypeRegistry::Register<VendraAdsRewarded>();
    Engine::TypeRegistry::Register<VendraAdsInterstitial>();
}

}  // namespace ProjectGrimhalde
