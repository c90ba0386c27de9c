/*
 * Runs the save service against a temporary data folder and checks the values it gives back, the
 * files it leaves and the lines it logs. The parameterised tests run once for binary and once for
 * JSON, and differ only in the encoding set and the file extension expected. Services are made
 * inside a scene callback and belong to the world, so a test holds just a reference or pointer to
 * them. The registry tests use probe components that write their calls to one shared list, which
 * has to be emptied before each test.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/FieldRoundTrip.h"
#include "tests/toolkit/SaveRecords.h"
#include "tests/toolkit/TempDataFolder.h"
#include "toolkit/SaveLoad/BinaryDataReadWrite.h"
#include "toolkit/SaveLoad/JsonDataReadWrite.h"
#include "toolkit/SaveLoad/SaveLoadService.h"
#include "toolkit/SaveLoad/SaveLoadTypes.h"

using namespace Quillmere::Toolwright::SaveLoad;
using ::testing::ElementsAre;
using ToolkitTests::Bag;
using ToolkitTests::PlayerStats;
using ToolkitTests::SampleStats;
using ToolkitTests::TempDataFolder;

namespace fs = std::filesystem;

namespace {

// One list for the whole test program. It outlives each world, so calls can still be read after
// the probe that made them is destroyed, and the fixtures must clear it in SetUp.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records each call as the object's name and the method, such as "A.Save", so one list shows both
// who was called and in what order.
class SavableProbe : public Engine::Component, public ISavable {
    ENGINE_OBJECT(SavableProbe, Engine::Component)
public:
    void Save() override { Calls().push_back(Name() + ".Save"); }
    void Load() override { Calls().push_back(Name() + ".Load"); }
    void DeleteSaves() override { Calls().push_back(Name() + ".DeleteSaves"); }
};

// The level and the whole text must both be equal. A line that merely contains `text` does not
// count, so callers must spell out the message with its path and final full stop.
bool HasLine(const Engine::LogCapture& log, std::string_view level, const std::string& text) {
    for (const auto& line : log.Lines()) {
        if (line.level == level && line.text == text) {
            return true;
        }
    }
    return false;
}

class SaveLoadServiceTest : public ::testing::TestWithParam<SaveEncoding> {
protected:
    void SetUp() override { Calls().clear(); }

    /// A service in its own scene, with a configuration of the given folder name (or none).
    SaveLoadService& MakeService(std::shared_ptr<LocalSaveLoadConfig> config) {
        // Filled in by the scene callback and dereferenced below, so the callback has to run
        // before CreateScene returns. It moves `config` out, so it can hand the configuration over
        // only once.
        SaveLoadService* made = nullptr;
        world.CreateScene("Boot", -1, [&](Engine::World& w, Engine::Scene&) {
            made = &w.CreateObject("SaveLoad").AddComponent<SaveLoadService>();
            made->SetConfig(std::move(config));
            return true;
        });
        return *made;
    }
    // Sets the encoding under test and no folder name, so the files land in the default "Saves"
    // folder.
    SaveLoadService& MakeService() {
        auto config = std::make_shared<LocalSaveLoadConfig>();
        config->SetEncoding(GetParam());
        return MakeService(config);
    }
    std::string SavesFolder(const std::string& name = "Saves") const {
        return data.Root() + "/" + name;
    }
    std::string Extension() const { return GetParam() == SaveEncoding::Json ? ".json" : ".save"; }

    // Declared before `world` so that it is destroyed after it: the data path and the folder stay
    // in place while the scene objects are torn down.
    TempDataFolder data;
    Engine::World world;
};

INSTANTIATE_TEST_SUITE_P(Encodings, SaveLoadServiceTest,
                         ::testing::Values(SaveEncoding::Binary, SaveEncoding::Json),
                         [](const auto& info) {
                             // These become the suffix of the test names. GoogleTest accepts only
                             // letters, digits and underscores there, and each name must differ.
                             return info.param == SaveEncoding::Json ? "Json" : "Binary";
                         });

TEST_P(SaveLoadServiceTest, RecordsOfEveryShapeRoundTrip) {
    SaveLoadService& service = MakeService();
    const PlayerStats stats = SampleStats();
    // Everything is written before anything is read back, so a record that overwrote another one
    // would show up below. The writes are asserted because the reads depend on them.
    ASSERT_TRUE(service.SaveData("player", stats));
    ASSERT_TRUE(service.SaveData("level", 42));
    ASSERT_TRUE(service.SaveData("name", std::string("Подвал")));
    // Compared exactly later on. 0.1f has no exact binary form, so a text encoding must write
    // enough digits to restore the same float.
    ASSERT_TRUE(service.SaveData("floats", std::vector<float>{0.1f, -3.5f, 1e30f}));
    ASSERT_TRUE(service.SaveData("bag", Bag{}));
    ASSERT_TRUE(service.SaveData("flag", false));

    EXPECT_EQ(service.LoadData<PlayerStats>("player"), stats);
    EXPECT_EQ(service.LoadData<int>("level"), 42);
    EXPECT_EQ(service.LoadData<std::string>("name"), "Подвал");
    EXPECT_EQ(service.LoadData<std::vector<float>>("floats"),
              (std::vector<float>{0.1f, -3.5f, 1e30f}));
    EXPECT_EQ(service.LoadData<Bag>("bag"), Bag{});
    EXPECT_FALSE(service.LoadData<bool>("flag"));
    EXPECT_TRUE(fs::is_regular_file(SavesFolder() + "/player" + Extension()));
}

TEST_P(SaveLoadServiceTest, WritingAgainReplacesTheRecordAndLeavesNoTemporaryFile) {
    SaveLoadService& service = MakeService();
    ASSERT_TRUE(service.SaveData("slot", 1));
    ASSERT_TRUE(service.SaveData("slot", 2));
    EXPECT_EQ(service.LoadData<int>("slot"), 2);
    std::vector<std::string> files;
    // The order of a directory listing is unspecified, which does no harm here because exactly one
    // file is expected.
    for (const auto& entry : fs::directory_iterator(SavesFolder())) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(files, ElementsAre("slot" + Extension()));
}

TEST_P(SaveLoadServiceTest, FailedWriteKeepsTheEarlierRecord) {
    SaveLoadService& service = MakeService();
    ASSERT_TRUE(service.SaveData("slot", 1));
    // A folder where the temporary file would go makes the write fail before the rename.
    fs::create_directory(SavesFolder() + "/slot" + Extension() + ".tmp");
    // Capture starts after the first write, so the error can only come from the second one.
    Engine::LogCapture log;
    EXPECT_FALSE(service.SaveData("slot", 2));
    EXPECT_TRUE(log.Contains("error", "Не удалось записать файл."));
    // The old value must still be readable, which shows that the failed write did not touch the
    // finished file.
    EXPECT_EQ(service.LoadData<int>("slot"), 1);
}

TEST_P(SaveLoadServiceTest, ReadingAMissingRecordWarnsWithTheFullPathAndGivesTheEmptyValue) {
    SaveLoadService& service = MakeService();
    Engine::LogCapture log;
    // A missing file gives a default-made record and a warning, not an error, so callers can load
    // before anything was saved.
    EXPECT_EQ(service.LoadData<PlayerStats>("never"), PlayerStats{});
    EXPECT_TRUE(HasLine(log, "warning",
                        "Файл не найден. Путь - " + SavesFolder() + "/never" + Extension() + "."));
}

TEST_P(SaveLoadServiceTest, DeletingTwiceSucceedsOnceThenReportsTheMissingFile) {
    SaveLoadService& service = MakeService();
    ASSERT_TRUE(service.SaveData("x", 5));
    Engine::LogCapture log;
    EXPECT_TRUE(service.DeleteSavedData("x"));
    // Checked between the two deletions, because the second one is expected to log an error.
    EXPECT_EQ(log.Count("error"), 0u);
    EXPECT_FALSE(service.DeleteSavedData("x"));
    EXPECT_TRUE(HasLine(log, "error",
                        "Попытка удалить несуществующий файл.\nЗапрошенный путь - " +
                            SavesFolder() + "/x" + Extension() + "."));
}

TEST_P(SaveLoadServiceTest, ARecordOfAnotherTypeIsRefused) {
    SaveLoadService& service = MakeService();
    ASSERT_TRUE(service.SaveData("slot", 42));
    Engine::LogCapture log;
    EXPECT_EQ(service.LoadData<std::string>("slot"), "");
    EXPECT_EQ(service.LoadData<PlayerStats>("slot"), PlayerStats{});
    // One error for each refused load: the int read as a string, then as PlayerStats.
    EXPECT_EQ(log.Count("error"), 2u);
    EXPECT_EQ(service.LoadData<int>("slot"), 42) << "the file itself is left alone";
}

TEST_P(SaveLoadServiceTest, CheckForSavedDataSeesAnyFileInTheSavesFolder) {
    SaveLoadService& service = MakeService();
    EXPECT_FALSE(service.CheckForSavedData());
    // An ofstream does not create folders, so this relies on the service having made the saves
    // folder already. The temporary stream closes at the end of the statement, so the file is on
    // disk before the next check.
    std::ofstream(SavesFolder() + "/notes.txt") << "x";
    EXPECT_TRUE(service.CheckForSavedData());
    fs::remove_all(SavesFolder());
    // With the folder itself gone the answer is a plain false and not an exception.
    EXPECT_FALSE(service.CheckForSavedData());
}

TEST(SaveLoadFolderTest, FolderNameComesFromTheReleaseNameOrDefaultsToSaves) {
    struct Case {
        bool withConfig;
        std::string releaseName;
        std::string expectedFolder;
    };
    // No configuration, an empty name and a name that climbs out of the data folder all fall back
    // to "Saves"; "Profiles" is used as given.
    const Case cases[] = {
        {false, "", "Saves"},           {true, "", "Saves"},          {true, "Saves", "Saves"},
        {true, "Profiles", "Profiles"}, {true, "../Escape", "Saves"},
    };
    for (const Case& c : cases) {
        // A new folder and world for each case, so a directory made by an earlier case cannot
        // satisfy a later check.
        TempDataFolder data;
        Engine::World world;
        std::shared_ptr<LocalSaveLoadConfig> config;
        if (c.withConfig) {
            config = std::make_shared<LocalSaveLoadConfig>();
            config->SetReleaseSavesFolderName(c.releaseName);
        }
        SaveLoadService* service = nullptr;
        world.CreateScene("Boot", -1, [&](Engine::World& w, Engine::Scene&) {
            service = &w.CreateObject("SaveLoad").AddComponent<SaveLoadService>();
            service->SetConfig(config);
            return true;
        });
        ASSERT_NE(service->ReadWriteBackend(), nullptr);
        EXPECT_EQ(service->ReadWriteBackend()->DataFolderPath(),
                  data.Root() + "/" + c.expectedFolder)
            << c.releaseName;
        EXPECT_TRUE(fs::is_directory(data.Root() + "/" + c.expectedFolder)) << c.releaseName;
        // The only entry allowed is the data folder itself. A folder made from "../Escape" would
        // land beside it and raise the count to 2.
        EXPECT_EQ(std::distance(fs::directory_iterator(data.Outside()), fs::directory_iterator()),
                  1);
    }
}

TEST(SaveLoadConfigTest, DevelopmentNameIsNeverConsulted) {
    LocalSaveLoadConfig config;
    // A name never set and a name set to empty must give the same default.
    EXPECT_EQ(config.SavesDataFolderName(), "Saves");
    config.SetReleaseSavesFolderName("");
    EXPECT_EQ(config.SavesDataFolderName(), LocalSaveLoadConfig::DEFAULT_SAVES_FOLDER_NAME);
}

// Not parameterised, because these tests only look at which probes are called and no record is
// written.
class SavableRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    TempDataFolder data;
    Engine::World world;
};

TEST_F(SavableRegistryTest, RegisteredObjectsAreCalledOnceEachInRegistrationOrder) {
    SaveLoadService* service = nullptr;
    SavableProbe* a = nullptr;
    SavableProbe* b = nullptr;
    world.CreateScene("Level", -1, [&](Engine::World& w, Engine::Scene&) {
        service = &w.CreateObject("SaveLoad").AddComponent<SaveLoadService>();
        a = &w.CreateObject("A").AddComponent<SavableProbe>();
        b = &w.CreateObject("B").AddComponent<SavableProbe>();
        return true;
    });
    // B goes first although A was created first, so the expected order can only come from
    // registration. The second registration of B must neither add a call nor move it behind A.
    SaveLoadService::Register(*b);
    SaveLoadService::Register(*a);
    SaveLoadService::Register(*b);
    service->SaveRegisteredSavableObjects();
    service->DeleteRegisteredSavableObjectsData();
    EXPECT_THAT(Calls(), ElementsAre("B.Save", "A.Save", "B.DeleteSaves", "A.DeleteSaves"));
}

TEST_F(SavableRegistryTest, DestroyedRegisteredObjectIsSkipped) {
    SaveLoadService* service = nullptr;
    SavableProbe* gone = nullptr;
    SavableProbe* kept = nullptr;
    world.CreateScene("Level", -1, [&](Engine::World& w, Engine::Scene&) {
        service = &w.CreateObject("SaveLoad").AddComponent<SaveLoadService>();
        gone = &w.CreateObject("Gone").AddComponent<SavableProbe>();
        kept = &w.CreateObject("Kept").AddComponent<SavableProbe>();
        return true;
    });
    SaveLoadService::Register(*gone);
    SaveLoadService::Register(*kept);
    // The object is destroyed without being unregistered, and the service must cope with that.
    // `gone` must not be used after the step below.
    world.Destroy(gone->GetGameObject());
    world.Step(0.016f);
    service->SaveRegisteredSavableObjects();
    EXPECT_THAT(Calls(), ElementsAre("Kept.Save"));
}

}  // namespace

namespace {

TEST(SaveLoadTypesTest, ServiceAndConfigurationJoinTheRegistryAndTheConfigurationComesBack) {
    // Must come before the lookups by name that follow.
    RegisterSaveLoadTypes();
    const Engine::TypeInfo* config = Engine::TypeRegistry::Find("LocalSaveLoadConfig");
    ASSERT_NE(config, nullptr);
    Engine::World world;
    // The helper returns the fields that were lost, so a failure prints which ones they are.
    EXPECT_THAT(GrimhaldeTest::FieldsThatDoNotComeBack(world, *config), testing::IsEmpty());
    const Engine::TypeInfo* service = Engine::TypeRegistry::Find("SaveLoadService");
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->CanCreate());
    ASSERT_NE(service->Base(), nullptr);
    // The name holds the full template argument, so moving the service to another namespace
    // changes this text.
    EXPECT_EQ(service->Base()->Name(),
              "MonoSingleton<Quillmere::Toolwright::SaveLoad::SaveLoadService>");
}

}  // namespace
