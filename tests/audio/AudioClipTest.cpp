// Clips load from WAV and OGG through libsndfile, on a real mixer (a loopback device) so the
// buffer upload runs too; bad files come back as messages naming them.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "tests/audio/LoopbackSession.h"
#include "tests/audio/ScratchDir.h"

// libsndfile 1.2.0 leaves a libvorbis info block behind when it gives up on a damaged Ogg file
// (the cut-short test below); the leak checker of a sanitizer build is told so here.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this function by its fixed C name and ignores leaks whose stack has a
    // function matching the pattern after "leak:"; other leaks are still reported.
    return "leak:vorbis_info_init\n";
}

namespace {

using Engine::AudioClip;

const std::filesystem::path& TempDir() {
    return AudioTest::ScratchDir();
}

// Writes a test tone of amplitude 0.5 in the given format, replacing a file already there. The
// sine advances by 0.05 radians per sample, not per frame, so the channels of one frame differ
// slightly. A failed ASSERT leaves just this function, and the calling test goes on.
void WriteSound(const std::string& path, int format, int channels, int rate, int frames) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // The samples are interleaved: 20000 stereo frames take 40000 floats, while sf_writef_float
    // below is told the frame count.
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    }
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

// One row of the format table. Format joins a libsndfile container with a sample encoding, and the
// stem of File is the name the loaded clip must carry.
struct ClipCase {
    std::string File;
    int Format;
    int Channels;
    int Rate;
    int Frames;
};

// The plain TESTs below can use this suite name too, because the parameterised ones are registered
// under the prefix Formats/.
class AudioClipLoadTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(AudioClipLoadTest, ReportsNameLengthChannelsAndRate) {
    const ClipCase c = GetParam();
    const std::string path = (TempDir() / c.File).string();
    WriteSound(path, c.Format, c.Channels, c.Rate, c.Frames);
    AudioTest::LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    {
        const auto result = AudioClip::Load(session.Device(), path);
        ASSERT_TRUE(result.Ok()) << result.Error();
        EXPECT_EQ(result.Value()->Name(), std::filesystem::path(c.File).stem().string());
        EXPECT_EQ(result.Value()->Channels(), c.Channels);
        EXPECT_EQ(result.Value()->SampleRate(), c.Rate);
        EXPECT_NEAR(result.Value()->Length(), double(c.Frames) / c.Rate, 1e-6);
        EXPECT_NE(result.Value()->BufferId(), 0u);
    }

    // A silent device keeps no samples but reads the same description.
    Engine::AudioDeviceSettings silentSettings;
    silentSettings.ForceSilent = true;
    Engine::AudioDevice silent(silentSettings);
    const auto quiet = AudioClip::Load(silent, path);
    ASSERT_TRUE(quiet.Ok()) << quiet.Error();
    EXPECT_EQ(quiet.Value()->Name(), std::filesystem::path(c.File).stem().string());
    EXPECT_EQ(quiet.Value()->Channels(), c.Channels);
    EXPECT_EQ(quiet.Value()->SampleRate(), c.Rate);
    EXPECT_EQ(quiet.Value()->FrameCount(), c.Frames);
    EXPECT_EQ(quiet.Value()->BufferId(), 0u);
}

TEST(AudioClipLoadTest, ACutShortFileIsAsLongAsWhatItHoldsOnEveryDevice) {
    const std::string path = (TempDir() / "cut_short.wav").string();
    // A 16-bit stereo frame takes 4 bytes after the 44-byte WAV header, so the cut leaves 36044 of
    // 80044 bytes, which is 9000 whole frames.
    WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, 20000);
    // The header still promises 20000 frames; 9000 remain.
    std::filesystem::resize_file(path, 44 + 9000 * 4);
    Engine::AudioDeviceSettings silentSettings;
    silentSettings.ForceSilent = true;
    Engine::AudioDevice silent(silentSettings);
    const auto quiet = AudioClip::Load(silent, path);
    ASSERT_TRUE(quiet.Ok()) << quiet.Error();
    EXPECT_EQ(quiet.Value()->FrameCount(), 9000);

    AudioTest::LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    {
        const auto sounding = AudioClip::Load(session.Device(), path);
        ASSERT_TRUE(sounding.Ok()) << sounding.Error();
        EXPECT_EQ(sounding.Value()->FrameCount(), quiet.Value()->FrameCount());
    }
}

// A silent device takes a compressed file's length from the file instead of decoding it all,
// so a damaged one must be found on opening, as on a sounding device.
TEST(AudioClipLoadTest, ACutShortOggIsRefusedOnEveryDeviceNamingTheFile) {
    const std::string path = (TempDir() / "cut_short.ogg").string();
    WriteSound(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050, 20000);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    Engine::AudioDeviceSettings silentSettings;
    silentSettings.ForceSilent = true;
    Engine::AudioDevice silent(silentSettings);
    AudioTest::LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    for (Engine::AudioDevice* device : {&silent, &session.Device()}) {
        const auto result = AudioClip::Load(*device, path);
        // The message is built only when the assertion fails, that is when the load succeeded, so
        // Value() is there to read.
        ASSERT_FALSE(result.Ok()) << "frames " << result.Value()->FrameCount();
        EXPECT_NE(result.Error().find(path), std::string::npos) << result.Error();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AudioClipLoadTest,
    ::testing::Values(
        ClipCase{"mono_pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 11025},
        ClipCase{"stereo_float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 4800},
        ClipCase{"mono_vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 22050},
        ClipCase{"stereo_vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 44100}));

TEST(AudioClipErrorTest, UnreadableFilesAreNamedInTheError) {
    const auto dir = TempDir();
    const std::string missing = (dir / "not_there.wav").string();
    const std::string text = (dir / "notes.wav").string();
    // The temporary stream is destroyed at the end of this statement, which closes the file, so
    // the text is written out before the load.
    std::ofstream(text) << "this is not a sound";
    const std::string surround = (dir / "surround.wav").string();
    // Unlike the other two, this is a sound file that libsndfile can read; it is refused for its
    // six channels, and the message has to give the count.
    WriteSound(surround, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 44100, 100);

    Engine::AudioDeviceSettings settings;
    settings.ForceSilent = true;
    Engine::AudioDevice device(settings);
    struct Bad {
        std::string Path;
        std::string Mentions;
    };
    for (const Bad& bad :
         {Bad{missing, "Cannot read"}, Bad{text, "Cannot read"}, Bad{surround, "6 channels"}}) {
        const auto result = AudioClip::Load(device, bad.Path);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.Error().find(bad.Path), std::string::npos) << result.Error();
        EXPECT_NE(result.Error().find(bad.Mentions), std::string::npos) << result.Error();
    }
}

}  // namespace

namespace {

// Catches log messages of warning level and above over the whole life of a device, a voice and two
// clips, and expects none. Weak pointers watch when each clip dies without keeping it alive.
TEST(AudioClipLifetimeTest, ReplacedAndDroppedClipsAreFreedWithoutMixerErrors) {
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    auto previous = spdlog::default_logger();
    auto logger = std::make_shared<spdlog::logger>("capture", sink);
    logger->set_level(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    std::weak_ptr<const AudioClip> first, second;
    {
        AudioTest::LoopbackSession session;
        ASSERT_TRUE(session.Opened());
        {
            Engine::AudioVoice voice(session.Device());
            auto a = AudioTest::SineClip(session.Device(), {{0.5, 440.0}}, 0.3f);
            auto b = AudioTest::SineClip(session.Device(), {{0.5, 660.0}}, 0.3f);
            first = a;
            second = b;
            // After the move the test holds no reference to the first clip, so its life depends on
            // the voice.
            voice.SetClip(std::move(a));
            voice.Play();
            voice.PlayOneShot(b);
            voice.SetClip(std::move(b));
            // Replacing a clip that was set to play must drop it at once; the voice may not hold
            // on to it until it is itself destroyed.
            EXPECT_TRUE(first.expired());
            voice.Play();
        }
        // The voice is gone but the session is still open here, so the second clip was let go
        // before its device.
        EXPECT_TRUE(second.expired());
    }
    // The logger is put back after the session has ended, so warnings given while it closes count
    // as well.
    spdlog::set_default_logger(previous);
    EXPECT_TRUE(sink->last_formatted().empty()) << sink->last_formatted().front();
}

}  // namespace
