// The sounds, textures and interface pictures painted at build time come out byte for byte the
// same on every machine: a phone build and a desktop build ship the same game. A recipe changed
// on purpose changes its row; the failure prints the new value to paste in.
// Sounds are checked as the 16-bit samples the generator encodes. The shipped Ogg Vorbis files
// come from a floating-point encoder whose rounding may differ between processors; that they
// sound like these samples is the generated-sound tests' check.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct GeneratedFile {
    const char* Path;  // below the build's generated assets folder, or "pcm/" and a sound's name
    std::uint64_t Fnv1a;
};

std::string FullPath(const std::string& path) {
    const std::string pcm = "pcm/";
    if (path.starts_with(pcm)) {
        return std::string(GRIMHALDE_SOUND_PCM_DIR) + "/" + path.substr(pcm.size());
    }
    return std::string(GRIMHALDE_ASSETS_DIR) + "/" + path;
}

std::ostream& operator<<(std::ostream& os, const GeneratedFile& f) {
    return os << f.Path;
}

std::uint64_t Fnv1a64(const std::vector<char>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

const GeneratedFile kGenerated[] = {
    {"pcm/ambient_drone_loop.wav", 0xa46230ffb89be58du},
    {"pcm/bear_vanish.wav", 0x88189276d9d992d0u},
    {"pcm/cellar_door_open.wav", 0x491e5e6834574e12u},
    {"pcm/door_close_thud.wav", 0x3b321eaec1c47c46u},
    {"pcm/door_locked_rattle.wav", 0x752dac3db1ddab12u},
    {"pcm/door_open_creak.wav", 0xcc83cdab5d441b2eu},
    {"pcm/drawer_slide.wav", 0x69ae10bddcedc6ccu},
    {"pcm/flashlight_click.wav", 0xef24d7b338458141u},
    {"pcm/footstep_wood_1.wav", 0x81dc7825d85c3f29u},
    {"pcm/footstep_wood_2.wav", 0x6c40aa19881b6f99u},
    {"pcm/footstep_wood_3.wav", 0xa27dcbfc9f833885u},
    {"pcm/footstep_wood_4.wav", 0xa08a13d853aa51b7u},
    {"pcm/ghost_room_voices.wav", 0xdfdc1e3d3fbda373u},
    {"pcm/ghost_scream.wav", 0x620ed7c4cc43f803u},
    {"pcm/ghost_voice_loop.wav", 0x722ce6975d1bd6bbu},
    {"pcm/key_pickup.wav", 0x66ef563f0e1a848eu},
    {"pcm/laughter.wav", 0x01249067fd830648u},
    {"pcm/player_caught.wav", 0xe28d30b2741b1f88u},
    {"pcm/puzzle_piece_insert.wav", 0x5320589cba459368u},
    {"pcm/puzzle_piece_pickup.wav", 0x57ba36055351a23fu},
    {"pcm/radio_music_loop.wav", 0x2148338df8f1225bu},
    {"pcm/radio_switch.wav", 0x347939472bdb48e2u},
    {"pcm/trapdoor_creak.wav", 0x52c75a24c50c639eu},
    {"pcm/ui_click.wav", 0xff1d13d3da26329du},
    {"pcm/unlock_click.wav", 0xf415e6e41ba08d91u},
    {"textures/cellar_stone.png", 0x7a57910a638bbc74u},
    {"textures/floorboards.png", 0xc0c7a50a0b2fce86u},
    {"textures/landscape_dead_tree.png", 0x787515da22834994u},
    {"textures/landscape_house_on_the_hill.png", 0x40665d157bd7adb8u},
    {"textures/landscape_moonlit_sea.png", 0xd31e2988ffb8f452u},
    {"textures/panelling.png", 0xb37aa756f9d781ffu},
    {"textures/plaster.png", 0xe373429d070ad789u},
    {"textures/portrait_bearded_man.png", 0x3a3131f371e4bd0du},
    {"textures/portrait_lady.png", 0x19f341abf0e47c89u},
    {"textures/portrait_pale_girl.png", 0x2ea3c94c8d8de27du},
    {"textures/wallpaper.png", 0x44c4a00dc34d4a99u},
    {"textures/wallpaper_striped.png", 0x0c54120f3842cd39u},
    {"textures/wood.png", 0x35a07cd4aad37813u},
    {"ui/icon_pause.png", 0xec7d124868b66c02u},
    {"ui/icon_torch.png", 0x865e42efad80cd86u},
    {"ui/icon_use.png", 0xa84a0587194517b1u},
    {"ui/tutorial_hand.png", 0x86966d51aaa1139du},
};

class GeneratedAssetBytes : public ::testing::TestWithParam<GeneratedFile> {};

TEST_P(GeneratedAssetBytes, MatchTheRecordedBytes) {
    const GeneratedFile& file = GetParam();
    const std::string path = FullPath(file.Path);
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " was not generated";
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    char actual[19];
    std::snprintf(actual, sizeof actual, "0x%016llx",
                  static_cast<unsigned long long>(Fnv1a64(bytes)));
    EXPECT_EQ(Fnv1a64(bytes), file.Fnv1a) << file.Path << " now hashes to " << actual;
}

INSTANTIATE_TEST_SUITE_P(EveryGeneratedFile, GeneratedAssetBytes, ::testing::ValuesIn(kGenerated),
                         [](const auto& info) {
                             std::string name = info.param.Path;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

}  // namespace
