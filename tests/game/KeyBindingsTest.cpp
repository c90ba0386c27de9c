/*
 * Checks the key bindings from both ends: how a chosen key is taken, swapped or refused, and how
 * the choices survive a save and a load. Two tables of cases drive Bind and Load, and single tests
 * cover the exact file text, the key labels and the action names. The binding cases start from
 * default-constructed bindings, so their expected swaps and messages depend on the default keys.
 * Each test that touches a file has a temporary folder of its own, so the tests can run in any
 * order.
 */
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/flow/KeyBindings.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFile.h"

using namespace ProjectGrimhalde;
using Engine::Key;

using GrimhaldeTest::ReadFile;
using GrimhaldeTest::WriteFile;

namespace {

// One row of the binding table. Every row starts from the defaults, so a row for Use on F expects
// Torch, the owner of F, to be swapped. The rows fill the fields by position, so the field order
// matters.
struct BindCase {
    const char* Name;
    ControlAction Action;
    Key Chosen;
    bool Bound;
    std::optional<ControlAction> Swapped;  ///< the action that took the old key
    // Compared word for word, for accepted keys as well as refused ones, so a change of wording in
    // KeyBindings must be made here too.
    const char* Message;
};

class BindingAKey : public testing::TestWithParam<BindCase> {};

// A free key is taken, a key of another action swaps, and the keys the game keeps for itself
// are refused with a reason the player can read; a refusal changes nothing.
TEST_P(BindingAKey, TakesSwapsOrRefusesClearly) {
    const BindCase& c = GetParam();
    KeyBindings keys;
    // Bind changes the object in place. This copy is what a refusal is compared with, and it still
    // knows the key the action had before a swap.
    const KeyBindings before = keys;
    const KeyBindings::BindResult result = keys.Bind(c.Action, c.Chosen);
    EXPECT_EQ(result.Bound, c.Bound);
    EXPECT_EQ(result.Swapped, c.Swapped);
    EXPECT_EQ(result.Message, c.Message);
    // A refused key leaves nothing more to look at: the checks below expect the action to own the
    // chosen key.
    if (!c.Bound) {
        EXPECT_EQ(keys, before);
        return;
    }
    EXPECT_EQ(keys.Of(c.Action), c.Chosen);
    // The displaced action must get the key that was given up. With Use put on F, Torch has to end
    // on E, which was Use's key before.
    if (c.Swapped) {
        EXPECT_EQ(keys.Of(*c.Swapped), before.Of(c.Action));
    }
    // Compares every pair of actions, not just the two that moved, so a swap that leaves a key
    // with two owners fails here. An action paired with itself is let through.
    for (const ControlAction a : KeyBindings::Actions) {
        for (const ControlAction b : KeyBindings::Actions) {
            EXPECT_TRUE(a == b || keys.Of(a) != keys.Of(b)) << "one key, one action";
        }
    }
}

// Choosing the key an action already has counts as bound and not as a swap: Torch on F again gives
// no swapped action. The Name of a row becomes the end of the test's name, so it must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Keys, BindingAKey,
    testing::Values(
        BindCase{"FreeKey", ControlAction::Use, Key::G, true, std::nullopt, "Use: G"},
        BindCase{"SameKeyAgain", ControlAction::Torch, Key::F, true, std::nullopt, "Torch: F"},
        BindCase{"TakenKeySwaps", ControlAction::Use, Key::F, true, ControlAction::Torch,
                 "Use: F. Torch is now on E"},
        BindCase{"WalkingKeySwaps", ControlAction::Forward, Key::S, true, ControlAction::Back,
                 "Walk forward: S. Walk back is now on W"},
        BindCase{"Space", ControlAction::Torch, Key::Space, true, std::nullopt, "Torch: Space"},
        BindCase{"PauseOnAKey", ControlAction::Pause, Key::P, true, std::nullopt, "Pause: P"},
        // Use would have to take Esc, which only pauses.
        BindCase{"SwapThatWouldGiveEsc", ControlAction::Pause, Key::E, false, std::nullopt,
                 "E is already Use's key"},
        BindCase{"Arrow", ControlAction::Use, Key::Up, false, std::nullopt,
                 "The arrow keys always walk"},
        BindCase{"EscapeForUse", ControlAction::Use, Key::Escape, false, std::nullopt,
                 "Esc is for pausing only"},
        BindCase{"PhoneBack", ControlAction::Pause, Key::Back, false, std::nullopt,
                 "Back always pauses"},
        BindCase{"Console", ControlAction::Torch, Key::F1, false, std::nullopt,
                 "F1 opens the console"},
        BindCase{"ConsoleQuote", ControlAction::Torch, Key::BackQuote, false, std::nullopt,
                 "` opens the console"},
        BindCase{"Fullscreen", ControlAction::Left, Key::F11, false, std::nullopt,
                 "F11 switches fullscreen"},
        BindCase{"Screenshot", ControlAction::Right, Key::F12, false, std::nullopt,
                 "F12 takes a screenshot"},
        BindCase{"NoSuchKey", ControlAction::Use, Key::Unknown, false, std::nullopt,
                 "That key cannot be chosen"}),
    [](const testing::TestParamInfo<BindCase>& info) { return std::string(info.param.Name); });

// Moves all seven actions to keys other than their defaults, so an action missing from the file
// would come back with its default key and fail the comparison.
TEST(ControlsFile, RoundTripsEveryActionByItsKeyName) {
    GrimhaldeTest::TemporaryFolder folder;
    const std::string path = folder.File("Settings/controls.json");
    KeyBindings keys;
    keys.Bind(ControlAction::Forward, Key::I);
    keys.Bind(ControlAction::Back, Key::K);
    keys.Bind(ControlAction::Left, Key::J);
    keys.Bind(ControlAction::Right, Key::L);
    keys.Bind(ControlAction::Use, Key::Return);
    keys.Bind(ControlAction::Torch, Key::Space);
    keys.Bind(ControlAction::Pause, Key::P);
    ASSERT_TRUE(keys.Save(path));
    // The whole text is compared, which fixes the order of the actions, the lower-case key names
    // and the lack of spaces.
    EXPECT_EQ(ReadFile(path), R"({"Forward":"i","Back":"k","Left":"j","Right":"l",)"
                              R"("Use":"return","Torch":"space","Pause":"p"})");
    EXPECT_EQ(KeyBindings::Load(path), keys);
    // Asked after Load, because it is loading that puts a damaged file aside; a file written by
    // Save must not be taken for one.
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

// One controls file and what loading it should give. Only the key of Use is stated; for damaged
// files the test compares all the keys with the defaults.
struct FileCase {
    const char* Name;
    const char* Text;  ///< null: no file
    Key Use;           ///< what Use reads as
    bool KeptAside;
};

class ControlsFileContents : public testing::TestWithParam<FileCase> {};

// A file that cannot be trusted is kept aside as it was, and every key is the default.
TEST_P(ControlsFileContents, GivesItsKeysOrTheDefaultsAndKeepsADamagedFileAside) {
    const FileCase& c = GetParam();
    GrimhaldeTest::TemporaryFolder folder;
    const std::string path = folder.File("Settings/controls.json");
    // Without this write the path stays empty, which is the case of a first start: defaults, and
    // nothing kept aside.
    if (c.Text != nullptr) {
        WriteFile(path, c.Text);
    }
    const KeyBindings keys = KeyBindings::Load(path);
    EXPECT_EQ(keys.Of(ControlAction::Use), c.Use);
    EXPECT_EQ(std::filesystem::exists(path + ".damaged"), c.KeptAside);
    // One bad entry condemns the whole file. The old text must be found unchanged under the new
    // name and the old path must be free, so the file is moved and not copied.
    if (c.KeptAside) {
        EXPECT_EQ(keys, KeyBindings{});
        EXPECT_EQ(ReadFile(path + ".damaged"), c.Text);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// An action missing from the file keeps its default, and an unknown one such as Crouch is ignored.
// Loading does not swap as Bind does: with only Use on f, Torch still has its default F, two
// actions share a key, and the file counts as damaged.
INSTANTIATE_TEST_SUITE_P(
    Contents, ControlsFileContents,
    testing::Values(FileCase{"Missing", nullptr, Key::E, false},
                    FileCase{"OneAction", R"({"Use":"g"})", Key::G, false},
                    FileCase{"NameInCapitals", R"({"Use":"G"})", Key::G, false},
                    FileCase{"OtherKeysLeftAlone", R"({"Use":"g","Crouch":"c"})", Key::G, false},
                    FileCase{"NotJson", R"({"Use":)", Key::E, true},
                    FileCase{"NotAnObject", R"(["g"])", Key::E, true},
                    FileCase{"NotAKeyName", R"({"Use":"hyper"})", Key::E, true},
                    FileCase{"NotAString", R"({"Use":7})", Key::E, true},
                    FileCase{"KeyKeptByTheGame", R"({"Use":"f12"})", Key::E, true},
                    FileCase{"TwoActionsOneKey", R"({"Use":"g","Torch":"g"})", Key::E, true},
                    FileCase{"ClashWithADefault", R"({"Use":"f"})", Key::E, true}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.Name); });

// On a French keyboard Z sits where W does: the keys screen and its messages say Z.
TEST(ControlsFile, ALetterIsLabelledAsTheKeyboardPrintsIt) {
    Engine::World world;
    auto& input = world.AddSystem<Engine::InputSystem>();
    // The source answers for W and A only. Its empty string for other keys means it has nothing to
    // say, and KeyLabel falls back to its own label, as for E below.
    input.SetKeyLabelSource([](Key key) {
        return key == Key::W ? std::string("Z") : key == Key::A ? std::string("Q") : std::string();
    });
    EXPECT_EQ(KeyBindings::KeyLabel(Key::W), "Z");
    EXPECT_EQ(KeyBindings::KeyLabel(Key::E), "E") << "what the layout does not say, by its place";
    EXPECT_EQ(KeyBindings::KeyLabel(Key::Escape), "Esc");
    KeyBindings keys;
    // Both keys in the message go through the source. Step left takes W, shown as Z, and Walk
    // forward gets the old A, shown as Q.
    EXPECT_EQ(keys.Bind(ControlAction::Left, Key::W).Message,
              "Step left: Z. Walk forward is now on Q");
}

// Action names are matched without regard to case, and an unknown name gives no action instead of
// a default one. No label source is set here, so W is labelled W.
TEST(ControlsFile, NamesAndLabelsReadAsThePlayerAndTheScriptsExpect) {
    EXPECT_EQ(KeyBindings::ActionFromName("torch"), ControlAction::Torch);
    EXPECT_EQ(KeyBindings::ActionFromName("FORWARD"), ControlAction::Forward);
    EXPECT_EQ(KeyBindings::ActionFromName("jump"), std::nullopt);
    EXPECT_EQ(KeyBindings::KeyLabel(Key::Escape), "Esc");
    EXPECT_EQ(KeyBindings::KeyLabel(Key::Return), "Enter");
    EXPECT_EQ(KeyBindings::KeyLabel(Key::W), "W");
    EXPECT_EQ(KeyBindings::KeyLabel(Key::F5), "F5");
    EXPECT_EQ(KeyBindings::KeyLabel(Key::Digit7), "7");
}

}  // namespace
