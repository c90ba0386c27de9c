/*
 * Exercises the engine's services in one process: simulated advertisements, the main-thread work
 * queue, HTTP requests, file storage and the persistent data folder. Advertisement and request
 * callbacks arrive through MainThreadQueue, so nothing is heard until a test drains it, and the
 * tests move time on by draining in loops. The main queue is shared by the whole process, which is
 * why the request tests clear it before they send. Loopback servers that answer or stay silent
 * produce success and timeout locally. The storage tests write only inside temporary folders.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/FileStorage.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/PersistentDataFolder.h"
#include "engine/services/WebRequest.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"

using namespace Engine;
using GrimhaldeTest::LoopbackHttpServer;

namespace {

// Records every callback with the drain (frame) it arrived in.
class AdRecorder : public Component, public IAdsLoadListener, public IAdsShowListener {
    ENGINE_OBJECT(AdRecorder, Component)
public:
    std::vector<std::string> calls;
    int frame = 0;
    int* heard = nullptr;  ///< counts callbacks where a test can read it after the component went

    void OnAdLoaded(const std::string& id) override { Note("loaded " + id); }
    void OnAdFailedToLoad(const std::string& id, AdsLoadError error, const std::string&) override {
        Note("load failed " + id + " " + ToString(error));
    }
    void OnShowFailure(const std::string& id, AdsShowError error, const std::string&) override {
        Note("show failed " + id + " " + ToString(error));
    }
    void OnShowStart(const std::string& id) override { Note("start " + id); }
    void OnShowClick(const std::string& id) override { Note("click " + id); }
    void OnShowComplete(const std::string& id, AdsShowCompletionState state) override {
        Note("complete " + id + " " + ToString(state));
    }

private:
    void Note(const std::string& what) {
        calls.push_back(std::to_string(frame) + ": " + what);
        if (heard != nullptr) {
            ++*heard;
        }
    }
};

class LocalAds : public ::testing::Test {
protected:
    // The world owns the recorder and _recorder merely points at it, so it must not be used once a
    // test has destroyed its object. The default behaviour leaves the service uninitialised, which
    // the refusal test relies on; the other tests call InitializeNow first.
    void SetUp() override {
        GrimhaldeTest::ResetRun(_folder.Path());
        _recorder = &_world.CreateObject("Recorder").AddComponent<AdRecorder>();
        _service.SetBehaviour({});
    }
    // Each frame counts up, drains, then ticks, so whatever a tick posts is delivered by the next
    // frame's drain. The default of 0.125 s is exact in binary, so ticks add up without rounding:
    // 40 of them make exactly 5 s.
    void Frames(int count, float seconds = 0.125f) {
        for (int i = 0; i < count; ++i) {
            ++_recorder->frame;
            MainThreadQueue::Main().Drain();
            _service.Tick(seconds);
        }
    }
    void InitializeNow() {
        LocalAdvertisingService::Behaviour behaviour;
        behaviour.AlreadyInitialized = true;
        _service.SetBehaviour(behaviour);
    }

    GrimhaldeTest::TemporaryFolder _folder;
    World _world;
    LocalAdvertisingService _service;
    AdRecorder* _recorder = nullptr;
};

}  // namespace

TEST_F(LocalAds, CallbacksArriveOnLaterFramesAndAShowRunsItsCountdown) {
    InitializeNow();
    _service.Load("Rewarded_Android", _recorder);
    EXPECT_TRUE(_recorder->calls.empty()) << "never inside the call";
    Frames(1);
    _service.Show("Rewarded_Android", Handle<IAdsShowListener>(_recorder));
    ASSERT_TRUE(_service.Showing().has_value());
    Frames(1);
    _service.PressAd();
    _service.PressClose();  // not yet: the countdown runs
    // Frames 2 to 41 tick 40 times, which fills the 5 s; the completion is then delivered by the
    // drain of frame 42. The 20 frames after that show that nothing more arrives.
    Frames(60);             // 7.5 s of a 5 s advertisement
    EXPECT_FALSE(_service.Showing().has_value());
    const std::vector<std::string> expected = {
        "1: loaded Rewarded_Android", "2: start Rewarded_Android", "3: click Rewarded_Android",
        "42: complete Rewarded_Android Completed"};
    EXPECT_EQ(_recorder->calls, expected);
}

TEST_F(LocalAds, EachStepCanFailOrBeRefused) {
    // Not initialised: loading and showing are refused.
    _service.Load("U", _recorder);
    _service.Show("U", Handle<IAdsShowListener>(_recorder));
    Frames(1);
    // Initialised, told to fail loading; then showing an ad that never loaded.
    LocalAdvertisingService::Behaviour failing;
    failing.AlreadyInitialized = true;
    failing.LoadFailure = AdsLoadError::NoFill;
    _service.SetBehaviour(failing);
    _service.Load("U", _recorder);
    // Called before the load has been answered, so nothing is ready to show. The refusal is logged
    // in addition to the load's own failure, in the same drain.
    _service.Show("U", Handle<IAdsShowListener>(_recorder));
    Frames(1);
    // Loads, but showing fails; then a skipped show.
    failing.LoadFailure.reset();
    failing.ShowFailure = AdsShowError::VideoPlayerError;
    _service.SetBehaviour(failing);
    _service.Load("U", _recorder);
    Frames(1);
    _service.Show("U", Handle<IAdsShowListener>(_recorder));
    Frames(1);
    failing.ShowFailure.reset();
    _service.SetBehaviour(failing);
    _service.Load("U", _recorder);
    Frames(1);
    // The second show is refused because the first is already running, and the skip ends the
    // first. All three answers wait for one drain and keep the order of the calls.
    _service.Show("U", Handle<IAdsShowListener>(_recorder));
    _service.Show("U", Handle<IAdsShowListener>(_recorder));
    _service.PressSkip();
    Frames(1);
    const std::vector<std::string> expected = {"1: load failed U InitializeFailed",
                                               "1: show failed U NotInitialized",
                                               "2: load failed U NoFill",
                                               "2: show failed U NotReady",
                                               "3: loaded U",
                                               "4: show failed U VideoPlayerError",
                                               "5: loaded U",
                                               "6: start U",
                                               "6: show failed U AlreadyShowing",
                                               "6: complete U Skipped"};
    EXPECT_EQ(_recorder->calls, expected);
}

TEST_F(LocalAds, ADestroyedListenerGetsNoCallback) {
    InitializeNow();
    int heardByTheDestroyed = 0;
    _recorder->heard = &heardByTheDestroyed;
    AdRecorder& survivor = _world.CreateObject("Survivor").AddComponent<AdRecorder>();
    _service.Load("U", _recorder);
    _service.Load("U", &survivor);
    _world.Destroy(_recorder->GetGameObject());
    _world.Step(0.016f);
    Frames(0);
    // Drained directly because a counted frame would write to the recorder, which is gone by now.
    // The survivor's own frame number is never advanced, hence its prefix 0.
    MainThreadQueue::Main().Drain();
    EXPECT_EQ(heardByTheDestroyed, 0);
    EXPECT_EQ(survivor.calls, std::vector<std::string>{"0: loaded U"})
        << "the load was answered, to the listener still there";
}

TEST(MainThreadQueueTest, RunsPostedWorkInOrderAtTheRightDrain) {
    MainThreadQueue queue;
    std::vector<int> order;
    // Posted first but due at the second drain, so 3 comes after 1 and 2. In that drain it still
    // precedes 4, which was posted later, while the first drain ran.
    queue.PostAfterDrains(2, [&] { order.push_back(3); });
    queue.Post([&] {
        order.push_back(1);
        queue.Post([&] { order.push_back(4); });  // waits for a later drain
    });
    std::thread worker([&] { queue.Post([&] { order.push_back(2); }); });
    // Joining before the drain fixes the order: the worker's post is certain to be queued, behind
    // the one made above.
    worker.join();
    queue.Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    queue.Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST(MainThreadQueueTest, WaitingForWorkEndsWhenSomethingIsPosted) {
    MainThreadQueue queue;
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        queue.Post([] {});
    });
    // The wait is meant to end with the post after 20 ms; the deadline only bounds it. Waiting
    // neither runs nor removes work, so the one item stays pending through both waits.
    queue.WaitForWork(start + std::chrono::seconds(30));
    worker.join();
    EXPECT_EQ(queue.PendingCount(), 1u) << "woken by the post, long before the deadline";
    queue.WaitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    EXPECT_EQ(queue.PendingCount(), 1u) << "and otherwise sleeps to the deadline";
}

TEST(WebRequestTest, TheResultArrivesOnTheMainThreadForEachKindOfServer) {
    struct Case {
        const char* name;
        bool succeeds;
    };
    LoopbackHttpServer answering;
    LoopbackHttpServer silent(LoopbackHttpServer::Mode::NeverAnswer);
    // A reply, a refused connection, a server that never replies and text that is no address. An
    // empty Error is the sign of success. The 0.4 s time-out ends the silent case well within the
    // loop's 10 s.
    const std::pair<std::string, bool> cases[] = {
        {answering.Url(), true},
        {LoopbackHttpServer::ClosedPortUrl(), false},
        {silent.Url(), false},
        {"not a url at all", false},
    };
    MainThreadQueue::Main().Clear();
    for (const auto& [url, succeeds] : cases) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url, 0.4f);
        const std::thread::id mainThread = std::this_thread::get_id();
        bool called = false;
        request->Send([&](const WebRequestResult& result) {
            called = true;
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            EXPECT_EQ(result.Error.empty(), succeeds) << result.Error;
        });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // While IsDone is false the callback must not have run, and once the loop ends it must
        // have. IsDone may therefore turn true only with the drain that runs the callback, not as
        // soon as the transfer finishes on another thread.
        while (!request->IsDone() && std::chrono::steady_clock::now() < giveUp) {
            EXPECT_FALSE(called);
            MainThreadQueue::Main().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(request->IsDone());
        EXPECT_TRUE(called);
        if (succeeds) {
            EXPECT_EQ(request->Result().ResponseCode, 200);
        }
    }
}

// Kept to this machine (as the hazard runner is), a request to anywhere else ends at once with
// the reason, without a transfer, while this machine's servers still answer.
TEST(WebRequestTest, ARunKeptToThisMachineNeverReachesOutside) {
    for (const char* url : {"http://127.0.0.1/", "http://127.3.2.1:9/x", "https://LOCALHOST/",
                            "http://[::1]:80/", "http://user@127.0.0.1/"}) {
        EXPECT_TRUE(WebRequest::IsOnThisMachine(url)) << url;
    }
    // Only the host decides. A name that merely begins with a loopback address does not count, nor
    // does a loopback address before the @, where it is a user name. A host written as one bare
    // number is not accepted either.
    for (const char* url : {"https://example.com/", "http://127.0.0.1.example.com/",
                            "http://192.0.2.1/", "http://127.0.0.1@example.com/",
                            "http://2130706433/", "http://128.0.0.1/", "not a url"}) {
        EXPECT_FALSE(WebRequest::IsOnThisMachine(url)) << url;
    }
    LoopbackHttpServer answering;
    MainThreadQueue::Main().Clear();
    WebRequest::KeepToThisMachine(true);
    for (const auto& [url, succeeds] : std::vector<std::pair<std::string, bool>>{
             {answering.Url(), true}, {"http://192.0.2.1/", false}}) {
        // The 30 s time-out exceeds the 20 s the loop waits, so a request that ended only by
        // timing out would fail the test. The blocked one has to end by itself, with its reason.
        auto request = WebRequest::Get(url, 30.0f);
        const auto start = std::chrono::steady_clock::now();
        request->Send();
        while (!request->IsDone() &&
               std::chrono::steady_clock::now() < start + std::chrono::seconds(20)) {
            MainThreadQueue::Main().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(request->IsDone()) << url;
        EXPECT_EQ(request->Result().Error.empty(), succeeds) << request->Result().Error;
        if (!succeeds) {
            EXPECT_NE(request->Result().Error.find("is not on this machine"), std::string::npos)
                << request->Result().Error;
        }
    }
    WebRequest::KeepToThisMachine(false);
}

TEST(WebRequestTest, AnUnsetOrBrokenTimeOutMeansTwoSecondsAndDestroyingCancels) {
    EXPECT_EQ(WebRequest::Get("http://127.0.0.1/", 0.0f)->TimeoutSeconds(), 2.0f);
    EXPECT_EQ(WebRequest::Get("http://127.0.0.1/", -1.0f)->TimeoutSeconds(), 2.0f);
    // NaN compares false with every number, so a plain check for values at or below zero would let
    // it through; it has to fall back to 2 s as well.
    EXPECT_EQ(WebRequest::Get("http://127.0.0.1/", std::nanf(""))->TimeoutSeconds(), 2.0f);
    LoopbackHttpServer silent(LoopbackHttpServer::Mode::NeverAnswer);
    MainThreadQueue::Main().Clear();
    {
        auto request = WebRequest::Get(silent.Url(), 30.0f);
        request->Send([](const WebRequestResult&) { ADD_FAILURE() << "no callback once gone"; });
        // Gives the transfer time to start, so that the request is destroyed while in flight. The
        // drain afterwards would run any callback still queued for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    MainThreadQueue::Main().Drain();
}

namespace {

bool HttpLibraryLoaded() {
    // RTLD_NOLOAD reports whether the library is resident without loading it. A successful probe
    // still adds a reference, which is closed at once; otherwise the check itself would keep the
    // library loaded and spoil later answers.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle != nullptr;
}

void AwaitResult(WebRequest& request) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        MainThreadQueue::Main().Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(request.IsDone());
}

}  // namespace

TEST(WebRequestTest, TheHttpLibraryStaysLoadedOnlyWhileARequestNeedsIt) {
    LoopbackHttpServer answering;
    LoopbackHttpServer silent(LoopbackHttpServer::Mode::NeverAnswer);
    MainThreadQueue::Main().Clear();
    // A hard precondition: if something earlier in the process had left the library loaded, the
    // checks below would say nothing about these requests. The second round shows that it can be
    // loaded again after being let go.
    ASSERT_FALSE(HttpLibraryLoaded());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Long enough that the answered request ends first even on a loaded machine.
        auto slow = WebRequest::Get(silent.Url(), 2.0f);
        auto quick = WebRequest::Get(answering.Url(), 5.0f);
        slow->Send();
        quick->Send();
        AwaitResult(*quick);
        EXPECT_EQ(quick->Result().ResponseCode, 200);
        // Resetting the finished request gives up its hold on the library. The silent one is still
        // running towards its 2 s time-out, so the library may go only after that one is done and
        // reset too.
        quick.reset();
        EXPECT_TRUE(HttpLibraryLoaded()) << "the unanswered request still holds it";
        AwaitResult(*slow);
        EXPECT_FALSE(slow->Result().Error.empty());
        slow.reset();
        EXPECT_FALSE(HttpLibraryLoaded());
    }
    // An address that is not fetched never loads it.
    auto local = WebRequest::Get("file:///etc/hostname", 1.0f);
    local->Send();
    AwaitResult(*local);
    local.reset();
    EXPECT_FALSE(HttpLibraryLoaded());
}

TEST(WebRequestTest, TheLibraryOpenedAheadClosesOnceTheFirstRequestIsDone) {
    LoopbackHttpServer answering;
    MainThreadQueue::Main().Clear();
    // The request may come while the library is still opening, or after.
    WebRequest::PrepareInBackground();
    auto request = WebRequest::Get(answering.Url(), 5.0f);
    request->Send();
    AwaitResult(*request);
    EXPECT_EQ(request->Result().ResponseCode, 200);
    request.reset();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polled rather than checked once, because the background preparation may hold the library a
    // little longer than the request does.
    while (HttpLibraryLoaded() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(HttpLibraryLoaded()) << "the preparation let go of it";
    WebRequest::AwaitPreparation();
}

TEST(FileStorageTest, AtomicWriteReplacesWholeAndAFailedOneLeavesTheOldFile) {
    GrimhaldeTest::TemporaryFolder folder;
    std::string error;
    const std::string path = folder.File("a.json");
    ASSERT_TRUE(FileStorage::WriteAllTextAtomically(path, "first", error));
    ASSERT_TRUE(FileStorage::WriteAllTextAtomically(path, "second", error));
    EXPECT_EQ(FileStorage::ReadAllText(path, 100).text, "second");
    EXPECT_EQ(FileStorage::ListFiles(folder.Path()).size(), 1u) << "no temporary file is left";
    // The temporary file's place is taken by a folder: the write fails, the old file stays.
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(FileStorage::WriteAllTextAtomically(path, "third", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FileStorage::ReadAllText(path, 100).text, "second");
    // The second argument limits the size: "second" has six characters, so 3 is too few and 100 is
    // enough. Too large, missing and unreadable are reported as different states.
    EXPECT_EQ(FileStorage::ReadAllText(path, 3).status, FileStorage::ReadResult::Status::TooLarge);
    EXPECT_EQ(FileStorage::ReadAllText(folder.File("none"), 3).status,
              FileStorage::ReadResult::Status::Missing);
    EXPECT_EQ(FileStorage::ReadAllText(folder.Path(), 100).status,
              FileStorage::ReadResult::Status::Unreadable);
}

TEST(FileStorageTest, KeepingAsideNeverOverwrites) {
    GrimhaldeTest::TemporaryFolder folder;
    std::string error;
    std::vector<std::string> kept;
    for (const char* content : {"one", "two", "three"}) {
        std::ofstream(folder.File("save.json")) << content;
        // Moves the file into the named subfolder and returns its new path, or an empty string
        // with the reason in error. The source name is the same in each round, so the three copies
        // must be given different names there.
        kept.push_back(FileStorage::KeepAside(folder.File("save.json"), "Damaged", ".bad", error));
        ASSERT_FALSE(kept.back().empty()) << error;
    }
    EXPECT_EQ(FileStorage::ReadAllText(kept[0], 100).text, "one");
    EXPECT_EQ(FileStorage::ReadAllText(kept[2], 100).text, "three");
    EXPECT_EQ(FileStorage::ListFiles(folder.File("Damaged")).size(), 3u);
    EXPECT_FALSE(FileStorage::Exists(folder.File("save.json")));
}

TEST(PersistentDataFolderTest, TheDefaultIsPerUserAndPerApplicationAndAnOverrideIsCreated) {
    const std::string path = PersistentDataFolder::DefaultPath();
    EXPECT_NE(path.find("Quillmere"), std::string::npos) << path;
    EXPECT_NE(path.find("Grimhalde"), std::string::npos) << path;
    EXPECT_NE(path.back(), '/');
    GrimhaldeTest::TemporaryFolder folder;
    // Neither a nor a/b exists yet. Use creates both and drops the trailing slash, so the path
    // reported afterwards ends in a/b.
    const Engine::Result<void> used = PersistentDataFolder::Use(folder.File("a/b/"));
    ASSERT_TRUE(used.Ok()) << used.Error();
    EXPECT_EQ(Application::PersistentDataPath(), folder.File("a/b"));
    std::ofstream(folder.File("file")) << "x";
    const Engine::Result<void> refused = PersistentDataFolder::Use(folder.File("file"));
    EXPECT_FALSE(refused.Ok());
    EXPECT_FALSE(refused.Error().empty());
}
