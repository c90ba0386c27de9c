#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace ProjectGrimhalde {

/// Configuration asset: where the start-up connectivity check goes and how long it may take.
class ConnectivityCheckConfig : public Engine::Asset {
    ENGINE_OBJECT(ConnectivityCheckConfig, Engine::Asset)
public:
    static void Reflect(Engine::TypeBuilder<ConnectivityCheckConfig>& type);

    const std::string& Address() const { return _address; }
    /// Seconds; the request gives up after this long, so start-up never hangs on it.
    float TimeoutSeconds() const { return _timeoutSeconds; }

    /// A well-known public web page.
    std::string _address = "https://example.com/";
    float _timeoutSeconds = 2.0f;
};

}  // namespace ProjectGrimhalde
