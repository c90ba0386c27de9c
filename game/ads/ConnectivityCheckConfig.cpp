/*
 * Exposes the connectivity check's settings to reflection and picks the certificate authorities.
 */
#include "game/ads/ConnectivityCheckConfig.h"

#include "engine/core/FieldCodecs.h"

namespace ProjectGrimhalde {

void ConnectivityCheckConfig::Reflect(Engine::TypeBuilder<ConnectivityCheckConfig>& type) {
    type.Field("_address", &ConnectivityCheckConfig::_address)
        .Field("_timeoutSeconds", &ConnectivityCheckConfig::_timeoutSeconds)
        .Field("_certificateAuthorities", &ConnectivityCheckConfig::_certificateAuthorities);
}

const std::string& ConnectivityCheckConfig::CertificateAuthorities() const {
    // Static because the function returns a reference, which must stay valid after the call when
    // no bundle is set.
    static const std::string systems;
    return _certificateAuthorities != nullptr ? _certificateAuthorities->Pem() : systems;
}

}  // namespace ProjectGrimhalde
