/*
 * Plays a script through the whole Host against real UI controls, then checks the handlers that
 * fired and the scene dumps written on the way. The game entry given to Host opens the sample
 * screen and connects its controls to counters owned by the test; the script then taps, dumps,
 * raises a shield, taps again and dumps again. A second test skips the Host and looks only at the
 * order in which a dump lists root objects.
 */
#include <gtest/gtest.h>

#include "HeadlessTestSupport.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/ScriptRunner.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/ui/Ui.h"

using namespace engine;
using namespace headlesstest;
using backend::Host;
using testtypes::TempDir;

namespace {

// What the game does with the controls of the sample screen.
struct Wiring {
    int okClicks = 0, lockedClicks = 0;
    // Gets one entry per change of the toggle, so both the number of changes and their values can
    // be checked.
    std::vector<bool> sound;
};

// Returns null if the prefab can't be instantiated. The handlers keep a reference to w, so it has
// to outlive the scene, and the controls named here must exist in the prefab because the lookups
// are used directly.
GameObject* OpenUiScene(Wiring& w) {
    GameObject* root = bundle::Instantiate("Assets/Test/ui_scene.prefab");
    if (!root) return nullptr;
    root->Find("OkButton")->GetComponent<Button>()->onClick.Connect([&w] { ++w.okClicks; });
    root->Find("LockedButton")->GetComponent<Button>()->onClick.Connect([&w] { ++w.lockedClicks; });
    root->Find("Sound")->GetComponent<Toggle>()->onValueChanged.Connect([&w](bool on) { w.sound.push_back(on); });
    GameObject* shield = root->Find("Shield");
    // The pointer is captured by value, since the local variable is gone by the time the button is
    // tapped.
    root->Find("ShowShield")->GetComponent<Button>()->onClick.Connect([shield] { shield->SetActive(true); });
    return root;
}

class UiScriptTest : public ::testing::Test {
protected:
    // The entry is static on Host and refers to a local of the test that set it, so it is cleared
    // before another test could run it.
    void TearDown() override { Host::SetGameEntry(nullptr); }
    TempDir dir;
};

}  // namespace

// The headless script test with real controls: taps go through the event system's hit-testing, so the
// shield keeps what lies under it from being tapped, and the dump shows what the controls show.
TEST_F(UiScriptTest, TapsReachControlsThroughHitTestingAndTheShieldBlocksThem) {
    // Declared before the host so that it is destroyed after it, while handlers may still refer to
    // it.
    Wiring w;
    // A failed assertion here leaves only the lambda, not the test, so the checks after Main still
    // run.
    Host::SetGameEntry([&w] { ASSERT_TRUE(OpenUiScene(w)); });
    std::string a = dir.path() + "/a.json", b = dir.path() + "/b.json";
    // OkButton and Sound are tapped once before the shield is shown and once after it. The taps
    // are the same, so a difference in the results comes from the shield.
    dir.Write("s.txt", "frames 1\ntap OkButton\ntap Sound\ntap LockedButton\ndump " + a +
                           "\ntap ShowShield\ntap OkButton\ntap Sound\ndump " + b + "\n");
    backend::HostOptions o;
    o.headless = true;
    o.bundle = testtypes::SampleBundle();
    // Kept inside the temporary folder, so saved data can't carry over from one run to another.
    o.dataDir = dir.path() + "/data";
    o.script = dir.path() + "/s.txt";
    Host host(o);
    testing::internal::CaptureStderr();
    int status = host.Main();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, backend::kExitOk) << err;
    EXPECT_EQ(err, "") << "the sample screen loads without complaint";

    EXPECT_EQ(w.okClicks, 1) << "the second tap landed on the shield";
    // A second tap that got through would have switched the toggle off and added false.
    EXPECT_EQ(w.sound, (std::vector<bool>{true}));
    EXPECT_EQ(w.lockedClicks, 0);

    nlohmann::json da = ReadJson(a);
    ASSERT_TRUE(da.is_object());
    auto ok = Entry(da, "UIRoot/OkButton");
    EXPECT_EQ(ok["rect"], nlohmann::json::parse("[340, 585, 400, 150]"));
    EXPECT_EQ(ok["sprite"], "button");
    EXPECT_EQ(ok["color"], "#33AA55FF");
    EXPECT_EQ(ok["alpha"], 1);
    EXPECT_EQ(ok["interactable"], true);
    auto label = Entry(da, "UIRoot/OkButton/Label");
    EXPECT_EQ(label["text"], "OK");
    EXPECT_EQ(label["color"], "#FFFFFFFF");
    // The key is absent, not false, for an object without a control that can be switched off.
    EXPECT_EQ(label.count("interactable"), 0u);
    EXPECT_EQ(Entry(da, "UIRoot/LockedButton")["interactable"], false);
    EXPECT_EQ(Entry(da, "UIRoot/Sound")["isOn"], true);
    EXPECT_EQ(Entry(da, "UIRoot/Progress")["fillAmount"], 0.25);
    EXPECT_EQ(Entry(da, "UIRoot/Background")["sprite"], nullptr);
    EXPECT_EQ(Entry(da, "UIRoot/Background").count("fillAmount"), 0u);
    EXPECT_EQ(Entry(da, "UIRoot/Faded")["alpha"], 0.5);
    auto hint = Entry(da, "UIRoot/Faded/Hint");
    // The markup tags stay in the dumped text as they were written.
    EXPECT_EQ(hint["text"], "<b>Tap</b> a pair");
    EXPECT_EQ(hint["alpha"], 0.25);  // its own half alpha under the group's half
    EXPECT_TRUE(Entry(da, "UIRoot/Shield").is_null()) << "inactive at first";

    nlohmann::json db = ReadJson(b);
    ASSERT_TRUE(db.is_object());
    EXPECT_EQ(Entry(db, "UIRoot/Shield")["active"], true);
    EXPECT_EQ(Entry(db, "UIRoot/Sound")["isOn"], true);
}

TEST(UiDump, RootCanvasesAreListedInDrawOrder) {
    Engine eng;
    testtypes::BundleRootScope scope(testtypes::SampleBundle());
    backend::HeadlessBackend backend;
    backend.Init(eng);
    RegisterUiComponents();
    // Created first but given the higher sorting order, so listing by creation alone would put it
    // in the wrong place.
    GameObject* top = GameObject::Create("PopUps");
    top->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject::Create("Dialog", top);
    GameObject* under = GameObject::Create("Screens");
    under->AddComponent<Canvas>()->sortingOrder = 0;
    // Has no canvas at all. It is expected next to the canvas of order 0 and ahead of the pop-ups;
    // children follow directly after their own root.
    GameObject* loose = GameObject::Create("Loose");
    auto d = backend::DumpScene(eng);
    std::vector<std::string> paths;
    for (auto& o : d["objects"]) paths.push_back(o["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"Screens", "Loose", "PopUps", "PopUps/Dialog"}));
    (void)loose;
}
