// Writes every game sound as 16-bit mono 44.1 kHz WAV into --out. Run by the build
// (target grimhalde_sounds); the output depends only on this code, never on the machine.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/SoundRecipes.h"

namespace {

// Peak level of every sound: loud, with headroom for the mixer and for 16-bit rounding.
constexpr double PeakDb = -3.0;

// Converts the float samples to 16-bit PCM and writes them in one call. False means either that
// the open failed, which is logged here, or that fewer samples were written than given, which is
// not logged.
bool WriteWav(const std::filesystem::path& path, const SoundGen::Samples& samples) {
    SF_INFO info{};
    info.samplerate = SoundGen::SampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        // A failed open leaves no handle to ask, so null is passed to get the library's last
        // error.
        spdlog::error("soundgen: cannot write '{}': {}", path.string(), sf_strerror(nullptr));
        return false;
    }
    std::vector<short> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float x) {
        // The clamp keeps a sample beyond full scale from wrapping round in the cast to short. The
        // result lies in -32767..32767; 0.5 gives 16383.5 and rounds to 16384.
        return static_cast<short>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
    });
    const sf_count_t written =
        sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
    return written == static_cast<sf_count_t>(pcm.size());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sound effects"};
    std::string outDir;
    std::string only;
    app.add_option("--out", outDir, "Directory the WAV files are written to")->required();
    app.add_option("--only", only, "Write just this sound (name without .wav)");
    CLI11_PARSE(app, argc, argv);

    // With an error_code the failure comes back as a value instead of an exception; a folder that
    // already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
        spdlog::error("soundgen: cannot create '{}': {}", outDir, error.message());
        return 1;
    }
    int written = 0;
    for (const SoundGen::SoundRecipe& recipe : SoundGen::AllRecipes()) {
        if (!only.empty() && recipe.Name != only) {
            continue;
        }
        // A new generator from the recipe's own seed, so no random state carries over from the
        // sound before, whether or not --only skipped it.
        SoundGen::Rng rng(recipe.Seed);
        SoundGen::Samples samples = recipe.Make(rng);
        SoundGen::NormalizePeak(samples, PeakDb);
        if (!WriteWav(std::filesystem::path(outDir) / (recipe.Name + ".wav"), samples)) {
            return 1;
        }
        ++written;
    }
    // A name that matches no recipe exactly, case included, must fail here, or a mistyped --only
    // would pass as success.
    if (written == 0) {
        spdlog::error("soundgen: no sound is called '{}'", only);
        return 1;
    }
    return 0;
}
