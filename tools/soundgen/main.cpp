// Writes every game sound, 44.1 kHz mono, as Ogg Vorbis into --out. Run by the build (target
// grimhalde_sounds); the samples depend only on this code, never on the machine. With --pcm-out
// the 16-bit samples each file was encoded from are written there too, as WAV, for the checks
// that compare builds sample by sample.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/SoundFileWriter.h"
#include "tools/soundgen/SoundRecipes.h"

namespace {

// Peak level of every sound: loud, with headroom for the mixer, for 16-bit rounding and for the
// small overshoot lossy coding adds to sharp attacks.
constexpr double PeakDb = -3.0;
// Vorbis quality: the lowest setting at which every sound, the shortest clicks too, measures like
// its samples in every third-octave band a player hears (see the generated-sound tests). Lower
// settings smear the clicks; this one ships all the sounds in about a seventh of their WAV size.
constexpr double DefaultQuality = 0.7;

std::vector<short> ToPcm16(const SoundGen::Samples& samples) {
    std::vector<short> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float x) {
        return static_cast<short>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}

bool MakeFolder(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        spdlog::error("soundgen: cannot create '{}': {}", dir, error.message());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sound effects"};
    std::string outDir;
    std::string pcmDir;
    std::string only;
    double quality = DefaultQuality;
    app.add_option("--out", outDir, "Directory the Ogg Vorbis files are written to")->required();
    app.add_option("--pcm-out", pcmDir, "Also write the samples each file encodes, as WAV, here");
    app.add_option("--only", only, "Write just this sound (name without extension)");
    app.add_option("--quality", quality, "Vorbis quality, 0 (smallest) to 1 (best)")
        ->check(CLI::Range(0.0, 1.0));
    CLI11_PARSE(app, argc, argv);

    if (!MakeFolder(outDir) || (!pcmDir.empty() && !MakeFolder(pcmDir))) {
        return 1;
    }
    int written = 0;
    for (const SoundGen::SoundRecipe& recipe : SoundGen::AllRecipes()) {
        if (!only.empty() && recipe.Name != only) {
            continue;
        }
        SoundGen::Rng rng(recipe.Seed);
        SoundGen::Samples samples = recipe.Make(rng);
        SoundGen::NormalizePeak(samples, PeakDb);
        const std::vector<short> pcm = ToPcm16(samples);
        const auto serial = static_cast<std::uint32_t>(recipe.Seed);
        if (!SoundGen::WriteOggVorbis(std::filesystem::path(outDir) / (recipe.Name + ".ogg"), pcm,
                                      quality, serial)) {
            return 1;
        }
        if (!pcmDir.empty() &&
            !SoundGen::WritePcmWav(std::filesystem::path(pcmDir) / (recipe.Name + ".wav"), pcm)) {
            return 1;
        }
        ++written;
    }
    if (written == 0) {
        spdlog::error("soundgen: no sound is called '{}'", only);
        return 1;
    }
    return 0;
}
