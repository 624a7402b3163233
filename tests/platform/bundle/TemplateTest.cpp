/*
 * Checks how template assets become live object trees: structure, component fields, references,
 * nesting, Awake timing, named values and error reports. The first group instantiates one sample
 * window from the source tree's test data, while the later tests write small templates into a
 * temporary folder and point the bundle manager there. Each path runs from loading a TemplateAsset
 * to Instantiate and then inspects the resulting objects. Error tests also capture stderr around
 * both steps and look at the lines. Component types have to be registered before a template that
 * uses them is loaded.
 */
#include <gtest/gtest.h>

#include "platform/bundle/BundleTestTypes.h"
#include "platform/bundle/SpriteAtlas.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Log.h"

using namespace engine;
using namespace testtypes;

namespace {

constexpr const char* kWindow = "Assets/Test/sample_window.prefab";

// Members are built before SetUp runs, so the engine exists and the sample root is set by the time
// types are registered. The scope is declared after the engine and so is undone before the engine
// goes away.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
    Engine eng;
    BundleRootScope scope{SampleBundle()};

    // Uses EXPECT because ASSERT cannot appear in a function that returns a value. A failed load
    // therefore comes back as null, and callers assert on the root before using it.
    GameObject* Make() {
        auto t = bundle::BundleManager::Instance().Load<bundle::TemplateAsset>(kWindow);
        EXPECT_TRUE(t);
        return t ? t->Instantiate() : nullptr;
    }
};

// Lists direct children in sibling order, so comparisons also catch a changed order or an extra
// child.
std::vector<std::string> ChildNames(const GameObject* go) {
    std::vector<std::string> out;
    for (auto* c : go->children()) out.push_back(c->name());
    return out;
}

}  // namespace

TEST_F(TemplateTest, BuildsTheObjectTreeWithNamesFlagsAndRects) {
    GameObject* root = Make();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "SampleWindow");
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(root->tag(), "Window");
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"BgMask", "Content"}));
    GameObject* content = root->Find("Content");
    ASSERT_TRUE(content);
    EXPECT_EQ(ChildNames(content), (std::vector<std::string>{"Top", "OkButton", "Hidden"}));

    auto* t = content->transform();
    EXPECT_EQ(t->sizeDelta(), Vector2(800, 600));
    // The position is set with three values here, while the button further down is checked through
    // the two-value accessor.
    EXPECT_EQ(t->anchoredPosition3D(), Vector3(0, 100, 2));
    EXPECT_EQ(t->localScale(), Vector3(0.5f, 0.5f, 1));  // a two-value scale keeps z at 1
    EXPECT_FLOAT_EQ(t->localEulerZ(), 15);
    EXPECT_EQ(t->pivot(), Vector2(0.5f, 0));
    EXPECT_EQ(t->anchorMin(), Vector2(0.5f, 0.5f));  // untouched keys keep the engine's defaults

    // The anchors run from 0 to 1 horizontally, so the width follows the parent: Content's
    // sizeDelta of 800 gives 800 here.
    auto* top = root->Find("Content/Top")->transform();
    EXPECT_EQ(top->anchorMin(), Vector2(0, 1));
    EXPECT_EQ(top->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(top->rect().width, 800);  // stretched over its parent

    GameObject* hidden = root->Find("Content/Hidden");
    ASSERT_TRUE(hidden);
    // The flag is the object's own. The next check differs: activeInHierarchy also needs each
    // ancestor to be active.
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(root->Find("Content/Top")->activeInHierarchy());
}

TEST_F(TemplateTest, SetsComponentFieldsThroughTheRegistry) {
    GameObject* root = Make();
    ASSERT_TRUE(root);
    auto* w = root->GetComponent<TestWindow>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title, "Hello");
    EXPECT_EQ(w->posZ, 7);
    EXPECT_EQ(w->uiType, Layer::PopUp);
    EXPECT_EQ(w->items, (std::vector<int>{3, 1, 4}));

    auto* mask = root->Find("BgMask")->GetComponent<TestImage>();
    ASSERT_TRUE(mask);
    // 128 / 255 is about 0.502, a fraction that floats cannot hold exactly, hence the tolerant
    // comparison.
    EXPECT_FLOAT_EQ(mask->color.a, 128.0f / 255.0f);
    ASSERT_TRUE(mask->sprite);
    EXPECT_EQ(mask->sprite->name, "mask");
    EXPECT_EQ(mask->sprite->atlasPath, "Assets/Test/sample.spriteatlas");

    auto* hiddenImage = root->Find("Content/Hidden")->GetComponent<TestImage>();
    ASSERT_TRUE(hiddenImage);
    // A disabled component is still created and still takes its fields, as the fill value shows.
    // This is separate from the inactive state of the object that holds it.
    EXPECT_FALSE(hiddenImage->enabled());
    EXPECT_FLOAT_EQ(hiddenImage->fill, 0.25f);
}

TEST_F(TemplateTest, ReferencesResolveByPathInsideTheSameInstance) {
    // Two copies come from the same asset path. Pointers resolved once and stored with the asset
    // would pass for one copy and fail for the other, which is why both are checked against their
    // own tree.
    GameObject* a = Make();
    GameObject* b = Make();
    ASSERT_TRUE(a && b);
    for (GameObject* root : {a, b}) {
        auto* w = root->GetComponent<TestWindow>();
        EXPECT_EQ(w->bgMask, root->Find("BgMask")->GetComponent<TestImage>());  // a component by its object's path
        EXPECT_EQ(w->uiRoot, root->Find("Content"));
        EXPECT_EQ(w->topRectTrans, root->Find("Content/Top")->transform());
        EXPECT_EQ(w->self, root);  // "" is the template's root
        EXPECT_EQ(w->okButton, root->Find("Content/OkButton"));
    }
    // Guards against both windows pointing at one shared Content object.
    EXPECT_NE(a->GetComponent<TestWindow>()->uiRoot, b->GetComponent<TestWindow>()->uiRoot);
}

TEST_F(TemplateTest, NestedTemplateTakesOverridesAndResolvesItsOwnReferences) {
    GameObject* root = Make();
    ASSERT_TRUE(root);
    GameObject* button = root->Find("Content/OkButton");
    ASSERT_TRUE(button);
    // The override replaced the name and the anchored position; the nested template's size stays.
    EXPECT_EQ(button->transform()->anchoredPosition(), Vector2(0, -200));
    EXPECT_EQ(button->transform()->sizeDelta(), Vector2(300, 120));
    auto* image = button->GetComponent<TestImage>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->color, Color(1, 0.5f, 0, 1));
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->name, "button");
    // Paths inside the nested template start at its own root.
    auto* inner = button->GetComponent<TestWindow>();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->uiRoot, button->Find("Label"));
    EXPECT_EQ(inner->bgMask, image);
    // Seven objects: SampleWindow, BgMask, Content, Top, OkButton, Hidden and the nested Label.
    // The nested root is OkButton itself, so it counts once.
    EXPECT_EQ(bundle::BundleManager::Instance().Load<bundle::TemplateAsset>(kWindow)->ObjectCount(), 7u);
}

TEST_F(TemplateTest, AwakeRunsOnceAfterEveryFieldAndReference) {
    GameObject* root = Make();
    ASSERT_TRUE(root);
    auto* w = root->GetComponent<TestWindow>();
    EXPECT_EQ(w->awakeCount, 1);
    EXPECT_TRUE(w->awakeSawReferences);
    EXPECT_EQ(w->awakeSawTitle, "Hello");
    // The nested window gets its Awake from the same pass as the outer one. A second pass for
    // nested templates would raise its count to 2.
    auto* inner = root->Find("Content/OkButton")->GetComponent<TestWindow>();
    EXPECT_EQ(inner->awakeCount, 1);
    EXPECT_TRUE(inner->awakeSawReferences);
}

TEST_F(TemplateTest, InstantiatesUnderAParentAndAwakesInactiveObjectsOnActivation) {
    GameObject* holder = GameObject::Create("Holder");
    // The holder must be inactive before the template is instantiated; otherwise Awake would run
    // at once and the zero check below would fail.
    holder->SetActive(false);
    GameObject* root = bundle::Instantiate(kWindow, holder);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->parent(), holder);
    auto* w = root->GetComponent<TestWindow>();
    EXPECT_EQ(w->awakeCount, 0);  // under an inactive parent nothing awakes yet
    holder->SetActive(true);
    EXPECT_EQ(w->awakeCount, 1);
    // Awake recorded this on activation, so the references had been resolved at instantiation and
    // survived the wait.
    EXPECT_TRUE(w->awakeSawReferences);
}

TEST_F(TemplateTest, MissingTemplatePathGivesNullAndOneLine) {
    testing::internal::CaptureStderr();
    GameObject* go = bundle::Instantiate("Assets/Test/nope.prefab");
    // Fetching the text also ends the capture. It comes before the assertions so that a failing
    // one cannot leave the test with stderr still redirected.
    auto lines = Lines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(go, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Assets/Test/nope.prefab"), std::string::npos);
}

// Every kind of bad template: one clear line naming the file and the fault, the rest of the tree builds.
namespace {

struct BadCase {
    const char* label;
    std::string json;     // contents of Assets/Bad/t.prefab
    bool loads;           // the template still loads (the fault is local)
    const char* expect1;  // the line names these
    const char* expect2;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

// A healthy child placed behind the faulty part. If the builder gave up at the fault, this object
// or its component would be missing.
const char* kAfter = R"("children": [{"name": "After", "components": [{"type": "TestImage"}]}])";

// The head is a list of JSON members without braces, a trailing comma or a "children" key of its
// own. A head of "name": "R" becomes {"name": "R", "children": [...]}.
std::string WithAfter(const std::string& head) { return "{" + head + ", " + kAfter + "}"; }

class BadTemplate : public ::testing::TestWithParam<BadCase> {
protected:
    void SetUp() override { RegisterTestTypes(); }
    Engine eng;
    TempDir dir;
};

}  // namespace

TEST_P(BadTemplate, ReportsOneLineAndBuildsTheRest) {
    const BadCase& c = GetParam();
    dir.Write("Assets/Bad/t.prefab", c.json);
    // Declared in the test body, so it is destroyed before the fixture's folder: the old root is
    // back before the files are deleted.
    BundleRootScope scope(dir.path());
    // Taken after the write and before the load, so that a change can only come from loading or
    // building.
    auto before = std::filesystem::last_write_time(std::filesystem::path(dir.path()) / "Assets/Bad/t.prefab");

    testing::internal::CaptureStderr();
    auto t = bundle::BundleManager::Instance().Load<bundle::TemplateAsset>("Assets/Bad/t.prefab");
    // Building happens inside the capture too. Some faults may show at load and others at
    // instantiation, and together they must give exactly one line.
    GameObject* root = t ? t->Instantiate() : nullptr;
    auto lines = Lines(testing::internal::GetCapturedStderr());

    // Has to be an ASSERT, since the checks below read lines[0].
    ASSERT_EQ(lines.size(), 1u) << c.label << ": " << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("Assets/Bad/t.prefab"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.expect1), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.expect2), std::string::npos) << lines[0];
    EXPECT_EQ(static_cast<bool>(t), c.loads);
    // A template that fails to load has no tree to inspect, so only the reported line and the null
    // result count for it.
    if (c.loads) {
        ASSERT_TRUE(root);
        GameObject* after = root->Find("After");
        ASSERT_TRUE(after) << "the rest of the template is built";
        EXPECT_TRUE(after->GetComponent<TestImage>());
    }
    // Nothing on disk is touched.
    EXPECT_EQ(std::filesystem::last_write_time(std::filesystem::path(dir.path()) / "Assets/Bad/t.prefab"), before);
}

// The first two cases break the whole document, so nothing loads and they skip WithAfter. The
// other ten carry one local fault each and must still build After. In the self-including case a
// single line is allowed, so the recursion has to be cut at the first repeat, not reported at each
// level. A new case needs texts that appear in the one line its fault produces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplate,
    ::testing::Values(
        BadCase{"malformed JSON", R"({"name": "R", "children": [)", false, "malformed JSON", "line 1"},
        BadCase{"not an object", R"([1, 2])", false, "JSON object", ""},
        BadCase{"unknown component type", WithAfter(R"("name": "R", "components": [{"type": "NoSuchType"}])"), true,
                "unknown component type", "NoSuchType"},
        BadCase{"unknown field", WithAfter(R"("name": "R", "components": [{"type": "TestImage", "colr": "#FFFFFF"}])"),
                true, "has no field", "colr"},
        BadCase{"bad field value", WithAfter(R"("name": "R", "components": [{"type": "TestImage", "color": "#zz"}])"),
                true, "field 'color'", "object 'R'"},
        BadCase{"reference that does not resolve",
                WithAfter(R"("name": "R", "components": [{"type": "TestWindow", "uiRoot": "Nowhere/Else"}])"), true,
                "field 'uiRoot'", "Nowhere/Else"},
        BadCase{"reference to a missing component",
                WithAfter(R"("name": "R", "components": [{"type": "TestWindow", "bgMask": ""}])"), true, "field 'bgMask'",
                "no such component"},
        BadCase{"missing nested template", WithAfter(R"("name": "R", "template": "Assets/Bad/gone.prefab")"), true,
                "nested template", "Assets/Bad/gone.prefab"},
        BadCase{"template that includes itself", WithAfter(R"("name": "R", "template": "Assets/Bad/t.prefab")"), true,
                "includes itself", "nested template"},
        BadCase{"sprite not in its atlas",
                WithAfter(R"("name": "R", "components": [{"type": "TestImage", "sprite": {"atlas": "Assets/Bad/none.spriteatlas", "sprite": "x"}}])"),
                true, "field 'sprite'", "'x'"},
        BadCase{"unknown key", WithAfter(R"("name": "R", "compnents": [])"), true, "unknown key", "compnents"},
        BadCase{"bad rect value", WithAfter(R"("name": "R", "rect": {"sizeDelta": [1]})"), true, "sizeDelta", "[x, y]"}),
    [](const testing::TestParamInfo<BadCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "malformed
        // JSON" becomes malformed_JSON. Labels must stay distinct after the replacement, because
        // duplicate names are rejected.
        std::string n = info.param.label;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(TemplateNesting, ANestedNodeAddsItsComponentsAndChildrenAndMayHideTheCopy) {
    // There is no fixture here, so the test registers the types itself. An unregistered TestWindow
    // would be reported as an unknown component type and left out.
    RegisterTestTypes();
    Engine eng;
    TempDir dir;
    dir.Write("Assets/T/inner.prefab", R"({"name": "Inner", "children": [{"name": "Own"}]})");
    // The first node gives no name and keeps "Inner" from the nested template; the second
    // overrides it. The reference passes through the copy's name, so renaming the inner root would
    // break "Inner/Extra".
    dir.Write("Assets/T/outer.prefab", R"({"name": "Outer", "children": [
        {"template": "Assets/T/inner.prefab", "active": false, "tag": "Nested",
         "components": [{"type": "TestWindow", "uiRoot": "Inner/Extra"}],
         "children": [{"name": "Extra"}]},
        {"template": "Assets/T/inner.prefab", "name": "Second"}]})");
    BundleRootScope scope(dir.path());
    GameObject* root = bundle::Instantiate("Assets/T/outer.prefab");
    ASSERT_TRUE(root);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Inner", "Second"}));
    GameObject* first = root->Find("Inner");
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->tag(), "Nested");
    // The nested template's own children come first, and those added by the outer node follow.
    EXPECT_EQ(ChildNames(first), (std::vector<std::string>{"Own", "Extra"}));
    auto* w = first->GetComponent<TestWindow>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->uiRoot, first->Find("Extra"));  // the outer template's paths start at the outer root
    EXPECT_EQ(w->awakeCount, 0);                  // inactive: awakes when shown
    first->SetActive(true);
    EXPECT_EQ(w->awakeCount, 1);
    // The added child belongs to the first copy alone; a second use of the same template starts
    // from its unchanged content.
    EXPECT_EQ(ChildNames(root->Find("Second")), (std::vector<std::string>{"Own"}));
    // Outer, then Inner with Own and Extra, then Second with its own Own: 1 + 3 + 2 = 6. The
    // inactive copy is counted too.
    EXPECT_EQ(bundle::BundleManager::Instance().Load<bundle::TemplateAsset>("Assets/T/outer.prefab")->ObjectCount(), 6u);
}

TEST(TemplateValues, NamedValuesStandInForTheirTextsAndAnUnknownNameIsOneLine) {
    RegisterTestTypes();
    Engine eng;
    TempDir dir;
    // One value each of text, array and number, since a name can stand for any of these. The
    // comment inside the file means the reader must accept // lines in JSON.
    dir.Write("Assets/T/named.asset", R"({
        // shared by several templates
        "dim": "#000000B3", "cell": [115, 115], "half": 0.5})");
    dir.Write("Assets/T/cell.prefab", R"({"name": "Cell", "values": "Assets/T/named.asset", "rect": {"sizeDelta": "$cell"},
        "components": [{"type": "TestImage", "color": "$dim", "fill": "$half"}]})");
    // Row and cell both name the values asset themselves. The nested cell is given only a position
    // here, so its size must still come from "$cell" in its own file.
    dir.Write("Assets/T/row.prefab", R"({"name": "Row", "values": "Assets/T/named.asset", "children": [
        {"template": "Assets/T/cell.prefab", "rect": {"anchoredPosition": [57.5, 0]}},
        {"name": "Odd", "components": [{"type": "TestImage", "color": "$nosuch", "fill": "$half"}]},
        {"name": "Plain", "components": [{"type": "TestImage", "color": "#FF0000FF"}]}]})");
    dir.Write("Assets/T/lost.prefab", R"({"name": "Lost", "values": "Assets/T/none.asset",
        "components": [{"type": "TestImage", "fill": 0.25}]})");
    BundleRootScope scope(dir.path());
    testing::internal::CaptureStderr();
    GameObject* root = bundle::Instantiate("Assets/T/row.prefab");
    auto lines = Lines(testing::internal::GetCapturedStderr());
    ASSERT_TRUE(root);
    GameObject* cell = root->Find("Cell");
    ASSERT_TRUE(cell);
    auto* image = cell->GetComponent<TestImage>();
    // B3 is 179, and 179 / 255 is about 0.702. The last two digits of the colour text are the
    // alpha.
    EXPECT_NEAR(image->color.a, 0xB3 / 255.0f, 1e-4);
    EXPECT_EQ(image->color.r, 0);
    EXPECT_FLOAT_EQ(image->fill, 0.5f);
    EXPECT_EQ(cell->transform()->sizeDelta().x, 115);
    EXPECT_EQ(cell->transform()->anchoredPosition().x, 57.5f);
    auto* odd = root->Find("Odd")->GetComponent<TestImage>();
    EXPECT_FLOAT_EQ(odd->fill, 0.5f);  // the rest of the object still takes its values
    // Green is 0 only if the plain text was read, because a TestImage starts out white. Values
    // without a leading $ are taken as they are.
    EXPECT_EQ(root->Find("Plain")->GetComponent<TestImage>()->color.g, 0);
    // The unknown name, then the field that could not read its text.
    ASSERT_FALSE(lines.empty());
    // Only the first line is pinned, so the unknown name must be reported before the field error
    // that follows from it.
    EXPECT_NE(lines[0].find("Assets/T/row.prefab: no value named 'nosuch'"), std::string::npos) << lines[0];

    testing::internal::CaptureStderr();
    GameObject* lost = bundle::Instantiate("Assets/T/lost.prefab");
    lines = Lines(testing::internal::GetCapturedStderr());
    ASSERT_TRUE(lost);  // a missing values asset is one line; the template still builds
    // The field starts at 1, so 0.25 shows that literal values are still applied when the values
    // asset is absent.
    EXPECT_FLOAT_EQ(lost->GetComponent<TestImage>()->fill, 0.25f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Assets/T/lost.prefab: values 'Assets/T/none.asset'"), std::string::npos) << lines[0];
}
