/*
 * Turns an asset stream into a bundle of PEM text, creating the bundle only after the size, read
 * and content checks have passed.
 */
#include "engine/services/CertificateBundle.h"

#include <fmt/format.h>

namespace Engine {

Result<std::shared_ptr<Asset>> CertificateBundle::Load(AssetStream& file) {
    // Checked before ReadAll, so an oversized file is refused unread; exactly 4194304 bytes still
    // passes.
    if (file.Size() > static_cast<std::int64_t>(MaxBytes)) {
        return Failure{fmt::format("'{}' is larger than {} bytes", file.Name(), MaxBytes)};
    }
    Result<std::string> text = file.ReadAll();
    if (!text.Ok()) {
        return Failure{text.Error()};
    }
    if (text.Value().find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        return Failure{"'" + file.Name() + "' holds no PEM certificate"};
    }
    auto bundle = std::make_shared<CertificateBundle>();
    bundle->_pem = std::move(text).Value();
    return std::shared_ptr<Asset>(std::move(bundle));
}

}  // namespace Engine
