#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/services/CertificateBundle.h"

namespace ProjectGrimhalde {

/// Configuration asset: where the start-up connectivity check goes and how long it may take.
class ConnectivityCheckConfig : public Engine::Asset {
    ENGINE_OBJECT(ConnectivityCheckConfig, Engine::Asset)
public:
    static void Reflect(Engine::TypeBuilder<ConnectivityCheckConfig>& type);

    const std::string& Address() const { return _address; }
    /// Seconds; the request gives up after this long, so start-up never hangs on it.
    float TimeoutSeconds() const { return _timeoutSeconds; }

    /// The authorities an https answer is checked against: the system's when none is named.
    const std::string& CertificateAuthorities() const;

    /// A well-known public web page.
    std::string _address = "https://example.com/";
    float _timeoutSeconds = 2.0f;
    /// A ".pem" file among the game's data, for a platform without a bundle of its own (a
    /// phone); empty on the desktop, which has the system's.
    std::shared_ptr<Engine::CertificateBundle> _certificateAuthorities;
};

}  // namespace ProjectGrimhalde
