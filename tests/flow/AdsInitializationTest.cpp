/*
 * Runs the ads start-up component in a real world, frame by frame, against loopback servers and
 * the local advertising service. Each test picks an address and a service behaviour, lets Run step
 * until the process-wide status leaves None, then checks that status, the log and the service. The
 * connectivity check comes first, and the service is initialised only when it passes. Because
 * status and service outlive a single world, ResetRun has to come before every Run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/services/Advertising.h"
#include "engine/services/CertificateBundle.h"
#include "engine/services/LocalAdvertisingService.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/ads/VendraAdsSDKInitialization.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"
#include "tests/flow/LoopbackHttpsServer.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::LoopbackHttpServer;

namespace {

// The folder is declared before the world, so the world is destroyed first, while its data folder
// still exists. GoogleTest builds a new fixture for each test, but the ads status and the service
// are process-wide and need the reset in SetUp.
class AdsInitialization : public ::testing::Test {
protected:
    // Without the reset, a status decided by an earlier test would end Run's loop before its first
    // frame.
    void SetUp() override {
        GrimhaldeTest::ResetRun(_folder.Path());
        _world.AddSystem<Engine::ServicesFrameSystem>();
    }

    // Creates the component aimed at `url` and steps frames until the status is decided.
    void Run(const std::string& url, float timeoutSeconds = 5.0f) {
        auto config = std::make_shared<ConnectivityCheckConfig>();
        config->_address = url;
        config->_timeoutSeconds = timeoutSeconds;
        Run(config);
    }
    void Run(const std::shared_ptr<ConnectivityCheckConfig>& config) {
        // Tests that call Run in a loop add one more object to the same world each time, and
        // _component points to the latest one.
        Engine::GameObject& object = _world.CreateObject("VendraAdsSDKInitialization");
        {
            // The fields are filled in while the batch is open, and it closes with this block, so
            // the component is complete before the first Step.
            Engine::World::ConstructionBatch batch(_world);
            auto& ads = object.AddComponent<VendraAdsSDKInitialization>();
            ads._androidGameId = "5500001";
            ads._connectivityCheck = config;
            _component = &ads;
        }
        // A wall-clock limit keeps a check that never ends from hanging the tests: the loop stops
        // after 20 seconds with the status still None, which no test here accepts.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (VendraAdsSDKData::InitializationStatus() == InitializationStatusType::None &&
               std::chrono::steady_clock::now() < giveUp) {
            _world.Step(0.016f);
            // A step moves world time by 16 ms, while the pause is only about 1 ms of real time.
            // The pause lets the network request progress without the loop spinning at full speed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    Engine::LocalAdvertisingService& Service() { return *Engine::Advertising::Local(); }

    GrimhaldeTest::TemporaryFolder _folder;
    Engine::World _world;
    VendraAdsSDKInitialization* _component = nullptr;
};

}  // namespace

TEST_F(AdsInitialization, WithTheInternetTheServiceComesUp) {
    LoopbackHttpServer server;
    Engine::LogCapture log;
    Run(server.Url());
    EXPECT_EQ(VendraAdsSDKData::InitializationStatus(), InitializationStatusType::Successful);
    // Exactly one request shows that the check is not repeated while frames go on.
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(_component->_gameId, "5500001");
    EXPECT_TRUE(_component->_testMode) << "test mode unless the scene says otherwise";
    const auto lines = log.Lines();
    std::vector<std::string> texts;
    for (const auto& line : lines) {
        // The word is searched for without its first letter, so both "internet" and "Internet"
        // match. Lines naming Vendra are collected at whatever level they have, so an extra
        // warning or a repeated message breaks the exact comparison below, which also fixes the
        // order.
        if (line.level == "info" && line.text.find("nternet") != std::string::npos) {
            texts.push_back(line.text);
        } else if (line.text.find("Vendra") != std::string::npos) {
            texts.push_back(line.text);
        }
    }
    const std::vector<std::string> expected = {"Has internet connection.",
                                               "Vendra Ads initialization complete."};
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(Service().IsInitialized());
}

TEST_F(AdsInitialization, WithoutTheInternetTheStatusIsFailedAndTheServiceUntouched) {
    Engine::LogCapture log;
    Run(LoopbackHttpServer::ClosedPortUrl());
    EXPECT_EQ(VendraAdsSDKData::InitializationStatus(), InitializationStatusType::Failed);
    EXPECT_TRUE(log.Contains("info", "No internet connection."));
    EXPECT_FALSE(log.Contains("Has internet connection."));
    // A failed check has to stop the start-up before the service is asked to initialise.
    EXPECT_FALSE(Service().IsInitialized());
}

TEST_F(AdsInitialization, AServerThatNeverAnswersEndsInFailedAfterTheTimeOut) {
    LoopbackHttpServer silent(LoopbackHttpServer::Mode::NeverAnswer);
    Engine::LogCapture log;
    // The 0.3 second limit is far below Run's own 20 seconds, so a Failed status comes from the
    // request timing out; had Run given up, the status would still be None.
    Run(silent.Url(), 0.3f);
    EXPECT_EQ(VendraAdsSDKData::InitializationStatus(), InitializationStatusType::Failed);
    EXPECT_TRUE(log.Contains("info", "No internet connection."));
}

TEST_F(AdsInitialization, EveryOtherOutcomeEndsInAFinalStatusWithALogLine) {
    struct Case {
        const char* name;
        Engine::LocalAdvertisingService::Behaviour behaviour;
        InitializationStatusType status;
        const char* line;
    };
    // Each behaviour starts from the defaults and changes one field, so each case differs from a
    // normal start in one respect only.
    Engine::LocalAdvertisingService::Behaviour refused, unsupported, already;
    refused.InitializationFailure = Engine::AdsInitializationError::InternalError;
    unsupported.Supported = false;
    already.AlreadyInitialized = true;
    const Case cases[] = {
        {"refused", refused, InitializationStatusType::Failed,
         "Vendra Ads Initialization Failed: InternalError - the local test service was told to "
         "fail"},
        {"unsupported", unsupported, InitializationStatusType::Failed,
         "Vendra Ads not supported on this device."},
        {"already initialised", already, InitializationStatusType::Successful,
         "Vendra Ads already initialized."},
    };
    // One answering server serves all the cases: the connectivity check passes each time, and the
    // outcome depends on the service alone.
    LoopbackHttpServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: ResetRun also resets the local service, so a behaviour set before it
        // would be lost. It also puts the status back to None, without which Run would return at
        // once with the previous case's result.
        GrimhaldeTest::ResetRun(_folder.Path());
        Service().SetBehaviour(c.behaviour);
        // A capture made anew for each case keeps a line logged by an earlier one from satisfying
        // the checks.
        Engine::LogCapture log;
        Run(server.Url());
        EXPECT_EQ(VendraAdsSDKData::InitializationStatus(), c.status);
        EXPECT_TRUE(log.Contains("info", c.line));
        EXPECT_TRUE(log.Contains("info", "Has internet connection."));
    }
}

TEST_F(AdsInitialization, AnAddressOffTheWebCountsAsNoConnection) {
    GrimhaldeTest::TemporaryFolder pages;
    const std::string page = pages.File("index.html");
    // The page really exists and can be read, so the failure comes from the kind of address and
    // not from a missing file. The unnamed stream closes at the end of the statement, which puts
    // the text on disk before Run.
    std::ofstream(page) << "<html>a page on this machine</html>";
    Engine::LogCapture log;
    Run("file://" + page);
    EXPECT_EQ(VendraAdsSDKData::InitializationStatus(), InitializationStatusType::Failed);
    EXPECT_TRUE(log.Contains("info", "No internet connection."));
    EXPECT_FALSE(Service().IsInitialized());
}

TEST_F(AdsInitialization, ATimeOutThatWouldRoundToNoLimitStillEnds) {
    LoopbackHttpServer silent(LoopbackHttpServer::Mode::NeverAnswer);
    Engine::LogCapture log;
    // 0.0001 seconds is 0.1 ms, which cut to whole milliseconds would be 0. With no limit this
    // silent server would keep the check undecided until Run gives up, leaving None instead of
    // Failed.
    Run(silent.Url(), 0.0001f);
    EXPECT_EQ(VendraAdsSDKData::InitializationStatus(), InitializationStatusType::Failed);
    EXPECT_TRUE(log.Contains("info", "No internet connection."));
}

// An https check to a server whose authority only the game's own bundle names: the setting,
// a ".pem" file among the data, is what lets it through.
TEST_F(AdsInitialization, AnHttpsCheckPassesWithTheBundleTheSettingNamesAndFailsWithoutIt) {
    GrimhaldeTest::LoopbackHttpsServer server(_folder);
    ASSERT_TRUE(server.Started());
    // The server must be accepting connections first; otherwise a refused connection could pass
    // for a certificate failure in the second round.
    ASSERT_TRUE(server.AwaitListening());
    const std::filesystem::path root = _folder.File("data");
    std::filesystem::create_directories(root / "config");
    std::filesystem::create_directories(root / "certs");
    // The copy goes under the asset root because the setting names the bundle by a path relative
    // to it, "certs/local.pem".
    std::filesystem::copy_file(server.CertificateFile(), root / "certs/local.pem");
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "with the bundle" : "with the system's");
        GrimhaldeTest::ResetRun(_folder.File(named ? "with" : "without"));
        // Each round writes the same file again; only the first includes the certificate setting.
        // The closing "}}" ends the fields and then the whole object. The stream is a temporary,
        // so the file is complete and closed before the database reads it.
        std::ofstream(root / "config/Check.json")
            << R"({"type": "ConnectivityCheckConfig", "fields": {"_address": ")" << server.Url()
            << R"(", "_timeoutSeconds": 5.0)"
            << (named ? R"(, "_certificateAuthorities": "certs/local.pem")" : "") << "}}";
        RegisterAdsTypes();  // the configuration's type, read from its file
        // A new database for each round means the second one reads the rewritten file, not a
        // configuration held from the first.
        Engine::AssetDatabase assets({root});
        // The loader has to be registered before Load, because the configuration refers to a
        // ".pem" asset and its text is expected to be available as soon as Load returns.
        assets.RegisterLoader(".pem", Engine::CertificateBundle::Load);
        const auto config = assets.Load<ConnectivityCheckConfig>("config/Check.json");
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->CertificateAuthorities().empty(), !named);
        Run(config);
        EXPECT_EQ(VendraAdsSDKData::InitializationStatus(),
                  named ? InitializationStatusType::Successful : InitializationStatusType::Failed);
    }
}
