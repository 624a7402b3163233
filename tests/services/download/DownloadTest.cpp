// The content-update downloader against a local HTTP server: status and body rules, time-outs, size
// caps, redirects, unsafe names, the parallel limit, retries and interruption, reset, and version files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "HttpTestServer.h"
#include "frame/FrameFixture.h"
#include "platform/bundle/BundleManager.h"
#include "services/download/AssetBundleManager.h"
#include "services/download/AssetBundleVersionManager.h"
#include "services/download/DownloadFileManager.h"
#include "services/download/QuendraEvents.h"

namespace {

namespace fs = std::filesystem;
using testhttp::Response;

// A file that is missing or cannot be opened reads as an empty string, so a comparison with the
// expected text fails without an exception.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The package callbacks only count, which lets a test check that an outcome was reported exactly
// once and not just at some point.
class DownloadTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ::unsetenv("QUENDRA_UPDATE_SERVER");
        ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        folder = dir + "/files";
        fs::create_directories(folder);
        fs::create_directories(dir + "/bundle");
        // The bundle folder starts empty; a test that needs a bundled file writes it there itself.
        bundle::BundleManager::Instance().Init(dir + "/bundle");
        dl = DownloadFileManager::Instance();
        dl->onDownloadCompleted = [this] { ++completed; };
        dl->onDownloadFail = [this] { ++failed; };
        dl->onDownloadProgress = [this](float p) { progress.push_back(p); };
    }
    void TearDown() override {
        AssetBundleVersionManager::ResetForTesting();
        FrameTest::TearDown();
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // Steps frames (with real time passing for the transfers) until cond holds; false after 15 s.
    bool RunUntil(const std::function<bool()>& cond, double seconds = 15) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is looked at before the clock, so one that already holds returns true
        // without stepping a frame.
        while (!cond()) {
            if (std::chrono::steady_clock::now() > end) return false;
            eng->StepFrames(1);
            // Gives the transfers and the server's threads real time between frames, so the loop
            // does not race through frames before an answer can arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Targets lie directly in folder, the directory Leftovers scans, so a temporary left beside
    // one is found.
    std::shared_ptr<DownLoadFileTask> Task(const std::string& url, const std::string& name) {
        return std::make_shared<DownLoadFileTask>(url, folder + "/" + name);
    }
    // Files of the folder whose names are not in the list (temporaries left behind, say).
    std::vector<std::string> Leftovers(const std::vector<std::string>& expected) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string n = e.path().filename().string();
            // Works in one direction only: an expected file that is absent is not reported, which
            // is why tests also check contents with ReadAll.
            if (std::find(expected.begin(), expected.end(), n) == expected.end()) out.push_back(n);
        }
        return out;
    }

    std::string folder;
    DownloadFileManager* dl = nullptr;
    int completed = 0, failed = 0;
    std::vector<float> progress;
};

// Each case puts one kind of answer in front of a target that already holds "old". A success swaps
// in the complete body; a failure leaves the old bytes, no temporary file and an interrupted
// package.
TEST_F(DownloadTest, OnlyAWhole200BodyReplacesTheTarget) {
    const std::string big(300 * 1024, 'b');
    // Runs on the server's connection threads and only reads what it captured, so it needs no
    // lock.
    testhttp::Server server([&](const std::string& path) {
        Response r;
        if (path == "/ok") r.body = "new contents";
        if (path == "/missing") r = testhttp::Status(404, "no such file");
        if (path == "/broken") r = testhttp::Status(500, "server error");
        // Announces 5000 bytes, sends 9 and closes: the status is 200, but the body is shorter
        // than its Content-Length.
        if (path == "/cut") r.body = "only part", r.announcedLength = 5000;
        // The headers promise 100 bytes and then the connection stays open in silence, so the
        // time-out has to end the try.
        if (path == "/stall") r.stall = true, r.announcedLength = 100;
        if (path == "/loop") r = testhttp::Status(302, "", {{"Location", "/loop"}});
        // Leads out of HTTP; following it would read a local file into the target.
        if (path == "/tofile") r = testhttp::Status(302, "", {{"Location", "file:///etc/passwd"}});
        if (path == "/big") r.body = big;
        // The same 300 KiB as /big but without a Content-Length, so the cap has to work on the
        // bytes as they arrive.
        if (path == "/bigstream") r.noLength = true, r.streamBytes = 300 * 1024;
        if (path == "/moved") r = testhttp::Status(301, "", {{"Location", "/ok"}});
        return r;
    });
    ASSERT_GT(server.port(), 0);
    // Short because /stall waits it out on each of its three tries, about 1.2 s in all against the
    // 15 s that RunUntil allows.
    dl->timeoutSeconds = 0.4;
    dl->maxFileBytes = 200 * 1024;
    struct Case {
        const char* path;
        bool ok;
        int requests;  // a failure is tried three times before the package stops
    };
    // The numbers count every hop the server sees. /moved makes 2, the 301 and then /ok. /loop
    // makes 18, three tries of six requests, so a try ends after following five redirects. /tofile
    // stays at one per try because its second address is not on this server.
    const Case cases[] = {{"/ok", true, 1},       {"/moved", true, 2},     {"/missing", false, 3},
                          {"/broken", false, 3},  {"/cut", false, 3},      {"/stall", false, 3},
                          {"/loop", false, 18},   {"/tofile", false, 3},   {"/big", false, 3},
                          {"/bigstream", false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The server's count runs on through all cases, so each case measures its own difference.
        const int before = server.Requests();
        std::ofstream(folder + "/target.bin") << "old";
        completed = failed = 0;
        // Drops the previous case's package, so the single task added next is the whole of the new
        // one.
        dl->Reset();
        dl->AddTask(Task(server.Url(c.path), "target.bin"));
        ASSERT_TRUE(RunUntil([&] { return completed + failed > 0; }));
        // A few frames past the outcome give a second callback the chance to show up in the counts
        // below.
        eng->StepFrames(3);
        EXPECT_EQ(completed, c.ok ? 1 : 0);
        EXPECT_EQ(failed, c.ok ? 0 : 1);
        EXPECT_EQ(server.Requests() - before, c.requests);
        EXPECT_EQ(ReadAll(folder + "/target.bin"), c.ok ? "new contents" : "old");
        EXPECT_EQ(Leftovers({"target.bin"}), std::vector<std::string>{}) << "no temporary is left";
        EXPECT_TRUE(dl->interrupted != c.ok);
    }
}

TEST_F(DownloadTest, TenTasksRunAtMostSixAtOnceThenCompleteOnce) {
    testhttp::Server server([](const std::string& path) {
        Response r;
        // Held answers freeze the first transfers, so the limit can be seen as a steady state and
        // does not depend on timing.
        r.hold = true;
        // Each body names its own path, so contents swapped between parallel transfers would show
        // in the files.
        r.body = "body of " + path;
        return r;
    });
    for (int i = 0; i < 10; ++i) dl->AddTask(Task(server.Url("/f" + std::to_string(i)), "f" + std::to_string(i)));
    ASSERT_TRUE(RunUntil([&] { return server.Active() == 6; }));
    // Six connections could be a passing moment on the way to seven; twenty more frames show that
    // the number stays there.
    eng->StepFrames(20);
    EXPECT_EQ(static_cast<int>(dl->downLoadWorkers.size()), 6);
    // Ten tasks less the six running leave four waiting.
    EXPECT_EQ(dl->taskQueues.size(), 4u);
    server.Release();
    ASSERT_TRUE(RunUntil([&] { return completed > 0; }));
    eng->StepFrames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(server.MaxActive(), 6);
    EXPECT_EQ(server.Requests(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ReadAll(folder + "/f" + std::to_string(i)), "body of /f" + std::to_string(i));
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // The package's progress must not fall back when a waiting task starts; equal neighbours are
    // allowed.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(DownloadTest, TwoFailuresKeepGoingTheThirdInterruptsAndRetryResumes) {
    // Atomic because the handler runs on connection threads.
    std::atomic<int> failuresLeft{2};
    testhttp::Server server([&](const std::string& path) {
        Response r;
        // The path is tested first, so only /flaky uses up the count. Its first two requests see 2
        // and 1 and get a 500; the third sees 0 and gets "fine".
        if (path == "/flaky" && failuresLeft-- > 0) return testhttp::Status(500, "try again");
        r.body = "fine";
        return r;
    });
    int taskFails = 0;
    auto flaky = Task(server.Url("/flaky"), "flaky");
    flaky->downFailCallBack = [&] { ++taskFails; };
    dl->AddTask(flaky);
    dl->AddTask(Task(server.Url("/other"), "other"));
    ASSERT_TRUE(RunUntil([&] { return completed > 0; }));
    // The task's own callback runs for each failed try, while the package's fail callback stays
    // silent as long as a retry succeeds.
    EXPECT_EQ(taskFails, 2);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(dl->interrupted);

    // Now a file that never comes: the third failure stops the package, once the others have ended.
    testhttp::Server down([](const std::string&) { return testhttp::Status(404, "gone"); });
    // Still 1 from the first package, which would break the check below that this one does not
    // complete.
    completed = 0;
    dl->Reset();
    dl->AddTask(Task(server.Url("/other"), "other"));
    auto gone = Task(down.Url("/gone"), "gone");
    dl->AddTask(gone);
    ASSERT_TRUE(RunUntil([&] { return failed > 0; }));
    eng->StepFrames(10);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 0) << "an interrupted package never completes";
    EXPECT_EQ(down.Requests(), 3);
    EXPECT_EQ(ReadAll(folder + "/other"), "fine");
    // The failed task still counts in the mean with what it had reached: the other file is done.
    ASSERT_FALSE(progress.empty());
    // Two tasks, one at 1 and one at 0: (1 + 0) / 2 = 0.5.
    EXPECT_FLOAT_EQ(progress.back(), 0.5f);

    // The downloader shares this task object, so a new url here is what the retry fetches. The
    // first server answers "fine" to any path but /flaky. There is no Reset or AddTask before the
    // retry, since it resumes the package that failed.
    gone->url = server.Url("/now-there");
    dl->RetryWhenFailed();
    ASSERT_TRUE(RunUntil([&] { return completed > 0; }));
    EXPECT_EQ(ReadAll(folder + "/gone"), "fine");
}

TEST_F(DownloadTest, ResetStopsRunningTransfersWithoutCallbacks) {
    testhttp::Server server([](const std::string&) {
        Response r;
        r.hold = true;
        r.body = "late";
        return r;
    });
    int taskCallbacks = 0;
    for (int i = 0; i < 3; ++i) {
        auto t = Task(server.Url("/h" + std::to_string(i)), "h" + std::to_string(i));
        // One counter serves both callbacks, so a late call of either kind is caught.
        t->downCompletedCallBack = t->downFailCallBack = [&] { ++taskCallbacks; };
        dl->AddTask(t);
    }
    // Reset is only put to the test if the transfers are really under way, hence the wait for all
    // three at the server.
    ASSERT_TRUE(RunUntil([&] { return server.Active() == 3; }));
    // Forgets earlier reports, so whatever the list holds later was reported by Reset or after it.
    progress.clear();
    dl->Reset();
    EXPECT_TRUE(dl->downLoadWorkers.empty());
    // No frame is stepped in between: the requests must have ended by the time Reset returns.
    EXPECT_EQ(net::HttpRequest::Running(), 0);
    // Lets the server send its late answers; the frames that follow give a surviving transfer time
    // to report or to write a file.
    server.Release();
    eng->StepFrames(30);
    EXPECT_EQ(taskCallbacks, 0);
    EXPECT_EQ(completed + failed, 0);
    EXPECT_TRUE(progress.empty()) << "progress with no tasks reports nothing";
    EXPECT_EQ(Leftovers({}), std::vector<std::string>{});
    // An empty package never reports completion either.
    dl->UpdateProgress();
    eng->StepFrames(10);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(completed, 0);
}

// A bundle name becomes part of a URL and also a file name on disk, so empty names, dot names,
// separators and control characters are refused one by one, while the rest of the package is still
// fetched.
TEST_F(DownloadTest, UnsafeNamesAreRefusedBeforeAnyRequest) {
    testhttp::Server server([](const std::string& path) {
        Response r;
        r.body = "bundle " + path;
        return r;
    });
    ::setenv("QUENDRA_UPDATE_SERVER", server.Url("/updates/").c_str(), 1);
    auto* versions = AssetBundleVersionManager::Instance();
    // The name with a zero byte is built with an explicit length of 5; without it the string would
    // stop at the zero and become the ordinary name "nul".
    for (const std::string& bad : {std::string(""), std::string("."), std::string(".."), std::string("../evil"),
                                   std::string("a/b"), std::string("/etc/passwd"), std::string("a\\b"),
                                   std::string("bad\x01name"), std::string("nul\0x", 5), std::string("line\nbreak")})
        versions->DownloadPkg().AddOneAsset(bad, 10);
    versions->DownloadPkg().AddOneAsset("good one.bundle", 10);
    int done = 0;
    versions->onDownloadCompleted = [&] { ++done; };
    testing::internal::CaptureStderr();
    versions->DownLoad();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("skipped"), std::string::npos);
    ASSERT_TRUE(RunUntil([&] { return done > 0; }));
    // A single request in the whole run shows that no refused name reached the network.
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/updates/Linux/good%20one.bundle"});
    const std::string target = AssetBundleVersionManager::DownloadFolder() + "/good one.bundle";
    // The handler echoes the path as it came over the wire, so the body has %20 while the file
    // name keeps its space.
    EXPECT_EQ(ReadAll(target), "bundle /updates/Linux/good%20one.bundle");
    EXPECT_FALSE(fs::exists(dir + "/AssetBundles/evil"));
    EXPECT_FALSE(fs::exists(dir + "/evil"));
    std::size_t files = 0;
    // Counts files at every depth, so one written under an unexpected name or subfolder is caught
    // too.
    for (const auto& e : fs::recursive_directory_iterator(dir + "/AssetBundles")) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);

    // No server set: one line, nothing fetched.
    ::unsetenv("QUENDRA_UPDATE_SERVER");
    // Starts over with an empty package. The name x.bundle is acceptable, so the missing server is
    // the only reason left to fetch nothing.
    AssetBundleVersionManager::ResetForTesting();
    auto* fresh = AssetBundleVersionManager::Instance();
    fresh->DownloadPkg().AddOneAsset("x.bundle", 1);
    testing::internal::CaptureStderr();
    fresh->DownLoad();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("QUENDRA_UPDATE_SERVER"), std::string::npos);
    EXPECT_TRUE(DownloadFileManager::Instance()->taskQueues.empty());
}

TEST_F(DownloadTest, VersionFilesOverHttpAndFromTheBundle) {
    testhttp::Server server([](const std::string& path) {
        Response r;
        // The quotes belong to the body: the file is JSON, and the value read from it is 3 without
        // them.
        if (path == "/v/versions.txt") r.body = "\"3\"";
        else if (path == "/v/otaversion.json")
            r.body = R"([{"bundleName":"b1","hashValue":"h1","assets":["a","b"]},{"bundleName":"b2","assets":["b"]}])";
        else if (path == "/v/bad.json") r.body = "[{\"bundleName\": 5}]";
        else if (path == "/v/notjson") r.body = "<html>";
        else r = testhttp::Status(404, "none");
        return r;
    });
    struct Case {
        std::string path;
        std::string version;  // the loaded value, or the default "1"
        bool errorLine;
    };
    // A 404, a 200 that is not JSON and a missing local file all end the same way, with the
    // default and one error line.
    const Case cases[] = {{server.Url("/v/versions.txt"), "3", false},
                          {server.Url("/v/missing.txt"), "1", true},
                          {server.Url("/v/notjson"), "1", true},
                          {dir + "/bundle/none.txt", "1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string got;
        bool answered = false;
        testing::internal::CaptureStderr();
        // The last argument makes the default, which arrives through the same callback as a loaded
        // value, so the caller cannot tell a failure from the call itself.
        AssetBundleVersionManager::LoadTextAssetObject<std::string>(
            c.path, [&](std::string v) { got = v, answered = true; }, [] { return std::string("1"); });
        EXPECT_FALSE(answered) << "answers on a later frame";
        // The result is kept and the captured text fetched before the ASSERT, because leaving the
        // test with the capture still on would hide later error output.
        const bool ok = RunUntil([&] { return answered; });
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ok);
        EXPECT_EQ(got, c.version);
        EXPECT_EQ(log.find("read asset fail : " + c.path) != std::string::npos, c.errorLine) << log;
    }

    std::vector<BundleFamily> families{{"keep", "", {}}};
    bool answered = false;
    AssetBundleVersionManager::LoadTextAssetObject<std::vector<BundleFamily>>(
        server.Url("/v/otaversion.json"), [&](std::vector<BundleFamily> v) { families = v, answered = true; }, [] {
            return std::vector<BundleFamily>{};
        });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    // The second entry has no hashValue and is accepted all the same.
    ASSERT_EQ(families.size(), 2u);
    EXPECT_TRUE(families[0].Contains("a"));
    EXPECT_FALSE(families[1].Contains("a"));
    auto* versions = AssetBundleVersionManager::Instance();
    versions->bundleFamiliesOta = families;
    // Asset b is listed in both families and maps to b2: the later family wins.
    EXPECT_EQ(versions->RetrieveAsset2BundleList(), (std::map<std::string, std::string>{{"a", "b1"}, {"b", "b2"}}));

    answered = false;
    testing::internal::CaptureStderr();
    // This is valid JSON of the wrong shape, a number as bundleName. It counts as a failed read,
    // and the empty default replaces the two families held until now.
    AssetBundleVersionManager::LoadTextAssetObject<std::vector<BundleFamily>>(
        server.Url("/v/bad.json"), [&](std::vector<BundleFamily> v) { families = v, answered = true; }, [] {
            return std::vector<BundleFamily>{};
        });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("read asset fail"), std::string::npos);
    EXPECT_TRUE(families.empty());

    // Init reads the three files of the bundle folder; the missing version gives "1".
    std::ofstream(dir + "/bundle/inpackageversion.json") << R"([{"bundleName":"base","assets":["x"]}])";
    // The update list was filled by hand above, so this unreadable file also shows that Init
    // replaces the old list with an empty one.
    std::ofstream(dir + "/bundle/otaversion.json") << "not json";
    bool inited = false;
    testing::internal::CaptureStderr();
    versions->Init([&] { inited = true; });
    ASSERT_TRUE(RunUntil([&] { return inited; }));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(versions->localVersion, "1");
    EXPECT_TRUE(versions->bundleFamiliesOta.empty());
    ASSERT_EQ(versions->bundleFamiliesInPackage.size(), 1u);
    EXPECT_EQ(versions->bundleFamiliesInPackage[0].bundleName, "base");
    versions->SimServerVersion();
    EXPECT_FALSE(versions->CheckNeedUpdate());
    versions->serverVersion = "2";
    EXPECT_TRUE(versions->CheckNeedUpdate());

    // The component reads the package list from the bundle and the updates from the data folder.
    fs::create_directories(dir + "/ota");
    std::ofstream(dir + "/ota/otaversion.json") << R"([{"bundleName":"u","assets":["y"]}])";
    auto* go = engine::GameObject::Create("Bundles");
    auto* abm = go->AddComponent<AssetBundleManager>();
    int loaded = 0;
    // Both loads share a counter because either may finish first.
    abm->LoadBundleFamilyInPackageVersion([&] { ++loaded; });
    abm->LoadLocalBundleFamilyOtaVersion([&] { ++loaded; });
    ASSERT_TRUE(RunUntil([&] { return loaded == 2; }));
    EXPECT_EQ(abm->bundleFamiliesInPackage[0].bundleName, "base");
    EXPECT_EQ(abm->bundleFamiliesOta[0].bundleName, "u");

    // DownloadText: the body, or the fail callback.
    std::string text;
    int fails = 0;
    // The text is handed over as received, quotes included, with no JSON parsing. The two requests
    // may end in either order, so the wait below asks for both outcomes.
    AssetBundleVersionManager::DownloadText(server.Url("/v/versions.txt"), [&](const std::string& t) { text = t; }, [&] { ++fails; });
    AssetBundleVersionManager::DownloadText(server.Url("/v/nothing"), [&](const std::string& t) { text = t; }, [&] { ++fails; });
    ASSERT_TRUE(RunUntil([&] { return !text.empty() && fails == 1; }));
    EXPECT_EQ(text, "\"3\"");
}

TEST(DownloadRecords, PackageAndMessagePanel) {
    DownloadPkgInfo pkg;
    EXPECT_TRUE(pkg.IsEmpty());
    pkg.AddOneAsset("a.bundle", 0);
    EXPECT_FALSE(pkg.IsEmpty()) << "a file of zero bytes still counts";
    pkg.AddOneAsset("b.bundle", 40);
    EXPECT_EQ(pkg.fileNums, 2);
    EXPECT_EQ(pkg.bytes, 40);
    EXPECT_EQ(pkg.AssetsList(), (std::vector<std::string>{"a.bundle", "b.bundle"}));

    QuendraEvents::CommonMessagePanel empty;
    EXPECT_EQ(empty.Title, "");
    // A panel made without arguments still has something to call; an empty std::function would
    // throw when invoked.
    ASSERT_TRUE(static_cast<bool>(empty.Callback));
    empty.Callback();
    int ran = 0;
    QuendraEvents::CommonMessagePanel panel(true, "T", "C", [&] { ++ran; });
    panel.Callback();
    EXPECT_TRUE(panel.IsShow);
    EXPECT_EQ(panel.Content, "C");
    EXPECT_EQ(ran, 1);
}

}  // namespace
