#include "engine/services/CertificateBundle.h"

#include "engine/services/FileStorage.h"

namespace Engine {

Result<std::shared_ptr<Asset>> CertificateBundle::Load(const std::filesystem::path& file) {
    FileStorage::ReadResult read = FileStorage::ReadAllText(file.string(), MaxBytes);
    if (read.status != FileStorage::ReadResult::Status::Ok) {
        return Failure{"'" + file.string() + "': " + read.message};
    }
    if (read.text.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        return Failure{"'" + file.string() + "' holds no PEM certificate"};
    }
    auto bundle = std::make_shared<CertificateBundle>();
    bundle->_pem = std::move(read.text);
    return std::shared_ptr<Asset>(std::move(bundle));
}

}  // namespace Engine
