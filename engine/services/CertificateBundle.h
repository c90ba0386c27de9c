#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetStream.h"
#include "engine/core/Asset.h"
#include "engine/core/Result.h"

namespace Engine {

/// Certificate authorities as PEM text, from a ".pem" file among the game's data: what a web
/// request checks an https answer against where the platform offers no bundle of its own (a
/// phone). Read whole into memory, so it can come out of a packed archive as well as a folder.
class CertificateBundle : public Asset {
    ENGINE_OBJECT(CertificateBundle, Asset)
public:
    /// Files larger than this are refused: no bundle of authorities comes near it.
    static constexpr size_t MaxBytes = 4 * 1024 * 1024;

    const std::string& Pem() const { return _pem; }

    /// The asset loader for ".pem" files: the bundle, or why there is none (missing, too large,
    /// no certificate in it).
    static Result<std::shared_ptr<Asset>> Load(AssetStream& file);

private:
    std::string _pem;
};

}  // namespace Engine
