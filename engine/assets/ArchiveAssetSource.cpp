/*
 * Serves the files of one zip archive as asset streams, with libzip reading the archive itself
 * through another AssetStream. FromStream opens the archive, and the constructor turns its
 * directory into a name-to-index map that is not changed afterwards. Open then takes one of two
 * routes: a stored, unencrypted entry becomes a StoredEntryBody that keeps reading from the
 * archive, while other entries are read whole into memory. Streams of the first kind share the
 * Archive with the source, so they keep it alive and take its Lock around their libzip calls. Read
 * failures are noted in the Archive, where Damage reports the first.
 */
#include "engine/assets/ArchiveAssetSource.h"

#include <SDL_rwops.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "engine/assets/StreamBody.h"

namespace Engine {

/// The open archive, shared by the source and every stream still reading an entry of it. libzip
/// may not be called from two threads at once on one archive: every call holds `Lock`.
struct ArchiveAssetSource::Archive {
    // Declared as a member so that it outlives the destructor's body: zip_discard still calls back
    // into ReadArchiveStream, which uses this object.
    AssetStream Stream;
    // Holds the error of the last failed callback until libzip asks for it with ZIP_SOURCE_ERROR.
    zip_error_t StreamError{};
    zip_t* Zip = nullptr;
    std::mutex Lock;
    std::string Damage;  ///< the first failed read of an entry; under Lock
    std::set<zip_uint64_t> Checked;  ///< stored entries whose checksum held; under Lock

    /// Keeps the first damage found; `Lock` is held.
    void NoteDamage(const std::string& what) {
        if (Damage.empty()) {
            Damage = what;
        }
    }

    // The order matters: discarding the archive may run the source callbacks, and they may write
    // StreamError, so that is finished last. Zip is null when opening failed, and then there is
    // nothing to discard.
    ~Archive() {
        if (Zip != nullptr) {
            zip_discard(Zip);
        }
        zip_error_fini(&StreamError);
    }
};

namespace {

using Archive = ArchiveAssetSource::Archive;

// libzip reads the archive's bytes through this: the archive is one more AssetStream.
zip_int64_t ReadArchiveStream(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    // A plain pointer to the Archive, which stays valid because the Archive owns the zip_t that
    // makes these calls and never moves once make_shared has placed it.
    auto& archive = *static_cast<Archive*>(state);
    AssetStream& stream = archive.Stream;
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            return stream.Seek(0, AssetStream::From::Start) == 0 ? 0 : -1;
        case ZIP_SOURCE_READ: {
            const std::size_t got = stream.Read(data, static_cast<std::size_t>(length));
            // A short read alone is the normal end of the data and returns its count, possibly 0.
            // It is a failure when the stream also has an error text.
            if (got < length && !stream.LastError().empty()) {
                zip_error_set(&archive.StreamError, ZIP_ER_READ, EIO);
                return -1;
            }
            return static_cast<zip_int64_t>(got);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &archive.StreamError);
            if (stat == nullptr) {
                return -1;
            }
            zip_stat_init(stat);
            const std::int64_t size = stream.Size();
            // A negative size means the length is unknown, so the valid flag stays unset rather
            // than handing libzip a huge unsigned number.
            if (size >= 0) {
                stat->size = static_cast<zip_uint64_t>(size);
                stat->valid |= ZIP_STAT_SIZE;
            }
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&archive.StreamError, data, length);
        case ZIP_SOURCE_SEEK: {
            const std::int64_t size = stream.Size();
            // Turns the offset and origin packed in data into an absolute position, from the
            // current position and the size, both raised to at least 0. In a stream of 1000 bytes,
            // an offset of -22 from the end gives 978.
            const zip_int64_t target = zip_source_seek_compute_offset(
                static_cast<zip_uint64_t>(std::max<std::int64_t>(stream.Tell(), 0)),
                static_cast<zip_uint64_t>(std::max<std::int64_t>(size, 0)), data, length,
                &archive.StreamError);
            // A seek that lands anywhere but on the target counts as failed, since libzip would
            // otherwise parse bytes from the wrong place.
            if (target < 0 || stream.Seek(target, AssetStream::From::Start) != target) {
                zip_error_set(&archive.StreamError, ZIP_ER_SEEK, EINVAL);
                return -1;
            }
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return stream.Tell();
        case ZIP_SOURCE_FREE:
            return 0;  // the archive owns the stream
        case ZIP_SOURCE_SUPPORTS:
            // The -1 ends the variable argument list. A command added to the switch must be added
            // here too, or libzip will not know that it is supported.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_SEEK,
                                                  ZIP_SOURCE_TELL, ZIP_SOURCE_FREE,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default:
            zip_error_set(&archive.StreamError, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// Returns a copy of the text, so callers can keep it after zip_fclose has released the file that
// owns the original. It must therefore be called before the close.
std::string FileError(zip_file_t* file) {
    return zip_error_strerror(zip_file_get_error(file));
}

/// A stored entry, read in place; a seek goes straight to the byte.
class StoredEntryBody final : public StreamBody {
public:
    // Takes over the open file and closes it in the destructor; the shared Archive keeps the zip_t
    // behind it alive until then.
    StoredEntryBody(std::shared_ptr<Archive> archive, zip_file_t* file, std::int64_t size,
                    std::string name)
        : _archive(std::move(archive)), _file(file), _size(size), _name(std::move(name)) {}
    ~StoredEntryBody() override {
        // The guard is released at the end of this body, before the _archive member lets go of its
        // share. If this was the last share, the mutex is thus already unlocked when it is
        // destroyed.
        const std::lock_guard lock(_archive->Lock);
        zip_fclose(_file);
    }

    std::int64_t Size() override { return _size; }

    std::int64_t Seek(std::int64_t offset, int whence) override {
        const std::lock_guard lock(_archive->Lock);
        // A whence other than RW_SEEK_CUR and RW_SEEK_END is treated as counting from the start.
        const int origin = whence == RW_SEEK_CUR   ? SEEK_CUR
                           : whence == RW_SEEK_END ? SEEK_END
                                                   : SEEK_SET;
        if (zip_fseek(_file, offset, origin) != 0) {
            Error = FileError(_file);
            return -1;
        }
        return zip_ftell(_file);
    }

    std::size_t Read(void* into, std::size_t bytes) override {
        const std::lock_guard lock(_archive->Lock);
        const zip_int64_t got = zip_fread(_file, into, bytes);
        if (got < 0) {
            Error = FileError(_file);
            // The return value 0 looks like the end of the entry to the caller, so the fault is
            // kept in Error for this stream and in the Archive for Damage.
            _archive->NoteDamage(fmt::format("'{}' could not be read: {}", _name, Error));
            return 0;
        }
        return static_cast<std::size_t>(got);
    }

private:
    std::shared_ptr<Archive> _archive;
    zip_file_t* _file;
    std::int64_t _size;
    std::string _name;
};

}  // namespace

Result<std::shared_ptr<ArchiveAssetSource>> ArchiveAssetSource::OpenFile(
    const std::filesystem::path& file) {
    Result<AssetStream> stream = AssetStream::OpenFile(file);
    if (!stream.Ok()) {
        return Failure{fmt::format("archive '{}' cannot be read: {}", file.string(),
                                   stream.Error())};
    }
    return FromStream(std::move(stream).Value(), file);
}

// The result is built in two steps: first libzip opens the archive over the given stream, then the
// private constructor indexes it. Failure at either step drops the Archive, and with it the
// stream.
Result<std::shared_ptr<ArchiveAssetSource>> ArchiveAssetSource::FromStream(
    AssetStream archiveStream, std::filesystem::path location) {
    auto archive = std::make_shared<Archive>();
    archive->Stream = std::move(archiveStream);
    zip_error_init(&archive->StreamError);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(ReadArchiveStream, archive.get(), &error);
    if (source != nullptr) {
        // An archive cut short has lost its directory and is refused here. Checking every
        // entry's own header against it as well would triple the opening (0.2 → 0.65 ms, bench/
        // assets) for nothing the checksums miss: a damaged entry fails its read.
        archive->Zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (archive->Zip == nullptr) {
            // libzip takes ownership of the source only when the open succeeds, so after a failure
            // it has to be freed here.
            zip_source_free(source);
        }
    }
    if (archive->Zip == nullptr) {
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        return Failure{fmt::format("archive '{}' is damaged or not a game archive: {}",
                                   location.string(), why)};
    }
    zip_error_fini(&error);
    std::shared_ptr<ArchiveAssetSource> result(
        new ArchiveAssetSource(std::move(archive), std::move(location)));
    // Reached with location already moved from, hence the name is read back from the result. An
    // archive with nothing but folder entries also ends here.
    if (result->_entries.empty()) {
        return Failure{fmt::format("archive '{}' holds no files", result->_location.string())};
    }
    return result;
}

ArchiveAssetSource::ArchiveAssetSource(std::shared_ptr<Archive> archive,
                                       std::filesystem::path location)
    : _archive(std::move(archive)), _location(std::move(location)) {
    // No Lock is needed yet: no stream or other thread can reach this Archive before FromStream
    // returns.
    const zip_int64_t count = zip_get_num_entries(_archive->Zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(_archive->Zip, static_cast<zip_uint64_t>(i), 0);
        // Names ending in a slash are folder entries and are left out, as are entries without a
        // name. If a name occurs twice, emplace keeps the first index.
        if (name != nullptr && *name != '\0' && !std::string_view(name).ends_with('/')) {
            _entries.emplace(name, static_cast<unsigned long long>(i));
        }
    }
}

// Gives up this source's share only. A StoredEntryBody that is still open holds its own, so it can
// go on reading.
ArchiveAssetSource::~ArchiveAssetSource() = default;

std::string ArchiveAssetSource::Describe() const {
    return fmt::format("archive '{}'", _location.string());
}

// Needs no Lock, because the map is fixed after construction and libzip is not called.
bool ArchiveAssetSource::Contains(const std::string& path) const {
    return _entries.contains(path);
}

Result<AssetStream> ArchiveAssetSource::Open(const std::string& path) const {
    const auto entry = _entries.find(path);
    if (entry == _entries.end()) {
        return Failure{fmt::format("{} has no entry '{}'", Describe(), path)};
    }
    const std::string name = fmt::format("{}:{}", _location.string(), path);
    // Held across the whole sequence of libzip calls, including the error texts, which belong to
    // the shared zip_t and could be replaced by another thread's call.
    std::unique_lock lock(_archive->Lock);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The upper limit makes the later cast to a signed 64-bit size exact.
    if (zip_stat_index(_archive->Zip, entry->second, 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0 ||
        stat.size > static_cast<zip_uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        const std::string why = fmt::format("'{}' could not be read: {}", name,
                                            zip_strerror(_archive->Zip));
        _archive->NoteDamage(why);
        return Failure{why};
    }
    zip_file_t* file = zip_fopen_index(_archive->Zip, entry->second, 0);
    if (file == nullptr) {
        const std::string why = fmt::format("'{}' could not be read: {}", name,
                                            zip_strerror(_archive->Zip));
        _archive->NoteDamage(why);
        return Failure{why};
    }
    const auto size = static_cast<std::int64_t>(stat.size);
    // Bytes can be served in place only if they lie in the archive unchanged. An entry that is
    // stored but encrypted takes the whole-read route below.
    if ((stat.valid & ZIP_STAT_COMP_METHOD) != 0 && stat.comp_method == ZIP_CM_STORE &&
        ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 || stat.encryption_method == ZIP_EM_NONE)) {
        // A reader that seeks (a sound decoder does) skips the checksum, so the first opening
        // reads the entry through once to check it.
        if (!_archive->Checked.contains(entry->second)) {
            char chunk[65536];
            zip_int64_t got = 0;
            // The data is thrown away; reading on to the end is what makes libzip compare the
            // checksum, and a mismatch comes back as a negative count.
            while ((got = zip_fread(file, chunk, sizeof chunk)) > 0) {
            }
            const std::string why = got < 0 ? FileError(file) : std::string();
            zip_fclose(file);
            if (got < 0) {
                const std::string failure = fmt::format("'{}' could not be read: {}", name, why);
                _archive->NoteDamage(failure);
                return Failure{failure};
            }
            // Recorded only after a clean pass, so a damaged entry is read and refused again at
            // each opening, while a good one pays for the check once per archive.
            _archive->Checked.insert(entry->second);
            // The check left the first handle at the end of the entry, so a fresh one starts the
            // caller at byte 0.
            file = zip_fopen_index(_archive->Zip, entry->second, 0);
            if (file == nullptr) {
                const std::string failure = fmt::format("'{}' could not be read: {}", name,
                                                        zip_strerror(_archive->Zip));
                _archive->NoteDamage(failure);
                return Failure{failure};
            }
        }
        // Must come before the body is handed over: its destructor takes the same non-recursive
        // Lock, so dropping the body while it is held here would deadlock.
        lock.unlock();
        return MakeStream(std::make_unique<StoredEntryBody>(_archive, file, size, name), name, path);
    }
    // A deflated entry cannot seek in place: it is inflated whole, its checksum checked.
    if (size > MaxInflatedBytes) {
        zip_fclose(file);
        const std::string failure =
            fmt::format("'{}' could not be read: the entry is damaged (it claims {} bytes)", name,
                        size);
        _archive->NoteDamage(failure);
        return Failure{failure};
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_int64_t got = 0;
    // zip_fread may return fewer bytes than asked for, so it is repeated; zero or a negative count
    // before the full size ends the loop early.
    while (got < size) {
        const zip_int64_t part = zip_fread(file, bytes.data() + got,
                                           static_cast<zip_uint64_t>(size - got));
        if (part <= 0) {
            break;
        }
        got += part;
    }
    char past;
    // Tries for one byte more than the entry claims. 0 means that the data ends where it should
    // and the checksum held; 1 means that it is longer; a negative value is a read error. With 60
    // of 100 bytes read, the extra read is skipped and -1 sends it down the failure path.
    const zip_int64_t after = got == size ? zip_fread(file, &past, 1) : -1;
    const std::string why = after != 0 ? FileError(file) : std::string();
    zip_fclose(file);
    if (after != 0) {
        const std::string failure =
            after > 0   ? fmt::format("'{}' could not be read: the entry is damaged (longer than "
                                      "its {} bytes)",
                                      name, size)
            : got < size ? fmt::format("'{}' could not be read: the entry is damaged ({} of {} "
                                       "bytes{}{})",
                                       name, got, size, why.empty() ? "" : ": ", why)
                         : fmt::format("'{}' could not be read: {}", name, why);
        _archive->NoteDamage(failure);
        return Failure{failure};
    }
    // The stream gets the inflated bytes and no link to the archive, so its reads need no Lock.
    return AssetStream::FromBytes(std::move(bytes), name, path);
}

std::string ArchiveAssetSource::Damage() const {
    const std::lock_guard lock(_archive->Lock);
    return _archive->Damage;
}

// The map is sorted, so paths sharing a prefix stand together, and the walk can stop at the first
// that differs. The added slash makes "ui" match "ui/a.png" but not "uikit/a.png". Files in
// subfolders are included, and an empty folder lists everything.
std::vector<std::string> ArchiveAssetSource::List(const std::string& folder) const {
    std::vector<std::string> paths;
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    for (auto it = _entries.lower_bound(prefix); it != _entries.end(); ++it) {
        if (!it->first.starts_with(prefix)) {
            break;
        }
        paths.push_back(it->first);
    }
    return paths;
}

}  // namespace Engine
