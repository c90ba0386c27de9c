// The https connectivity check against a server of this machine whose certificate no system
// bundle knows: it fails as it must, and succeeds once the request carries that certificate as
// its bundle (as a phone's build carries its own, from the game's data).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/services/MainThreadQueue.h"
#include "engine/services/WebRequest.h"
#include "tests/flow/LoopbackHttpsServer.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using Engine::MainThreadQueue;
using Engine::WebRequest;
using Engine::WebRequestResult;

WebRequestResult Fetch(const std::string& url, const std::string& authorities) {
    auto request = WebRequest::Get(url, 5.0f);
    request->SetCertificateAuthorities(authorities);
    request->Send();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!request->IsDone() && std::chrono::steady_clock::now() < giveUp) {
        MainThreadQueue::Main().Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(request->IsDone());
    return request->Result();
}

TEST(CertificateAuthorities, AnUnknownAuthorityFailsTheCheckAndTheBundleThatNamesItPassesIt) {
    GrimhaldeTest::TemporaryFolder folder;
    GrimhaldeTest::LoopbackHttpsServer server(folder);
    ASSERT_TRUE(server.Started());
    const std::string pem = server.CertificatePem();
    ASSERT_NE(pem.find("BEGIN CERTIFICATE"), std::string::npos);
    MainThreadQueue::Main().Clear();

    ASSERT_TRUE(server.AwaitListening());
    const WebRequestResult trusted = Fetch(server.Url(), pem);
    EXPECT_EQ(trusted.Error, "");
    EXPECT_EQ(trusted.ResponseCode, 200);

    const WebRequestResult systemOnly = Fetch(server.Url(), "");
    EXPECT_NE(systemOnly.Error, "") << "the system's bundle does not know this certificate";
    EXPECT_EQ(systemOnly.ResponseCode, 0);

    const WebRequestResult wrong = Fetch(server.Url(), "not a certificate");
    EXPECT_NE(wrong.Error, "") << "a damaged bundle trusts nothing";
}

}  // namespace
