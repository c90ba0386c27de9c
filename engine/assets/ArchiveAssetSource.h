#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/AssetSource.h"
#include "engine/assets/AssetStream.h"
#include "engine/core/Result.h"

namespace Engine {

/// The whole asset tree packed in one zip archive (`grimhalde.pak`), read through libzip over an
/// AssetStream: a file on disk, or the stream a phone's package hands out. Entries that are
/// stored (sounds, pictures) are read and sought in place; deflated ones are inflated whole
/// when opened. Every entry's checksum is checked as it is read to the end, so a damaged entry
/// fails its read instead of handing out wrong bytes.
class ArchiveAssetSource final : public AssetSource {
public:
    /// Opens the archive at `file`. The failure names the archive and what is wrong with it
    /// (missing, not a zip archive, cut short).
    static Result<std::shared_ptr<ArchiveAssetSource>> OpenFile(const std::filesystem::path& file);
    /// Reads the archive from `archive` (on a phone, the stream SDL_RWFromFile gives for the
    /// package's asset); `location` names it in messages.
    static Result<std::shared_ptr<ArchiveAssetSource>> FromStream(AssetStream archive,
                                                                  std::filesystem::path location);
    ~ArchiveAssetSource() override;

    const std::filesystem::path& Location() const override { return _location; }
    std::string Describe() const override;
    bool Contains(const std::string& path) const override;
    Result<AssetStream> Open(const std::string& path) const override;
    std::vector<std::string> List(const std::string& folder) const override;
    bool Sealed() const override { return true; }
    std::string Damage() const override;

    /// The archive's file name: `--assets` takes a folder or a file of this name's kind.
    static constexpr const char* FileName = "grimhalde.pak";
    /// A deflated entry is inflated whole; one that says it is larger than this (no file of the
    /// game comes near it) is damage, not a reason to ask for the memory.
    static constexpr std::int64_t MaxInflatedBytes = 64LL * 1024 * 1024;

    struct Archive;

private:
    ArchiveAssetSource(std::shared_ptr<Archive> archive, std::filesystem::path location);

    std::shared_ptr<Archive> _archive;
    std::filesystem::path _location;
    std::map<std::string, unsigned long long, std::less<>> _entries;  ///< file name → index
};

}  // namespace Engine
