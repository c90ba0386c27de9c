#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetSource.h"

namespace Engine {

/// The asset tree as loose files under a folder (the source tree, the build's generated assets,
/// a folder named with --assets).
class FolderAssetSource final : public AssetSource {
public:
    explicit FolderAssetSource(std::filesystem::path root);

    const std::filesystem::path& Location() const override { return _root; }
    std::string Describe() const override;
    bool Contains(const std::string& path) const override;
    Result<AssetStream> Open(const std::string& path) const override;
    std::vector<std::string> List(const std::string& folder) const override;

private:
    std::filesystem::path _root;
};

}  // namespace Engine
