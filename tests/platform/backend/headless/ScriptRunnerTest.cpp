/*
 * Drives a headless engine with short text scripts and checks what they do to frames, pointer
 * input, the scene, the game clock and the reported errors. The fixture starts the engine and
 * instantiates one tap scene; a test then builds a runner over that engine and backend, loads a
 * script and runs it. Loading has to succeed before running, because malformed lines are refused
 * at load, while a missing target or a failed expectation shows up only during the run. Runners
 * made in one test share the engine, so frames, taps and clock changes from one are still there
 * for the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "HeadlessTestSupport.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/ScriptRunner.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

using namespace engine;
using namespace headlesstest;
using testtypes::BundleRootScope;
using testtypes::Lines;
using testtypes::TempDir;

namespace {

constexpr const char* kTapScene = "Assets/Test/tap_scene.prefab";

class ScriptRunnerTest : public ::testing::Test {
protected:
    // The members are already built when this runs, so the bundle scope is in place before the
    // prefab is looked up. A fatal failure here makes the test framework skip the test body, which
    // is why the tests use root without checking it.
    void SetUp() override {
        RegisterDriverTypes();
        backend.Init(eng);
        root = bundle::Instantiate(kTapScene);
        ASSERT_TRUE(root);
    }
    // Gives -1 when nothing lies at the path, so a wrong path can't pass for an object with zero
    // taps. An object that is found must carry a TapCounter.
    int Taps(const std::string& path) {
        GameObject* go = eng.Find(path);
        return go ? go->GetComponent<TapCounter>()->taps : -1;
    }
    // Declared first so that it is destroyed last, after the backend that was initialised with it
    // and after the bundle scope.
    Engine eng;
    backend::HeadlessBackend backend;
    BundleRootScope scope{testtypes::SampleBundle()};
    TempDir dir;
    GameObject* root = nullptr;
};

}  // namespace

TEST_F(ScriptRunnerTest, TapsByNamePathAndPointAndDumpsTheScene) {
    backend::ScriptRunner runner(eng, backend);
    // The test does not make the out folder itself, so the dump command has to create it for the
    // file to be readable below.
    std::string dump = dir.path() + "/out/scene.json";
    // A hash starts a comment with or without a space after it, and also after a command: the
    // first tap must see just OkButton, not the words that follow it. The three taps cover the
    // three ways to aim: a bare name, a path and a canvas point.
    ASSERT_TRUE(runner.LoadText("# a comment line\n"
                                "#another\n"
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
    // The clock advances by a sixtieth of a second per frame: 2 + 6 + 30 = 38 frames, about 0.633
    // seconds.
    EXPECT_NEAR(d["time"].get<double>(), 38 / 60.0, 1e-3);
    // Canvas, Panel, two OkButtons and CancelButton; hidden objects are listed too. The check is
    // fatal because the lines below index into the array.
    ASSERT_EQ(d["objects"].size(), 5u);
    EXPECT_EQ(d["objects"][0]["path"], "Canvas");
    EXPECT_EQ(d["objects"][1]["path"], "Canvas/Panel");

    const auto& hidden = d["objects"][2];
    EXPECT_EQ(hidden["name"], "OkButton");
    EXPECT_EQ(hidden["active"], false);
    // Zero here shows that the tap by bare name passed over this object although it comes first
    // among the siblings.
    EXPECT_EQ(hidden["taps"], 0);

    const auto& ok = d["objects"][3];
    EXPECT_EQ(hidden["path"], "Canvas/Panel/OkButton");  // the first of the name keeps the plain path
    EXPECT_EQ(ok["path"], "Canvas/Panel/OkButton[1]");
    EXPECT_EQ(ok["active"], true);
    // The order is x, y, width, height. The centre is 340 + 400 / 2 = 540 and 585 + 150 / 2 = 660,
    // which is the point the script taps.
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
    // The ticker copies out the events of each frame as they reach the Input phase. It holds a
    // reference to a local of this test, so no frame may run on this engine after the body
    // returns.
    eng.AddTicker(FramePhase::Input, [&](double) {
        for (auto& e : eng.input().PointerEvents()) seen.emplace_back(e.phase, e.screenPos);
    });
    backend::ScriptRunner runner(eng, backend);
    ASSERT_TRUE(runner.LoadText("down 100 200\nmove 300 400\nup 300 400\n"));
    auto before = eng.time().frameCount;
    ASSERT_TRUE(runner.Run());
    // Down, move and up take one frame each; sharing a frame would hide the separate phases from
    // code that polls once per frame.
    EXPECT_EQ(eng.time().frameCount - before, 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, PointerPhase::Down);
    // The scale is 540 / 1080 = 0.5, so 100 200 in the script arrives as 50, 100, and 300 400
    // further down as 150, 200.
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
    // The bool adds 1 for each frame in which the key reads as pressed, so a key held over into
    // the three following frames would give more than 1.
    eng.AddTicker(FramePhase::Update, [&](double) { backFrames += eng.input().GetBackKeyDown(); });
    eng.OnPause().Connect([&](bool p) { pauses.push_back(p); });
    eng.OnQuit().Connect([&] { ++quits; });
    backend::ScriptRunner runner(eng, backend);
    ASSERT_TRUE(runner.LoadText("back\nframes 3\npause\nresume\nquit\nframes 100\n"));
    auto before = eng.time().frameCount;
    // Quitting is a normal end: Run returns true and the request is read separately through
    // quitRequested.
    ASSERT_TRUE(runner.Run());
    EXPECT_EQ(backFrames, 1);  // pressed in one frame only
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(runner.quitRequested());
    // One frame for back plus the three asked for. Pause, resume and quit take no frame of their
    // own, and the 100 frames after quit are dropped.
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
        // A new runner per case keeps one error from showing up in the next. The engine is shared,
        // so frames add up across the cases, but nothing here depends on the count.
        backend::ScriptRunner runner(eng, backend);
        // The capture spans loading and running, since a case may fail in either, and it has to be
        // ended before the next case starts its own.
        testing::internal::CaptureStderr();
        bool loaded = runner.LoadText(c.script, "test.txt");
        bool ran = loaded && runner.Run();
        auto lines = Lines(testing::internal::GetCapturedStderr());
        EXPECT_EQ(loaded, c.loads) << c.script;
        EXPECT_FALSE(ran) << c.script;
        EXPECT_NE(runner.error().find(c.expect), std::string::npos) << runner.error();
        ASSERT_FALSE(lines.empty()) << c.script;
        // Only the last line is compared, because a case may print more than one: the backend
        // writes its own line for a refused screenshot, as the next test shows.
        EXPECT_NE(lines.back().find(c.expect), std::string::npos) << lines.back();
    }
}

TEST_F(ScriptRunnerTest, HeadlessScreenshotExplainsItNeedsTheSdlBackend) {
    testing::internal::CaptureStderr();
    // Calls the backend directly, without a runner, so the one captured line is the backend's own.
    bool ok = backend.Screenshot(eng, dir.path() + "/x.png");
    auto lines = Lines(testing::internal::GetCapturedStderr());
    EXPECT_FALSE(ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SDL backend"), std::string::npos);
    // A refused screenshot must not leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/x.png"));
    EXPECT_FALSE(backend.RealTime());
    EXPECT_EQ(eng.screen().width, 1080);
    EXPECT_EQ(eng.screen().height, 1920);
}

TEST_F(ScriptRunnerTest, TapTargetsPreferActiveObjectsAndFullPaths) {
    GameObject* panel = root->Find("Panel");
    GameObject* hiddenOk = panel->children()[0];
    GameObject* ok = panel->children()[1];
    // The checks below depend on this layout: two siblings of one name with the hidden one first.
    // With the active one first, a lookup that ignored the active state would pass as well.
    ASSERT_FALSE(hiddenOk->activeInHierarchy());
    ASSERT_EQ(ok->name(), hiddenOk->name());
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "OkButton"), ok);
    // This full path fits both siblings. A tap target has to be active, so the second one is
    // returned rather than the first.
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "Canvas/Panel/OkButton"), ok);
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "Panel/OkButton"), ok);
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "Canvas/Panel"), panel);
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "Panel/CancelButton"), panel->FindChild("CancelButton"));
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "anel/CancelButton"), nullptr);  // whole names only
    // CancelButton itself stays switched on, but its parent is now off, so it is inactive in the
    // hierarchy and no longer a target. The root is not affected.
    panel->SetActive(false);
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "CancelButton"), nullptr);
    EXPECT_EQ(backend::ScriptRunner::FindTarget(eng, "Canvas"), root);
}

TEST_F(ScriptRunnerTest, PathsNameSiblingsByIndexAndThePlainNameMeansTheFirst) {
    GameObject* panel = root->Find("Panel");
    GameObject* hiddenOk = panel->children()[0];
    GameObject* ok = panel->children()[1];
    // Rows of one template: three siblings of one name, each with a cell of one name.
    std::vector<GameObject*> cells;
    // The inner call makes a Row under the root and the outer one puts a Cell in it, so cells[i]
    // lies in the Row with index i. Each Cell is the first of its name within its own Row and
    // therefore needs no index.
    for (int i = 0; i < 3; ++i) cells.push_back(GameObject::Create("Cell", GameObject::Create("Row", root)));
    using backend::ScriptRunner;
    // One lookup: the path or name, whether inactive objects are left out, and the object wanted,
    // where null means that nothing may match.
    struct Case {
        const char* key;
        bool activeOnly;
        GameObject* want;
    };
    // Indexes start at 0 and count hidden siblings, so OkButton[1] is the visible button.
    // Row[1]/Cell goes to the second Row and then to its first Cell, giving cells[1]. Row[3] is
    // past the end because the rows are 0 to 2, and Row[2]/Cell[1] fails because that Row holds a
    // single Cell. A plain path with activeOnly off means the first sibling even when it is
    // hidden, whereas a bare name prefers an active object in either mode.
    const Case cases[] = {
        {"Canvas/Panel/OkButton", false, hiddenOk},
        {"Canvas/Panel/OkButton[1]", false, ok},
        {"Panel/OkButton[1]", true, ok},
        {"OkButton[1]", false, ok},
        {"Canvas/Row/Cell", false, cells[0]},
        {"Row/Cell", true, cells[0]},
        {"Row[1]/Cell", true, cells[1]},
        {"Canvas/Row[2]/Cell", false, cells[2]},
        {"Row[3]/Cell", false, nullptr},
        {"Row[2]/Cell[1]", false, nullptr},
        {"OkButton", false, ok},  // a bare name: the first active one
        {"Canvas/Panel/OkButton", true, ok},  // a tap: the first active object that path fits
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptRunner::FindObject(eng, c.key, c.activeOnly), c.want) << c.key;
    // Now both OkButtons are hidden, which separates the two modes: one falls back to the first
    // hidden object, the other finds nothing.
    ok->SetActive(false);
    EXPECT_EQ(ScriptRunner::FindObject(eng, "OkButton", false), hiddenOk);  // none active: the first
    EXPECT_EQ(ScriptRunner::FindObject(eng, "OkButton", true), nullptr);

    std::string dump = dir.path() + "/rows.json";
    backend::ScriptRunner runner(eng, backend);
    ASSERT_TRUE(runner.LoadText("dump " + dump + "\n"));
    ASSERT_TRUE(runner.Run()) << runner.error();
    std::set<std::string> paths;
    nlohmann::json doc = ReadJson(dump);
    // The insertion reports false for a value already in the set, so this fails as soon as two
    // dumped objects share a path. A shared path would make a key taken from the dump ambiguous.
    for (auto& o : doc["objects"]) EXPECT_TRUE(paths.insert(o["path"].get<std::string>()).second) << o["path"];
    // The first Row is written without an index, in the same form that FindObject accepts for it.
    for (const char* p : {"Canvas/Row/Cell", "Canvas/Row[1]/Cell", "Canvas/Row[2]/Cell"}) EXPECT_TRUE(paths.count(p)) << p;
}

namespace {

// A panel of the UI fields a script checks: a label, a part-filled image under a half-faded group, a
// toggle that is on and a button that is off.
struct FieldScene {
    // Adds the objects under the given root and keeps no pointers to them, so they stay in the
    // scene independently of this struct.
    explicit FieldScene(GameObject* root) {
        GameObject* group = GameObject::Create("Group", root);
        // Halves everything in the group: Bar has full alpha of its own and is expected to read 1
        // * 0.5 = 0.5.
        group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
        auto* label = GameObject::Create("Label", group)->AddComponent<Text>();
        label->text = "Stage 2 of 9";
        // Read back as #FF0000FF although the group is half faded, so the colour field is the
        // component's own and only the alpha field takes in the group.
        label->SetColor(Color{1, 0, 0, 1});
        auto* bar = GameObject::Create("Bar", group)->AddComponent<Image>();
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "bar_fill_l";
        bar->SetSprite(sprite);
        bar->type = ImageType::Filled;
        bar->SetFillAmount(0.25f);
        // Left without a sprite and without a fill setting, to cover the defaults: sprite reads
        // none and fill reads 1.
        GameObject::Create("Blank", group)->AddComponent<Image>();
        GameObject* toggle = GameObject::Create("Sound", root);
        toggle->AddComponent<Toggle>()->SetIsOn(true);
        GameObject* button = GameObject::Create("Buy", root);
        button->AddComponent<Selectable>()->SetInteractable(false);
    }
};

}  // namespace

TEST_F(ScriptRunnerTest, ExpectChecksEachFieldAndAFailureNamesLineExpectedAndFound) {
    FieldScene scene(root);
    struct Case {
        std::string line;
        const char* found;  // null: the expectation holds
    };
    // The value is the rest of the line, spaces included, as the text and rect cases show. A
    // missing object satisfies only active false; for another field or for active true it is an
    // error. A component that lacks the field, such as text on the toggle, fails with a message of
    // its own instead of comparing with an empty value.
    const std::vector<Case> cases = {
        {"expect Canvas/Group/Label text Stage 2 of 9", nullptr},
        {"expect Label text Stage 3 of 9", "expected text 'Stage 3 of 9', found 'Stage 2 of 9'"},
        {"expect Label active true", nullptr},
        {"expect Panel/OkButton active false", nullptr},  // the hidden first namesake
        {"expect Panel/OkButton[1] active false", "expected active 'false', found 'true'"},
        {"expect Bar sprite bar_fill_l", nullptr},
        {"expect Bar sprite bar_fill_d", "found 'bar_fill_l'"},
        {"expect Blank sprite none", nullptr},
        {"expect Bar fill 0.25", nullptr},
        {"expect Bar fill 0.5", "expected fill '0.5', found '0.25'"},
        {"expect Blank fill 1", nullptr},  // a simple image is full
        {"expect Bar alpha 0.5", nullptr},  // as drawn, under the group
        {"expect Bar alpha 1", "found '0.5'"},
        {"expect Sound isOn true", nullptr},
        {"expect Sound isOn false", "found 'true'"},
        {"expect Buy interactable false", nullptr},
        {"expect Buy interactable true", "found 'false'"},
        {"expect Label color #FF0000FF", nullptr},
        {"expect Canvas rect 0 0 1080 1920", nullptr},
        {"expect Canvas rect 0 0 1080 1900", "found '0 0 1080 1920'"},
        {"expect Sound text On", "found no text on 'Sound'"},
        {"expect Nowhere active true", "no object 'Nowhere'"},
        {"expect Nowhere text Hello", "no object 'Nowhere'"},
        {"expect Nowhere active false", nullptr},  // what is not there is not shown
    };
    for (const Case& c : cases) {
        backend::ScriptRunner runner(eng, backend);
        ASSERT_TRUE(runner.LoadText("frames 1\n" + c.line + "\nframes 1\n", "check.script")) << c.line << runner.error();
        testing::internal::CaptureStderr();
        bool ran = runner.Run();
        auto lines = Lines(testing::internal::GetCapturedStderr());
        if (!c.found) {
            EXPECT_TRUE(ran) << c.line << ": " << runner.error();
            // An expectation that holds must print nothing, so that output on stderr always means
            // a failure.
            EXPECT_TRUE(lines.empty()) << c.line;
            continue;
        }
        EXPECT_FALSE(ran) << c.line;
        // One failure gives one line; the command after it must not run and add another.
        ASSERT_EQ(lines.size(), 1u) << c.line;
        // The file and line, the line as written, then what was expected and what was found.
        EXPECT_NE(lines[0].find("check.script:2: " + c.line), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.found), std::string::npos) << lines[0];
    }
}

TEST_F(ScriptRunnerTest, RepeatRunsItsCommandAndStopsAtTheFirstFailure) {
    backend::ScriptRunner runner(eng, backend);
    auto before = eng.time().frameCount;
    // Repeats can be nested, and the counts multiply: 2 * 5 runs of two frames. A count of 0 is
    // valid and skips its command altogether, so the missing target is not even looked up and the
    // script succeeds.
    ASSERT_TRUE(runner.LoadText("repeat 3 tap Panel/CancelButton\nrepeat 2 repeat 5 frames 2\nrepeat 0 tap Nowhere\n"));
    ASSERT_TRUE(runner.Run()) << runner.error();
    EXPECT_EQ(Taps("Canvas/Panel/CancelButton"), 3);
    // Three taps of two frames are 6, and the nested repeat adds 20, so 26 in all.
    EXPECT_EQ(eng.time().frameCount - before, 3 * 2 + 2 * 5 * 2);

    backend::ScriptRunner failing(eng, backend);
    ASSERT_TRUE(failing.LoadText("repeat 4 expect Canvas/Panel/CancelButton active true\n"
                                 "repeat 5 tap Nowhere\nframes 9\n", "r.script"));
    // Read again because the first runner has already moved the shared engine forward.
    before = eng.time().frameCount;
    EXPECT_FALSE(failing.Run());
    EXPECT_NE(failing.error().find("r.script:2: tap: no active object 'Nowhere'"), std::string::npos) << failing.error();
    EXPECT_EQ(eng.time().frameCount, before);  // stopped at the first failed tap, nothing after it
}

TEST_F(ScriptRunnerTest, ClockMovesTheGameClockWhichGoesOnWithFrames) {
    backend::ScriptRunner runner(eng, backend);
    ASSERT_TRUE(runner.LoadText("clock 2026-12-31T23:59:59Z\nframes 120\n"));
    ASSERT_TRUE(runner.Run()) << runner.error();
    double start = 0;
    ASSERT_TRUE(Clock::ParseIso8601("2026-12-31T23:59:59Z", start));
    // 120 frames at a sixtieth of a second are 2 seconds, which carries the clock over the end of
    // the year.
    EXPECT_NEAR(eng.clock().UtcNow(), start + 2.0, 1e-6);
    backend::ScriptRunner back(eng, backend);
    // The offset is taken off to get UTC: midnight at +02:00 is 22:00 on the day before. The
    // script also sets the clock backwards, and it runs no frames, so no time is added.
    ASSERT_TRUE(back.LoadText("clock 2020-01-01T00:00:00+02:00\n"));
    ASSERT_TRUE(back.Run());
    ASSERT_TRUE(Clock::ParseIso8601("2019-12-31T22:00:00Z", start));
    EXPECT_NEAR(eng.clock().UtcNow(), start, 1e-6);
}

TEST_F(ScriptRunnerTest, NumbersAreStrictAndABadOneNamesTheLine) {
    // Each entry must be refused whole rather than read up to the first odd character. 2147483648
    // is one more than a signed 32-bit integer holds, and 1000001 is one more than the largest
    // repeat count accepted below. A command inside a repeat is checked at load as well, and the
    // message then names the inner command.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"frames 999999999999", "frames: expected a whole number"},
        {"frames 2147483648", "frames: expected a whole number"},
        {"frames -1", "frames: expected a whole number"},
        {"frames +3", "frames: expected a whole number"},
        {"frames 1e3", "frames: expected a whole number"},
        {"frames 12abc", "frames: expected a whole number"},
        {"frames 3 4", "frames: expected a whole number"},
        {"wait 100000000", "wait: expected seconds"},
        {"wait nan", "wait: expected seconds"},
        {"wait inf", "wait: expected seconds"},
        {"wait -0.5", "wait: expected seconds"},
        {"wait 1.2.3", "wait: expected seconds"},
        {"wait 0x10", "wait: expected seconds"},
        {"down 1e9 0", "down: expected X Y"},
        {"up nan 0", "up: expected X Y"},
        {"repeat 1000001 frames 1", "repeat: expected a count"},
        {"repeat -2 frames 1", "repeat: expected a count"},
        {"repeat 3", "repeat: expected a command"},
        {"repeat 3 frames nan", "frames: expected a whole number"},
        {"repeat 2 nosuchthing", "unknown command 'nosuchthing'"},
        {"clock tomorrow", "clock: expected a UTC time"},
        {"clock", "clock: expected a UTC time"},
        {"expect Label", "expect: expected PATH FIELD VALUE"},
        {"expect Label active maybe", "expect: active is true or false"},
        {"expect Bar fill half", "expect: fill is a number"},
        {"expect Bar alpha nan", "expect: alpha is a number"},
        {"expect Bar sprite", "expect: expected a value for sprite"},
    };
    for (auto& [line, what] : bad) {
        backend::ScriptRunner runner(eng, backend);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(runner.LoadText("frames 1\n" + line + "\n", "n.script")) << line;
        auto lines = Lines(testing::internal::GetCapturedStderr());
        ASSERT_EQ(lines.size(), 1u) << line;
        EXPECT_NE(lines[0].find("n.script:2: " + what), std::string::npos) << lines[0];
    }
    // The largest of each still loads.
    backend::ScriptRunner runner(eng, backend);
    // 604800 seconds are seven days, and at 60 frames a second that makes 36288000 frames, so both
    // limits stand for the same length of time. Coordinates may be negative or fractional. The
    // script is only loaded; running it would step through all those frames.
    EXPECT_TRUE(runner.LoadText("frames 36288000\nwait 604800\nwait 0.25\nrepeat 1000000 pause\ndown -20.5 1919\n"))
        << runner.error();
}
