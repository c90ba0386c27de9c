// Packs the game's asset tree into one zip archive (grimhalde.pak), the form the installed game
// and a phone's package carry. The roots are read in order and the first one holding a path
// wins, as the game's own search does (the source assets before the generated ones). The
// archive is the same byte for byte from the same files: entries sorted, times fixed.
//
//     grimhalde_pakgen --out build/grimhalde.pak [--depfile FILE] ROOT...

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Pictures and sounds are compressed already, and a stored entry is read and sought in place
// (a long sound streams from it); the rest is text and a font, which deflate well.
bool StoredAsIs(const fs::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".png" || extension == ".ogg" || extension == ".wav";
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "grimhalde_pakgen: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    fs::path depfile;
    std::vector<fs::path> roots;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (argument == "--depfile" && i + 1 < argc) {
            depfile = argv[++i];
        } else if (!argument.starts_with("--")) {
            roots.emplace_back(argument);
        } else {
            return Fail("usage: grimhalde_pakgen --out FILE [--depfile FILE] ROOT...");
        }
    }
    if (out.empty() || roots.empty()) {
        return Fail("usage: grimhalde_pakgen --out FILE [--depfile FILE] ROOT...");
    }

    std::map<std::string, fs::path> files;  // asset path → the file that wins it
    for (const fs::path& root : roots) {
        std::error_code error;
        if (!fs::is_directory(root, error)) {
            return Fail("'" + root.string() + "' is not a folder");
        }
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file()) {
                files.emplace(it->path().lexically_relative(root).generic_string(), it->path());
            }
        }
        if (error) {
            return Fail("'" + root.string() + "' could not be listed: " + error.message());
        }
    }

    // Written beside the target and moved over it at the end: a build stopped halfway never
    // leaves a half archive where the game looks.
    const fs::path partial = out.string() + ".partial";
    std::error_code ignored;
    if (!out.parent_path().empty()) {
        fs::create_directories(out.parent_path(), ignored);
    }
    fs::remove(partial, ignored);
    int code = 0;
    zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (archive == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        return Fail("cannot create '" + partial.string() + "': " + why);
    }
    for (const auto& [path, file] : files) {
        zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
        if (source == nullptr) {
            zip_discard(archive);
            return Fail("cannot read '" + file.string() + "': " + zip_strerror(archive));
        }
        const zip_int64_t index = zip_file_add(archive, path.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            const std::string why = zip_strerror(archive);
            zip_discard(archive);
            return Fail("cannot add '" + path + "': " + why);
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        // 1 January 1980, midnight: the earliest time a zip entry can carry.
        constexpr zip_uint16_t Midnight = 0;
        constexpr zip_uint16_t FirstDay = (0 << 9) | (1 << 5) | 1;
        if (zip_set_file_compression(archive, entry, StoredAsIs(file) ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     StoredAsIs(file) ? 0 : 9) != 0 ||
            zip_file_set_dostime(archive, entry, Midnight, FirstDay, 0) != 0) {
            const std::string why = zip_strerror(archive);
            zip_discard(archive);
            return Fail("cannot set up '" + path + "': " + why);
        }
    }
    if (zip_close(archive) != 0) {
        const std::string why = zip_strerror(archive);
        zip_discard(archive);
        return Fail("cannot write '" + partial.string() + "': " + why);
    }
    fs::rename(partial, out);

    if (!depfile.empty()) {
        // Every file packed: the archive is made again when any of them changes.
        std::ofstream deps(depfile);
        deps << out.string() << ":";
        for (const auto& [path, file] : files) {
            std::string name = fs::absolute(file).string();
            for (size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at + 2)) {
                name.insert(at, "\\");
            }
            deps << " \\\n  " << name;
        }
        deps << "\n";
    }
    std::printf("grimhalde_pakgen: %zu files into %s\n", files.size(), out.c_str());
    return 0;
}
