#include "engine/services/FileStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Reads the errno of the last failed call, so callers build their message before a close or unlink
// can change it.
std::string ErrnoText() {
    return std::strerror(errno);
}

// One write may accept fewer bytes than asked, so the loop goes on from where it stopped: if 4096
// of 10000 bytes are taken, the next call offers the remaining 5904. Empty text succeeds without a
// write.
bool WriteWhole(int descriptor, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same range is
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder's entry is on the disk too.
void SyncFolder(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

std::string FolderOf(const std::string& path) {
    // A bare name such as "save.json" has no parent part; "." stands for the current folder, which
    // can be opened and flushed.
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

bool FileStorage::Exists(const std::string& path) {
    std::error_code code;
    // The error_code overload does not throw; a path that cannot be examined counts as not
    // existing.
    return fs::exists(path, code);
}

FileStorage::ReadResult FileStorage::ReadAllText(const std::string& path, size_t maxBytes) {
    ReadResult result;
    // Without O_NONBLOCK a FIFO put in the file's place would block the open until a writer
    // comes; the check below then refuses anything that is not a regular file.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        // An absent file gets its own status, so callers can tell it from one that is there but
        // cannot be opened.
        if (errno == ENOENT) {
            result.status = ReadResult::Status::Missing;
            return result;
        }
        result.status = ReadResult::Status::Unreadable;
        result.message = "cannot open '" + path + "': " + ErrnoText();
        return result;
    }
    struct stat info {};
    // Checking the open descriptor and not the path means the file examined is the one read below,
    // even if the path is replaced meanwhile.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        result.status = ReadResult::Status::Unreadable;
        result.message = "'" + path + "' is not a regular file";
        return result;
    }
    // The limit is inclusive: with maxBytes 100, a file of 100 bytes passes and one of 101 is
    // refused before any read.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(descriptor);
        result.status = ReadResult::Status::TooLarge;
        result.message = "'" + path + "' has " + std::to_string(info.st_size) +
                         " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        return result;
    }
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.status = ReadResult::Status::Unreadable;
            result.message = "cannot read '" + path + "': " + ErrnoText();
            ::close(descriptor);
            return result;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
        // The file may grow while it is read; the bound holds for what is read too.
        if (text.size() > maxBytes) {
            ::close(descriptor);
            result.status = ReadResult::Status::TooLarge;
            result.message =
                "'" + path + "' is larger than the " + std::to_string(maxBytes) + " bytes allowed";
            return result;
        }
    }
    ::close(descriptor);
    result.status = ReadResult::Status::Ok;
    // The text is handed over only here, so a read that fails halfway leaves result.text empty.
    result.text = std::move(text);
    return result;
}

bool FileStorage::WriteAllTextAtomically(const std::string& path, const std::string& text,
                                         std::string& error, int* errorNumber) {
    const std::string temporary = path + ".tmp";
    const auto fail = [&](const std::string& what) {
        if (errorNumber != nullptr) {
            *errorNumber = errno;
        }
        error = what;
        error.append(": ").append(ErrnoText());
        return false;
    };
    // Without O_NONBLOCK a FIFO at the temporary path would block the open until a reader
    // comes, and O_NOFOLLOW keeps a link there from sending the text elsewhere; anything but a
    // regular file is refused below.
    const int descriptor =
        ::open(temporary.c_str(),
               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY, 0644);
    if (descriptor < 0) {
        return fail("cannot create '" + temporary + "'");
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        errno = EEXIST;
        return fail("cannot write '" + temporary + "': it is there and is not a regular file");
    }
    if (!WriteWhole(descriptor, text)) {
        const bool failed = fail("cannot write '" + temporary + "'");
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return failed;
    }
    if (::fsync(descriptor) != 0) {
        const bool failed = fail("cannot flush '" + temporary + "' to the disk");
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return failed;
    }
    if (::close(descriptor) != 0) {
        const bool failed = fail("cannot close '" + temporary + "'");
        ::unlink(temporary.c_str());
        return failed;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const bool failed = fail("cannot replace '" + path + "'");
        ::unlink(temporary.c_str());
        return failed;
    }
    SyncFolder(FolderOf(path));
    return true;
}

bool FileStorage::IsNonFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool FileStorage::Delete(const std::string& path, std::string& error) {
    // A file that was already gone counts as deleted.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        return true;
    }
    error = "cannot delete '" + path + "': " + ErrnoText();
    return false;
}

std::vector<std::string> FileStorage::ListFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code code;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the loop
    // with the names found so far.
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        std::error_code typeCode;
        // Symbolic links are listed too, whatever they point to.
        if (it->is_regular_file(typeCode) || it->is_symlink(typeCode)) {
            files.push_back(it->path().string());
        }
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

bool FileStorage::CreateFolder(const std::string& path, std::string& error) {
    std::error_code code;
    fs::create_directories(path, code);
    // Success is judged by whether the folder is there afterwards, so one that already existed is
    // fine.
    if (!fs::is_directory(path, code)) {
        error = "cannot create the folder '" + path + "'";
        return false;
    }
    return true;
}

namespace {

// Moves `path` to `target` only if nothing is there. link + unlink refuses an existing target;
// where links are not allowed (a file of another user, a file system without them) a rename
// that refuses to replace does the same.
bool MoveWithoutReplacing(const std::string& path, const std::string& target) {
    if (::link(path.c_str(), target.c_str()) == 0) {
        ::unlink(path.c_str());
        return true;
    }
    // errno stays EEXIST for MoveToFreeName, which then tries the next name. The rename below
    // reports a taken target the same way.
    if (errno == EEXIST) {
        return false;
    }
    return ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
}

// `base`, or `base.1`, `base.2`, ... : the first free name that `path` could be moved to.
std::string MoveToFreeName(const std::string& path, const std::string& base, std::string& error) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // For base "a.bad" the names tried are "a.bad", "a.bad.1" and so on up to "a.bad.999".
        const std::string target = attempt == 0 ? base : base + "." + std::to_string(attempt);
        if (MoveWithoutReplacing(path, target)) {
            // The folder with the new name is flushed before the one that lost the old name, as
            // the two can differ.
            SyncFolder(FolderOf(target));
            SyncFolder(FolderOf(path));
            return target;
        }
        // Another name would not cure any other error, so the search stops.
        if (errno != EEXIST) {
            error = "cannot move '" + path + "' to '" + target + "': " + ErrnoText();
            return {};
        }
    }
    error = "too many files named '" + base + "…'";
    return {};
}

}  // namespace

std::string FileStorage::KeepAside(const std::string& path, const std::string& subfolder,
                                   const std::string& suffix, std::string& error) {
    const fs::path source(path);
    const fs::path folder = fs::path(FolderOf(path)) / subfolder;
    // A link in the sub-folder's place would carry the kept file out of the folder it belongs
    // in; it is not followed.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        error = folder.string();
        error.append(" is a symbolic link, which is not followed");
        return {};
    }
    if (!CreateFolder(folder.string(), error)) {
        return {};
    }
    return MoveToFreeName(path, (folder / source.filename()).string() + suffix, error);
}

std::string FileStorage::KeepBeside(const std::string& path, const std::string& suffix,
                                    std::string& error) {
    return MoveToFreeName(path, path + suffix, error);
}

}  // namespace Engine
