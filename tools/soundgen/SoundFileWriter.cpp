/*
 * Encodes 16-bit mono samples through libsndfile, with one shared routine behind both the WAV and
 * the Vorbis entry points. The Vorbis path takes a second pass: the finished file is read back
 * whole, its Ogg serial is replaced in memory, and the bytes are written over the same path. A
 * failure in either pass deletes that file.
 */
#include "tools/soundgen/SoundFileWriter.h"

#include <sndfile.h>

#include <fstream>
#include <iterator>
#include <vector>

#include <spdlog/spdlog.h>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/OggPages.h"

namespace SoundGen {

namespace {

bool WriteSamples(const std::filesystem::path& path, int format, std::span<const short> pcm,
                  const double* vorbisQuality) {
    SF_INFO info{};
    info.samplerate = SampleRate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        spdlog::error("soundgen: cannot write '{}': {}", path.string(), sf_strerror(nullptr));
        return false;
    }
    if (vorbisQuality != nullptr) {
        double quality = *vorbisQuality;
        // The setting has to reach the encoder before the first samples do. sf_command takes a
        // non-const pointer, hence the local copy.
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    const sf_count_t written =
        sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    // Closing finishes the encoded stream, so its result counts as much as the sample count, and
    // the handle is released before either is judged.
    const int closed = sf_close(file);
    if (written != static_cast<sf_count_t>(pcm.size()) || closed != 0) {
        spdlog::error("soundgen: writing '{}' stopped after {} of {} samples", path.string(),
                      static_cast<long long>(written), pcm.size());
        return false;
    }
    return true;
}

}  // namespace

bool WritePcmWav(const std::filesystem::path& path, std::span<const short> pcm) {
    return WriteSamples(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, pcm, nullptr);
}

bool WriteOggVorbis(const std::filesystem::path& path, std::span<const short> pcm, double quality,
                    std::uint32_t serial) {
    if (!WriteSamples(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, pcm, &quality)) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    std::vector<unsigned char> bytes;
    {
        // The inner scope closes this reader before the same path is reopened for truncation.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool written = SetOggSerial(bytes, serial);
    if (!written) {
        spdlog::error("soundgen: the encoder wrote '{}' as something other than Ogg pages",
                      path.string());
    } else {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes buffered bytes out while the stream can still report failure; a failed
        // open shows up here too.
        written = static_cast<bool>(out.flush());
        if (!written) {
            spdlog::error("soundgen: cannot write '{}'", path.string());
        }
    }
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return written;
}

}  // namespace SoundGen
