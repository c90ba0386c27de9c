// Storage and web requests facing what an unlucky player or an attacker puts in their way.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include "engine/services/FileStorage.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/WebRequest.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"

using namespace Engine;
using GrimhaldeTest::LoopbackHttpServer;

namespace {

// Sends the request and waits for its end on the calling thread. The 20 second limit turns a
// request that never ends into a failed expectation instead of a hung test run.
WebRequestResult Finish(WebRequest& request) {
    request.Send();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        // The waiting thread plays the main loop here: work posted to the main-thread queue runs
        // only when somebody drains it.
        MainThreadQueue::Main().Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(request.IsDone()) << request.Url() << " never ended";
    return request.Result();
}

}  // namespace

TEST(HostileWebRequestTest, TimeOutsAreHeldBetweenATenthOfASecondAndAMinute) {
    // Positive values are clamped, so 0.0001 becomes 0.1 and 61 becomes 60, while zero and
    // negative ones mean "not given" and get the default. Infinity therefore splits by sign: plus
    // gives 60, minus gives the default.
    const std::pair<float, float> cases[] = {
        {0.0001f, 0.1f},
        {1e-30f, 0.1f},
        {0.1f, 0.1f},
        {2.5f, 2.5f},
        {60.0f, 60.0f},
        {61.0f, 60.0f},
        {1e30f, 60.0f},
        {std::numeric_limits<float>::infinity(), 60.0f},
        {0.0f, WebRequest::DefaultTimeoutSeconds},
        {-std::numeric_limits<float>::infinity(), WebRequest::DefaultTimeoutSeconds},
    };
    for (const auto& [given, used] : cases) {
        // The request is only built and never sent, so nothing has to listen at this address.
        EXPECT_EQ(WebRequest::Get("http://127.0.0.1/", given)->TimeoutSeconds(), used) << given;
    }
}

TEST(HostileWebRequestTest, ATinyTimeOutStillEndsTheRequestAgainstASilentServer) {
    // The connection itself succeeds, so the time-out is the only thing that can end this request.
    LoopbackHttpServer silent(LoopbackHttpServer::Mode::NeverAnswer);
    MainThreadQueue::Main().Clear();
    // Rounded to 0 ms, this one used to wait for ever.
    auto request = WebRequest::Get(silent.Url(), 0.0001f);
    EXPECT_FALSE(Finish(*request).Error.empty());
}

TEST(HostileWebRequestTest, OnlyWebAddressesAreFetched) {
    GrimhaldeTest::TemporaryFolder folder;
    const std::string page = folder.File("page.html");
    std::ofstream(page) << "<html>a page on the disk</html>";
    LoopbackHttpServer answering;
    MainThreadQueue::Main().Clear();
    // The upper-case FILE entry checks that letter case does not get a scheme through; the running
    // server is the one address that must work.
    const std::pair<std::string, bool> cases[] = {
        {"file://" + page, false},
        {"FILE://" + page, false},
        {"ftp://127.0.0.1/", false},
        {"dict://127.0.0.1/", false},
        {"gopher://127.0.0.1/", false},
        {page, false},
        {"", false},
        {answering.Url(), true},
    };
    for (const auto& [url, fetched] : cases) {
        EXPECT_EQ(WebRequest::IsWebAddress(url), fetched) << url;
        auto request = WebRequest::Get(url, 2.0f);
        // Refused addresses are sent as well: they must still finish, with an error, and not stay
        // pending.
        const WebRequestResult result = Finish(*request);
        EXPECT_EQ(result.Error.empty(), fetched) << url << ": " << result.Error;
    }
}

TEST(HostileStorageTest, AFifoOrAFolderInTheFilesPlaceIsRefusedWithoutBlocking) {
    GrimhaldeTest::TemporaryFolder folder;
    const std::string fifo = folder.File("save.json");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const FileStorage::ReadResult read = FileStorage::ReadAllText(fifo, 1024);
    EXPECT_EQ(read.status, FileStorage::ReadResult::Status::Unreadable);
    EXPECT_NE(read.message.find("not a regular file"), std::string::npos) << read.message;
    EXPECT_EQ(FileStorage::ReadAllText(folder.Path(), 1024).status,
              FileStorage::ReadResult::Status::Unreadable);
}
