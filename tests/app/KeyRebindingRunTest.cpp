// The player's own keys, played through the grimhalde executable, headless, by script: each
// action moved to another key acts on the new key and no longer on the old one; the keys screen
// worked by the keyboard alone; the controls file kept between runs, or kept aside when damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/app/WalkthroughRun.h"
#include "tests/support/TextFile.h"

namespace {

using GrimhaldeTest::GameFolder;
using GrimhaldeTest::Json;

constexpr const char* kToTheMansion = "wait 0.5\nclick PlayButton\nwait 4\n";
// In the mansion's hall, facing the empty room's door, close enough to use it.
constexpr const char* kAtTheDoor = "teleport -9.0 1.0 5.0\nface -9.0 1.2 6.0\nwait 0.5\n";

// An open stretch of the hall, facing along it.
constexpr const char* kWalkFrom = "teleport 0 1 5\nface 0 1.6 9\nframes 5\n";

enum class Effect { Walks, Uses, Torch, Pauses };

struct RebindCase {
    const char* Action;
    const char* OldKey;
    const char* NewKey;
    Effect What;
    const char* Arrow;  ///< walking: the arrow key that walks the same way
};

class ReboundAction : public testing::TestWithParam<RebindCase> {};

// What pressing (or, to walk, holding) `key` does, with dumps before and after.
std::string Try(const RebindCase& c, const std::string& key, const std::string& step) {
    const std::string before = "dump " + step + "-before.json\n";
    const std::string after = "dump " + step + "-after.json\n";
    if (c.What == Effect::Walks) {
        // From the same spot each time, short of the walls.
        return std::string(kWalkFrom) + before + "key down " + key + "\nwait 0.4\nkey up " + key +
               "\nframes 2\n" + after;
    }
    return before + "key press " + key + "\nwait 1\n" + after;
}

glm::vec3 Position(const Json& dump) {
    const Json& at = dump["game"]["player"]["position"];
    return {at[0].get<float>(), at[1].get<float>(), at[2].get<float>()};
}

glm::vec3 Walked(const GameFolder& run, const std::string& step) {
    glm::vec3 moved = Position(run.Dump(step + "-after")) - Position(run.Dump(step + "-before"));
    moved.y = 0.0f;
    return moved;
}

TEST_P(ReboundAction, ActsOnTheNewKeyAndNotTheOld) {
    const RebindCase& c = GetParam();
    GameFolder run;
    std::string script = std::string(kToTheMansion) + "bind " + c.Action + " " + c.NewKey +
                         "\nframes 2\ndump bound.json\n";
    if (c.What == Effect::Uses) {
        script += kAtTheDoor;
    }
    script += Try(c, c.OldKey, "old") + Try(c, c.NewKey, "new");
    if (c.What == Effect::Walks) {
        script += Try(c, c.Arrow, "arrow");
    } else if (c.What == Effect::Pauses) {
        script += Try(c, c.NewKey, "again");
    }
    ASSERT_EQ(run.Play(script + "quit\n"), 0) << run.Output();
    EXPECT_EQ(run.Dump("bound")["game"]["controls"][c.Action], c.NewKey);

    switch (c.What) {
        case Effect::Walks: {
            const glm::vec3 old = Walked(run, "old");
            const glm::vec3 now = Walked(run, "new");
            const glm::vec3 arrow = Walked(run, "arrow");
            EXPECT_LT(glm::length(old), 0.02f) << c.OldKey << " still walks";
            ASSERT_GT(glm::length(now), 0.3f) << c.NewKey << " does not walk";
            ASSERT_GT(glm::length(arrow), 0.3f);
            EXPECT_GT(glm::dot(now, arrow) / (glm::length(now) * glm::length(arrow)), 0.95f)
                << c.NewKey << " walks another way than the arrow " << c.Arrow;
            break;
        }
        case Effect::Uses:
            EXPECT_EQ(run.Dump("old-before")["game"]["detected"], "EmptyRoom_Door");
            EXPECT_EQ(run.Dump("old-after")["game"]["bear"]["shown"], false) << "the old key used";
            EXPECT_EQ(run.Dump("new-after")["game"]["bear"]["shown"], true);
            break;
        case Effect::Torch:
            EXPECT_EQ(run.Dump("old-after")["game"]["flashlight"]["on"], false);
            EXPECT_EQ(run.Dump("new-after")["game"]["flashlight"]["on"], true);
            break;
        case Effect::Pauses:
            EXPECT_EQ(run.Dump("old-after")["timeScale"], 1.0) << "the old key paused";
            EXPECT_EQ(run.Dump("new-after")["timeScale"], 0.0);
            EXPECT_EQ(run.Dump("new-after")["game"]["hud"]["pauseScreen"], true);
            EXPECT_EQ(run.Dump("again-after")["timeScale"], 1.0) << "the pause key resumes too";
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, ReboundAction,
                         testing::Values(RebindCase{"Forward", "w", "i", Effect::Walks, "up"},
                                         RebindCase{"Back", "s", "k", Effect::Walks, "down"},
                                         RebindCase{"Left", "a", "j", Effect::Walks, "left"},
                                         RebindCase{"Right", "d", "l", Effect::Walks, "right"},
                                         RebindCase{"Use", "e", "u", Effect::Uses, ""},
                                         RebindCase{"Torch", "f", "space", Effect::Torch, ""},
                                         RebindCase{"Pause", "escape", "p", Effect::Pauses, ""}),
                         [](const testing::TestParamInfo<RebindCase>& info) {
                             return std::string(info.param.Action);
                         });

std::string Presses(const std::string& key, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) {
        lines += "key press " + key + "\nframes 2\n";
    }
    return lines;
}

Json Focus(const Json& dump) {
    return dump["game"]["focus"];
}

// From the menu by keys alone: the settings screen's Keys, a new key for Use (Enter itself can
// be one: it is taken as the key, not as a press of the row), Esc leaves a wait without a
// change, a key of another action swaps, Reset keys, and Esc out of both screens. The next run
// starts with the keys chosen.
TEST(KeysScreenRun, WorkedByTheKeyboardAndKeptForTheNextRun) {
    GameFolder run;
    // Reading order on the settings screen: 16 rows across the two columns, then Keys, Back. The
    // keys screen opens with the focus on its top row, Walk forward; Use is the fifth.
    const std::string script =
        "wait 0.5\noption NoticeSeen on\nframes 1\nclick SettingsButton\nframes 2\n" +
        Presses("tab", 17) + "dump keys-focused.json\nkey press return\nframes 2\n" +
        "dump keys-open.json\n" + Presses("down", 4) + "dump on-use.json\n" +
        "key press return\nframes 2\nkey press return\nframes 2\ndump use-enter.json\n" +
        "key press return\nframes 2\nkey press escape\nframes 2\ndump cancelled.json\n" +
        "key press down\nframes 2\nkey press return\nframes 2\nkey press return\nframes 2\n" +
        "dump swapped.json\n" + "key press return\nframes 2\nkey press g\nframes 2\n" +
        "dump torch-g.json\n" + Presses("down", 2) + "dump on-reset.json\n" +
        "key press return\nframes 2\ndump reset.json\n" +
        "key press up\nframes 2\nkey press up\nframes 2\nkey press up\nframes 2\n"
        "key press return\nframes 2\n"
        "key press h\nframes 2\nkey press escape\nframes 2\ndump keys-closed.json\n"
        "key press escape\nframes 2\ndump settings-closed.json\nquit\n";
    ASSERT_EQ(run.Play(script), 0) << run.Output();

    EXPECT_EQ(Focus(run.Dump("keys-focused")), "SettingsKeysButton");
    EXPECT_EQ(Focus(run.Dump("keys-open")), "KeyForForward")
        << "the focus moves up onto the keys screen";
    EXPECT_EQ(Focus(run.Dump("on-use")), "KeyForUse");
    const Json enter = run.Dump("use-enter");
    EXPECT_EQ(enter["game"]["controls"]["Use"], "return") << "the key pressed while waiting";
    EXPECT_EQ(Focus(enter), "KeyForUse");
    const Json cancelled = run.Dump("cancelled");
    EXPECT_EQ(cancelled["game"]["controls"]["Use"], "return") << "Esc changed nothing";
    EXPECT_EQ(Focus(cancelled), "KeyForUse") << "Esc left the wait, not the screen";
    const Json swapped = run.Dump("swapped");
    EXPECT_EQ(swapped["game"]["controls"]["Torch"], "return");
    EXPECT_EQ(swapped["game"]["controls"]["Use"], "f") << "Use took the torch's old key";
    EXPECT_EQ(run.Dump("torch-g")["game"]["controls"]["Torch"], "g");
    EXPECT_EQ(Focus(run.Dump("on-reset")), "KeysResetButton");
    EXPECT_EQ(run.Dump("reset")["game"]["controls"],
              Json::parse(R"({"Forward":"w","Back":"s","Left":"a","Right":"d","Use":"e",)"
                          R"("Torch":"f","Pause":"escape"})"));
    const Json keysClosed = run.Dump("keys-closed");
    EXPECT_EQ(keysClosed["game"]["controls"]["Use"], "h");
    EXPECT_EQ(Focus(keysClosed), "SettingsKeysButton")
        << "Esc closed the keys screen back onto the button that opened it";
    EXPECT_EQ(Focus(run.Dump("settings-closed")), "PlayButton") << "and then the settings";

    ASSERT_EQ(run.Play("wait 0.5\ndump next.json\nquit\n"), 0) << run.Output();
    EXPECT_EQ(run.Dump("next")["game"]["controls"]["Use"], "h");
}

// A controller has no keys to give: A on a row waits, any button stops the wait with nothing
// changed and the screen still up, and B then backs out onto Keys.
TEST(KeysScreenRun, APadStopsTheWaitAndBacksOut) {
    GameFolder run;
    ASSERT_EQ(run.Play("wait 0.5\noption NoticeSeen on\nframes 1\nclick SettingsButton\n"
                       "frames 2\nclick SettingsKeysButton\nframes 2\npad press down\nframes 2\n"
                       "pad press a\nframes 2\npad press x\nframes 2\ndump stopped.json\n"
                       "pad press down\nframes 2\ndump moved.json\npad press b\nframes 2\n"
                       "dump closed.json\nquit\n"),
              0)
        << run.Output();
    const Json stopped = run.Dump("stopped");
    EXPECT_EQ(stopped["game"]["controls"], run.Dump("closed")["game"]["controls"]);
    EXPECT_EQ(stopped["game"]["controls"]["Forward"], "w");
    EXPECT_EQ(Focus(stopped), "KeyForForward");
    EXPECT_EQ(Focus(run.Dump("moved")), "KeyForBack") << "the pad moves the focus again";
    EXPECT_TRUE(Focus(run.Dump("closed")).get<std::string>().starts_with("Settings"));
}

// A damaged controls file is kept aside with a line naming it and the fault; the default keys
// work, and the first change writes a new file.
TEST(KeysScreenRun, ADamagedControlsFileIsKeptAsideAndTheDefaultsWork) {
    GameFolder run;
    const std::string file = run.Data() + "/Settings/controls.json";
    GrimhaldeTest::WriteFile(file, R"({"Use":"g","Torch":"g"})");
    ASSERT_EQ(
        run.Play(std::string(kToTheMansion) + "dump read.json\nkey press f\nframes 2\n"
                                              "dump lit.json\nbind Torch t\nframes 1\nquit\n"),
        0)
        << run.Output();
    EXPECT_EQ(run.Dump("read")["game"]["controls"]["Use"], "e");
    EXPECT_EQ(run.Dump("lit")["game"]["flashlight"]["on"], true);
    EXPECT_EQ(GrimhaldeTest::ReadFile(file + ".damaged"), R"({"Use":"g","Torch":"g"})");
    const std::string output = run.Output();
    EXPECT_NE(output.find("controls file '" + file +
                          "' cannot be used (Use and Torch have the "
                          "same key g)"),
              std::string::npos)
        << output;
    EXPECT_NE(GrimhaldeTest::ReadFile(file).find(R"("Torch":"t")"), std::string::npos);
}

// The script's bind refuses what the keys screen refuses, and says why.
TEST(KeysScreenRun, BindRefusesAKeyTheGameKeeps) {
    GameFolder run;
    EXPECT_EQ(run.Play("wait 0.5\nbind Use up\nbind Jump j\nbind Use hyper\ndump d.json\nquit\n"),
              3);
    EXPECT_EQ(run.Dump("d")["game"]["controls"]["Use"], "e");
    const std::string output = run.Output();
    EXPECT_NE(output.find("The arrow keys always walk"), std::string::npos) << output;
    EXPECT_NE(output.find("no action 'Jump'"), std::string::npos) << output;
    EXPECT_NE(output.find("no key 'hyper'"), std::string::npos) << output;
}

}  // namespace
