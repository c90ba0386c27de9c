#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

// How the generator stores a finished sound: the 16-bit samples it rounds to, kept as a plain
// WAV for the build's own checks, and the same samples compressed as the game ships them.
namespace SoundGen {

/// Writes 16-bit mono samples as a PCM WAV. False, with the reason logged, on failure.
bool WritePcmWav(const std::filesystem::path& path, std::span<const short> pcm);

/// Writes 16-bit mono samples as Ogg Vorbis at `quality` (0 smallest to 1 best). The stream's
/// serial number is `serial` rather than the encoder's random one, so the same samples always
/// give the same file. False, with the reason logged, on failure; no file is left behind then.
bool WriteOggVorbis(const std::filesystem::path& path, std::span<const short> pcm, double quality,
                    std::uint32_t serial);

}  // namespace SoundGen
