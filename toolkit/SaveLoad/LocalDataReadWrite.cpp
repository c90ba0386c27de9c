/*
 * Gives the file formats their shared disk work in one folder: turning ids into paths, replacing
 * files atomically, reading them whole and deleting them. A derived class encodes a record and
 * passes the bytes to WriteFileAtomically, or gets them from ReadSaveFile and decodes them. Ids
 * are checked before a path is built from them, and file failures are logged and returned as false
 * or nullopt, not thrown. The folder path and the extension are set on construction and used by
 * the rest.
 */
#include "toolkit/SaveLoad/LocalDataReadWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"
#include "toolkit/SaveLoad/SaveIds.h"

namespace Quillmere::Toolwright::SaveLoad {
namespace {

std::string FolderUnderPersistentData(const std::string& folderName) {
    const std::string& root = Engine::Application::PersistentDataPath();
    if (root.empty()) {
        // Without this, the folder would land at the root of the file system.
        spdlog::error("Папка постоянных данных не задана. Сохранения пишутся в текущую папку.");
        return fmt::format("./{}", folderName);
    }
    return fmt::format("{}/{}", root, folderName);
}

bool WriteAll(int descriptor, std::span<const std::byte> bytes) {
    size_t written = 0;
    // write may take fewer bytes than asked: if it takes 6 of 10, the next call sends the 4 from
    // offset 6. EINTR only means a signal came first, so the call is repeated.
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(result);
    }
    return true;
}

}  // namespace

LocalDataReadWrite::LocalDataReadWrite(const std::string& dataFolderName, std::string fileExtension)
    : FileExtension(std::move(fileExtension)),
      DataFolderDirectoryPath(FolderUnderPersistentData(dataFolderName)) {
    std::error_code error;
    if (!std::filesystem::is_directory(DataFolderDirectoryPath, error)) {
        // A failure is only logged and the object still gets built; later writes then fail at open
        // and return false.
        std::filesystem::create_directories(DataFolderDirectoryPath, error);
        if (error) {
            spdlog::error("Не удалось создать папку сохранений. Путь - {}. Причина - {}.",
                          DataFolderDirectoryPath, error.message());
        }
    }
}

bool LocalDataReadWrite::HasWrittenData() const {
    std::error_code error;
    if (!std::filesystem::is_directory(DataFolderDirectoryPath, error)) {
        return false;
    }
    // Any regular file counts, whatever its extension. The error_code forms keep a folder that
    // cannot be listed from throwing; it reads as having no data.
    for (std::filesystem::directory_iterator entry(DataFolderDirectoryPath, error), end;
         !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error)) {
            return true;
        }
    }
    return false;
}

bool LocalDataReadWrite::DeleteData(const std::string& id) {
    if (!CheckId(id)) {
        return false;
    }
    const std::string path = GetFullFilePath(id);
    std::error_code error;
    // remove would also delete an empty folder, so the path must be a regular file first.
    if (std::filesystem::is_regular_file(path, error) && std::filesystem::remove(path, error)) {
        return true;
    }
    spdlog::error("Попытка удалить несуществующий файл.\nЗапрошенный путь - {}.", path);
    return false;
}

// Does no check of its own, so an id must pass CheckId first. With the extension ".save", the id
// slot1 gives slot1.save in the data folder.
std::string LocalDataReadWrite::GetFullFilePath(const std::string& fileName) const {
    return fmt::format("{}/{}{}", DataFolderDirectoryPath, fileName, FileExtension);
}

bool LocalDataReadWrite::CheckId(const std::string& id) const {
    if (IsSafeSaveId(id)) {
        return true;
    }
    spdlog::error(
        "Недопустимый идентификатор сохранения \"{}\". Идентификатор должен быть непустым "
        "именем файла без разделителей пути и \"..\".",
        PrintableSaveId(id));
    return false;
}

bool LocalDataReadWrite::WriteFileAtomically(const std::string& path,
                                             std::span<const std::byte> bytes) const {
    // The new content goes to a side file, so until the rename the old save stays whole. O_TRUNC
    // clears anything left there by an interrupted write.
    const std::string temporary = fmt::format("{}.tmp", path);
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // fsync has to precede the rename; otherwise a power cut could leave the final name pointing
    // at content that had not reached the disk.
    bool written = file >= 0 && WriteAll(file, bytes) && ::fsync(file) == 0;
    // Saved now because close may change errno.
    const int failure = errno;
    if (file >= 0 && ::close(file) != 0) {
        written = false;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) {
        // The rename itself lives in the folder: flush it too, so it survives a power cut.
        const int folder = ::open(DataFolderDirectoryPath.c_str(), O_RDONLY | O_DIRECTORY);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return true;
    }
    spdlog::error("Не удалось записать файл. Путь - {}. Причина - {}.", path,
                  std::strerror(written ? errno : failure));
    ::unlink(temporary.c_str());
    return false;
}

// Fills path once the id is accepted, so the caller can name the file in its own reports.
std::optional<std::vector<std::byte>> LocalDataReadWrite::ReadSaveFile(const std::string& id,
                                                                       std::string& path) const {
    if (!CheckId(id)) {
        return std::nullopt;
    }
    path = GetFullFilePath(id);
    std::error_code status;
    if (!std::filesystem::exists(path, status)) {
        ReportMissingFile(path);
        return std::nullopt;
    }
    std::string error;
    auto bytes = ReadWholeFile(path, error);
    if (!bytes.has_value()) {
        ReportUnreadableFile(path, error);
    }
    return bytes;
}

std::optional<std::vector<std::byte>> LocalDataReadWrite::ReadWholeFile(const std::string& path,
                                                                        std::string& error) const {
    // O_NONBLOCK: a FIFO in the file's place must not block the open; it is refused below.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    // Checks the opened descriptor, not the path, so the type and size belong to the very file
    // being read.
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(file);
        error = "это не обычный файл";
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(info.st_size) > MaxFileBytes) {
        ::close(file);
        error = "файл слишком велик";
        return std::nullopt;
    }
    std::vector<std::byte> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended before the size from fstat, as when it shrank meanwhile; the
        // length check after the loop then refuses it.
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(file);
    if (done != bytes.size()) {
        error = "файл не читается";
        return std::nullopt;
    }
    return bytes;
}

void LocalDataReadWrite::ReportUnreadableFile(const std::string& path, const std::string& reason) {
    spdlog::error("Не удалось прочитать файл. Путь - {}. Причина - {}.", path, reason);
}

void LocalDataReadWrite::ReportMissingFile(const std::string& path) {
    spdlog::warn("Файл не найден. Путь - {}.", path);
}

}  // namespace Quillmere::Toolwright::SaveLoad
