// The audio components' rules that need no ears: registration and authored fields, clamping,
// what Play does when it may not, the silent fallbacks, the listener choice and the clip loader.
// Everything here runs on silent devices whose clock is the stepped world's time.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/audio/ScratchDir.h"
#include "tests/support/FieldRoundTrip.h"

namespace {

using namespace Engine;

// A second of silence: only the length matters on a silent device.
std::shared_ptr<AudioClipAsset> SecondClip(AudioDevice& device) {
    // 44100 frames in one channel at 44100 Hz make exactly 1 s.
    const std::vector<float> samples(44100, 0.0f);
    return AudioClipAsset::FromClip(AudioClip::FromSamples(device, "second", samples, 1, 44100));
}

// A world whose AudioSystem is silent and clocked by the world's own real time.
class SilentWorldTest : public ::testing::Test {
protected:
    // The system goes in first because the clip below is made for its device.
    SilentWorldTest() {
        AudioDeviceSettings settings;
        settings.ForceSilent = true;
        // Asked anew whenever the device wants the time, so playback advances only when the world
        // is stepped and no test has to sleep.
        settings.Clock = [this] { return world.GetClock().unscaledTime; };
        audio = &world.AddSystem<AudioSystem>(settings);
        world.CreateScene("Test");
        clip = SecondClip(audio->Device());
    }

    // The name matters to tests that look for it in the log. The source starts with the shared
    // one-second clip and is not playing.
    AudioSource& NewSource(const char* name = "Speaker") {
        AudioSource& source = world.CreateObject(name).AddComponent<AudioSource>();
        source.SetClip(clip);
        return source;
    }

    void Run(double seconds) {
        // Repeated adding of 0.05 can end a hair short of the target, and the 1e-9 stops that from
        // costing an extra step. Other lengths round up to whole steps: 0.12 s would take three,
        // or 0.15 s.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05) {
            world.Step(0.05f);
        }
    }

    // Declared before the clip, so members are destroyed in the order that releases the fixture's
    // clip while the world and its audio system still exist.
    World world;
    // Not owned: the world holds the system.
    AudioSystem* audio = nullptr;
    std::shared_ptr<AudioClipAsset> clip;
};

// The problems are compared as a list with an empty one, so a failure prints what is wrong and not
// just that something is.
TEST(AudioTypesTest, RegistersTheComponentsAndEveryFieldComesBackAsWritten) {
    RegisterAudioTypes();
    World world;
    EXPECT_EQ(GrimhaldeTest::ProblemsOfRegisteredTypes(
                  world, {"AudioSource", "AudioListener", "AudioClipAsset"}),
              std::vector<std::string>{});
    // Methods are looked up by name, so renaming or unregistering either one shows here.
    EXPECT_NE(AudioSource::StaticType().FindMethod("Play"), nullptr);
    EXPECT_NE(AudioSource::StaticType().FindMethod("Stop"), nullptr);
}

// Reads authored values the way a scene file would hand them over.
class RecordingContext : public FieldReadContext {
public:
    // Collected instead of thrown, so the test can assert that reading the values raised none.
    void Error(const std::string& message) override { errors.push_back(message); }
    // References to objects are dropped; the values authored below contain none.
    void DeferObjectReference(const nlohmann::json&, std::function<void(GameObject*)>) override {}
    std::shared_ptr<Asset> LoadAsset(const std::string& path, const TypeInfo&) override {
        // Knows a single path and hands out the fixture's own clip, so the test can compare
        // pointers to see that the path was resolved.
        return path == "audio/voice.ogg" ? clip : nullptr;
    }
    std::shared_ptr<AudioClipAsset> clip;
    std::vector<std::string> errors;
};

// Writes the values through the registered fields, not the setters, so limits have to hold for
// values that came in by this way too.
TEST_F(SilentWorldTest, AuthoredFieldsReachTheSourceAndOutOfRangeValuesAreClamped) {
    RecordingContext context;
    context.clip = clip;
    GameObject& object = world.CreateObject("Ghost");
    object.SetActive(false);  // authored values are read before the source awakes
    AudioSource& source = object.AddComponent<AudioSource>();
    const nlohmann::json authored = {{"_clip", "audio/voice.ogg"},
                                     {"_volume", 1.5},
                                     {"_pitch", 0.8},
                                     {"_loop", true},
                                     {"_playOnAwake", true},
                                     {"_spatialBlend", 1.0},
                                     {"_minDistance", 2.0},
                                     {"_maxDistance", 1.0}};
    // Goes by the type's fields and looks each one up in the JSON, so a field without an authored
    // value keeps its default.
    for (const FieldInfo* field : AudioSource::StaticType().AllFields()) {
        if (authored.contains(field->name)) {
            EXPECT_TRUE(field->read(source, authored[field->name], context)) << field->name;
        }
    }
    EXPECT_TRUE(context.errors.empty());
    // Activation awakes the source, which by now has its clip and its play-on-awake flag and so
    // starts by itself.
    object.SetActive(true);
    EXPECT_EQ(source.Clip(), clip);
    // 1.5 was authored and 1 is the upper limit.
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    EXPECT_FLOAT_EQ(source.Pitch(), 0.8f);
    EXPECT_TRUE(source.Loop());
    EXPECT_FLOAT_EQ(source.MinDistance(), 2.0f);
    // The authored maximum of 1 lies below the minimum of 2 and is raised to it; the minimum wins.
    EXPECT_FLOAT_EQ(source.MaxDistance(), 2.0f);
    EXPECT_TRUE(source.IsPlaying()) << "play on awake";
}

TEST_F(SilentWorldTest, DefaultsAndSettersHoldTheirRanges) {
    AudioSource& source = NewSource();
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    EXPECT_FLOAT_EQ(source.Pitch(), 1.0f);
    EXPECT_FALSE(source.Loop());
    EXPECT_FALSE(source.PlayOnAwake());
    EXPECT_FLOAT_EQ(source.SpatialBlend(), 0.0f);
    struct Case {
        float Given, Volume, Blend;
    };
    // One input serves both setters since volume and blend share the range 0 to 1: -1 becomes 0,
    // 0.4 is kept and 2 becomes 1.
    for (const Case& c :
         {Case{-1.0f, 0.0f, 0.0f}, Case{0.4f, 0.4f, 0.4f}, Case{2.0f, 1.0f, 1.0f}}) {
        source.SetVolume(c.Given);
        source.SetSpatialBlend(c.Given);
        EXPECT_FLOAT_EQ(source.Volume(), c.Volume) << c.Given;
        EXPECT_FLOAT_EQ(source.SpatialBlend(), c.Blend) << c.Given;
    }
    source.SetMinDistance(5.0f);
    // A maximum below the current minimum is lifted to it, so 3 becomes 5 and the range cannot
    // turn inside out.
    source.SetMaxDistance(3.0f);
    EXPECT_FLOAT_EQ(source.MaxDistance(), 5.0f);
}

// Time counts seconds of the clip, not of the world: 1.5 s at pitch 0.5 give 0.75.
TEST_F(SilentWorldTest, PlayRunsForTheClipsLengthAtItsPitchAndStopEndsIt) {
    AudioSource& source = NewSource();
    source.SetPitch(0.5f);
    source.Play();
    Run(1.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.75, 1e-3);
    // Brings the total to 2.1 s, just past the 1 / 0.5 = 2 s that the clip lasts at this pitch.
    Run(0.6);
    EXPECT_FALSE(source.IsPlaying()) << "two seconds at half speed are over";
    // A looping clip does not end by itself, so only Stop can account for the silence below.
    source.SetLoop(true);
    source.Play();
    Run(0.5);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Stop goes back to the start; it does not hold the position.
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);
}

TEST_F(SilentWorldTest, PlayDoesNothingWhileTheSourceMayNotSound) {
    struct Case {
        const char* Why;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*Prepare)(AudioSource&);
    };
    const Case cases[] = {
        {"object inactive", [](AudioSource& s) { s.GetGameObject().SetActive(false); }},
        {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }},
        {"no clip", [](AudioSource& s) { s.SetClip(nullptr); }},
    };
    for (const Case& c : cases) {
        // A new source for each case, so one obstacle cannot hide behind another. The reason
        // doubles as the object's name.
        AudioSource& source = NewSource(c.Why);
        c.Prepare(source);
        source.Play();
        EXPECT_FALSE(source.IsPlaying()) << c.Why;
    }
}

TEST_F(SilentWorldTest, ChangingTheClipStopsItAndSettingTheSameClipDoesNot) {
    AudioSource& source = NewSource();
    source.SetLoop(true);
    source.Play();
    Run(0.3);
    // Setting the clip it already has must neither stop the source nor restart it, so the time
    // stays at 0.3.
    source.SetClip(clip);
    EXPECT_TRUE(source.IsPlaying()) << "the same clip is no change";
    EXPECT_NEAR(source.Time(), 0.3, 1e-3);
    // This clip holds the same silence but is another asset. Identity counts, not content, so the
    // source stops.
    source.SetClip(SecondClip(audio->Device()));
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SilentWorldTest, OneShotWithoutAClipIsAWarning) {
    AudioSource& source = NewSource();
    LogCapture log;
    // The source has a clip of its own, but a null one-shot does not fall back to it. The call is
    // survived and logged with the object's name, so the culprit can be found.
    source.PlayOneShot(nullptr, 2.0f);
    EXPECT_TRUE(log.Contains("warning", "'Speaker'"));
}

// Enabled listeners act like a stack: the latest is heard, and when it drops out the one before it
// takes over.
TEST_F(SilentWorldTest, TheLastEnabledListenerIsHeardAndLeftSourcesAreForgotten) {
    GameObject& menuCamera = world.CreateObject("MenuCamera");
    AudioListener& first = menuCamera.AddComponent<AudioListener>();
    GameObject& playerCamera = world.CreateObject("PlayerCamera");
    AudioListener& second = playerCamera.AddComponent<AudioListener>();
    EXPECT_EQ(audio->ActiveListener(), &second);
    // Deactivating takes effect at once, with no step in between, whereas the destroyed objects
    // below are checked after a step.
    playerCamera.SetActive(false);
    EXPECT_EQ(audio->ActiveListener(), &first);
    world.Destroy(menuCamera);
    // Destruction is deferred to the frame, so the system lets go of the listener during this
    // step.
    world.Step(0.02f);
    // With no listener left the answer is null, which callers have to expect.
    EXPECT_EQ(audio->ActiveListener(), nullptr);

    AudioSource& source = NewSource();
    EXPECT_EQ(audio->ActiveSourceCount(), 1u);
    // The source is not stopped first; destroying its object is enough to take it off the system's
    // list.
    world.Destroy(source.GetGameObject());
    world.Step(0.02f);
    EXPECT_EQ(audio->ActiveSourceCount(), 0u);
}

TEST(AudioSystemTest, WithoutADeviceTheWorldRunsSilentlyWithOneInfoLine) {
    LogCapture log;
    World world;
    AudioDeviceSettings settings;
    // A name that matches no device makes opening fail, and the system then falls back to silence
    // instead of reporting an error.
    settings.DeviceName = "No Such Output Device";
    AudioSystem& audio = world.AddSystem<AudioSystem>(settings);
    EXPECT_TRUE(audio.IsSilent());
    size_t silentLines = 0;
    for (const LogCapture::Line& line : log.Lines()) {
        silentLines += line.text.find("silent") != std::string::npos ? 1 : 0;
        // Applies to all captured lines, so a warning or error beside the expected message fails
        // the test too.
        EXPECT_EQ(line.level, "info") << line.text;
    }
    // Exactly one, so the fallback is neither hidden nor repeated.
    EXPECT_EQ(silentLines, 1u);
}

TEST(AudioSystemTest, AWorldWithoutOneStillPlaysOnTheSharedSilentDevice) {
    World world;
    world.CreateScene("Headless");
    // Makes sure the world did not get an audio system by itself, as the rest would then test the
    // ordinary path.
    ASSERT_EQ(world.GetSystem<AudioSystem>(), nullptr);
    ASSERT_TRUE(AudioSystem::DeviceOf(world).IsSilent());
    AudioSource& source = world.CreateObject("Radio").AddComponent<AudioSource>();
    // The clip must come from the same device the source will play on, which DeviceOf finds for a
    // world without a system.
    source.SetClip(SecondClip(AudioSystem::DeviceOf(world)));
    source.Play();
    // Ten steps of 0.05 s make 0.5 s, half of the clip.
    for (int i = 0; i < 10; ++i) {
        world.Step(0.05f);
    }
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5, 1e-3);
    // Eleven more bring it to 1.05 s. The step beyond 1 s keeps rounding from deciding whether the
    // clip is over.
    for (int i = 0; i < 11; ++i) {
        world.Step(0.05f);
    }
    EXPECT_FALSE(source.IsPlaying());
}

// Writes real files with libsndfile and loads them back, first by path and then through a stream.
// The stream part reuses the WAV file from the loop, so it has to come after it.
TEST(AudioClipLoaderTest, LoadsWavAndOggIntoAssetsAndNamesTheFileOnFailure) {
    const std::filesystem::path& dir = AudioTest::ScratchDir();
    AudioDeviceSettings settings;
    settings.ForceSilent = true;
    AudioDevice device(settings);
    struct Case {
        const char* File;
        int Format;
    };
    for (const Case& c : {Case{"creak.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                          Case{"drone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS}}) {
        const std::string path = (dir / c.File).string();
        // Zeroed first; for writing, libsndfile needs the rate, channels and format filled in
        // before the file is opened.
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 1;
        info.format = c.Format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        // There is no handle to ask after a failed open, and a null one makes sf_strerror report
        // that last failure.
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        // 11025 frames at 22050 Hz are 0.5 s, the length expected after loading.
        std::vector<float> samples(11025);
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = 0.3f * static_cast<float>(std::sin(0.1 * static_cast<double>(i)));
        }
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        // Closing flushes the data and completes the header, so it must come before the load.
        sf_close(file);
        // Two paths go in: the first is opened on disk, the second is the name the asset reports.
        const auto result = LoadAudioClipAsset(device, path, std::string("audio/") + c.File);
        ASSERT_TRUE(result.Ok()) << result.Error();
        EXPECT_EQ(result.Value()->AssetPath(), std::string("audio/") + c.File);
        EXPECT_NEAR(result.Value()->Length(), 0.5, 0.01) << c.File;
    }
    const std::string missing = (dir / "missing.wav").string();
    const auto failed = LoadAudioClipAsset(device, missing, "audio/missing.wav");
    EXPECT_FALSE(failed.Ok());
    // The message has to hold the path on disk, which tells more than the asset's name about where
    // the file was sought.
    EXPECT_NE(failed.Error().find(missing), std::string::npos) << failed.Error();
    EXPECT_EQ(AudioClipExtensions().size(), 2u);

    const auto loader = MakeAudioClipLoader(device);
    auto creakFile = AssetStream::OpenFile(dir / "creak.wav", "audio/creak.wav");
    ASSERT_TRUE(creakFile.Ok()) << creakFile.Error();
    const auto creak = loader(creakFile.Value());
    ASSERT_TRUE(creak.Ok()) << creak.Error();
    // The loader hands back a general asset, so the cast checks that it really is an audio clip.
    EXPECT_NE(std::dynamic_pointer_cast<AudioClipAsset>(creak.Value()), nullptr);
    // Bytes that are no sound fail with the file's name.
    AssetStream garbage = AssetStream::FromBytes("not a sound", missing);
    const auto none = loader(garbage);
    EXPECT_FALSE(none.Ok());
    EXPECT_NE(none.Error().find(missing), std::string::npos) << none.Error();
}

}  // namespace
