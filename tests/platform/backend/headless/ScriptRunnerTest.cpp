#include <gtest/gtest.h>

#include "HeadlessTestSupport.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/ScriptRunner.h"
#include "platform/bundle/TemplateAsset.h"

using namespace engine;
using namespace headlesstest;
using testtypes::BundleRootScope;
using testtypes::Lines;
using testtypes::TempDir;

namespace {

constexpr const char* kTapScene = "Assets/Test/tap_scene.prefab";

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDriverTypes();
        backend.Init(eng);
        root = bundle::Instantiate(kTapScene);
        ASSERT_TRUE(root);
    }
    int Taps(const std::string& path) {
        GameObject* go = eng.Find(path);
        return go ? go->GetComponent<TapCounter>()->taps : -1;
    }
    Engine eng;
    backend::HeadlessBackend backend;
    BundleRootScope scope{testtypes::SampleBundle()};
    TempDir dir;
    GameObject* root = nullptr;
};

}  // namespace

TEST_F(ScriptRunnerTest, TapsByNamePathAndPointAndDumpsTheScene) {
    backend::ScriptRunner runner(eng, backend);
    std::string dump = dir.path() + "/out/scene.json";
    ASSERT_TRUE(runner.LoadText("# a comment line\n"
                                "frames 2\n"
                                "tap OkButton   # the active one, not the hidden namesake\n"
                                "tap Panel/CancelButton\n"
                                "tap 540 660\n"
                                "wait 0.5\n"
                                "dump " + dump + "\n"));
    ASSERT_TRUE(runner.Run()) << runner.error();
    EXPECT_FALSE(runner.quitRequested());
    EXPECT_EQ(Taps("Canvas/Panel/CancelButton"), 1);

    nlohmann::json d = ReadJson(dump);
    ASSERT_TRUE(d.is_object());
    // 2 frames, three taps of two frames each, and half a second.
    EXPECT_EQ(d["frame"], 2 + 3 * 2 + 30);
    EXPECT_NEAR(d["time"].get<double>(), 38 / 60.0, 1e-3);
    ASSERT_EQ(d["objects"].size(), 5u);
    EXPECT_EQ(d["objects"][0]["path"], "Canvas");
    EXPECT_EQ(d["objects"][1]["path"], "Canvas/Panel");

    const auto& hidden = d["objects"][2];
    EXPECT_EQ(hidden["name"], "OkButton");
    EXPECT_EQ(hidden["active"], false);
    EXPECT_EQ(hidden["taps"], 0);

    const auto& ok = d["objects"][3];
    EXPECT_EQ(ok["path"], "Canvas/Panel/OkButton");
    EXPECT_EQ(ok["active"], true);
    EXPECT_EQ(ok["rect"], nlohmann::json::parse("[340, 585, 400, 150]"));
    EXPECT_EQ(ok["taps"], 2);  // by name and by its centre

    auto cancel = Entry(d, "Canvas/Panel/CancelButton");
    EXPECT_EQ(cancel["rect"], nlohmann::json::parse("[40, 1780, 200, 100]"));
    EXPECT_EQ(Entry(d, "Canvas")["rect"], nlohmann::json::parse("[0, 0, 1080, 1920]"));
}

TEST_F(ScriptRunnerTest, PointerCommandsReachInputInScreenPixelsOneFrameEach) {
    eng.screen().width = 540;  // half the reference size: canvas units map to half as many pixels
    eng.screen().height = 960;
    std::vector<std::pair<PointerPhase, Vector2>> seen;
    eng.AddTicker(FramePhase::Input, [&](double) {
        for (auto& e : eng.input().PointerEvents()) seen.emplace_back(e.phase, e.screenPos);
    });
    backend::ScriptRunner runner(eng, backend);
    ASSERT_TRUE(runner.LoadText("down 100 200\nmove 300 400\nup 300 400\n"));
    auto before = eng.time().frameCount;
    ASSERT_TRUE(runner.Run());
    EXPECT_EQ(eng.time().frameCount - before, 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, PointerPhase::Down);
    EXPECT_NEAR(seen[0].second.x, 50, 1e-3);
    EXPECT_NEAR(seen[0].second.y, 100, 1e-3);
    EXPECT_EQ(seen[1].first, PointerPhase::Move);
    EXPECT_EQ(seen[2].first, PointerPhase::Up);
    EXPECT_NEAR(seen[2].second.x, 150, 1e-3);
    EXPECT_NEAR(seen[2].second.y, 200, 1e-3);
}

TEST_F(ScriptRunnerTest, BackPauseResumeAndQuit) {
    int backFrames = 0;
    std::vector<bool> pauses;
    int quits = 0;
    eng.AddTicker(FramePhase::Update, [&](double) { backFrames += eng.input().GetBackKeyDown(); });
    eng.OnPause().Connect([&](bool p) { pauses.push_back(p); });
    eng.OnQuit().Connect([&] { ++quits; });
    backend::ScriptRunner runner(eng, backend);
    ASSERT_TRUE(runner.LoadText("back\nframes 3\npause\nresume\nquit\nframes 100\n"));
    auto before = eng.time().frameCount;
    ASSERT_TRUE(runner.Run());
    EXPECT_EQ(backFrames, 1);  // pressed in one frame only
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(runner.quitRequested());
    EXPECT_EQ(eng.time().frameCount - before, 4);  // nothing after quit
}

TEST_F(ScriptRunnerTest, BadScriptsFailWithTheLineNamed) {
    struct Case {
        const char* script;
        bool loads;  // a syntax error stops the script before anything runs
        const char* expect;
    };
    const Case cases[] = {
        {"frames 1\ntapp OkButton\n", false, "test.txt:2: unknown command 'tapp'"},
        {"frames -1\n", false, "test.txt:1: frames: expected a whole number"},
        {"frames 1.5\n", false, "test.txt:1: frames"},
        {"wait soon\n", false, "test.txt:1: wait: expected seconds"},
        {"\n\ndown 10\n", false, "test.txt:3: down: expected X Y"},
        {"back now\n", false, "test.txt:1: back takes no argument"},
        {"dump\n", false, "test.txt:1: dump: expected a file"},
        {"tap\n", false, "test.txt:1: tap: expected"},
        {"frames 1\ntap NoSuchButton\n", true, "test.txt:2: tap: no active object 'NoSuchButton'"},
        {"tap Panel/Nope\n", true, "test.txt:1: tap: no active object 'Panel/Nope'"},
        {"shot pic.png\n", true, "test.txt:1: shot"},
    };
    for (const Case& c : cases) {
        backend::ScriptRunner runner(eng, backend);
        testing::internal::CaptureStderr();
        bool loaded = runner.LoadText(c.script, "test.txt");
        bool ran = loaded && runner.Run();
        auto lines = Lines(testing::internal::GetCapturedStderr());
        EXPECT_EQ(loaded, c.loads) << c.script;
        EXPECT_FALSE(ran) << c.script;
        EXPECT_NE(runner.error().find(c.expect), std::string::npos) << runner.error();
        ASSERT_FALSE(lines.empty()) << c.script;
        EXPECT_NE(lines.back().find(c.expect), std::string::npos) << lines.back();
    }
}

TEST_F(ScriptRunnerTest, HeadlessScreenshotExplainsItNeedsTheSdlBackend) {
    testing::internal::CaptureStderr();
    bool ok = backend.Screenshot(eng, dir.path() + "/x.png");
    auto lines = Lines(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SDL backend"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/x.png"));
    EXPECT_FALSE(backend.RealTime());
    EXPECT_EQ(eng.screen().width, 1080);
    EXPECT_EQ(eng.screen().height, 1920);
}

TEST_F(ScriptRunnerTest, TapTargetsPreferActiveObjectsAndFullPaths) {
    GameObject* panel = root->Find("Panel");
    GameObject* hiddenOk = panel->children()[0];
    GameObject* ok = panel->children()[1];
    ASSERT_FALSE(hiddenOk->activeInHierarchy());
    ASSERT_EQ(ok->name(), hiddenOk->name());
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "OkButton"), ok);
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "Canvas/Panel/OkButton"), ok);
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "Panel/OkButton"), ok);
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "Canvas/Panel"), panel);
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "Panel/CancelButton"), panel->FindChild("CancelButton"));
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "anel/CancelButton"), nullptr);  // whole names only
    panel->SetActive(false);
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "CancelButton"), nullptr);
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "Canvas"), root);
}
