/*
 * Checks how the UI finds and adapts its assets: the window path configuration, sprites swapped by
 * skin, card pictures built from bytes, sorting layers, and the fit of cameras and panels to
 * different screens. The helper tests run with the UI started and use its windows and user
 * settings. The component tests leave the UI unstarted and build the objects they need, with the
 * screen size set before the components wake. Where a component works on its first frame, the test
 * sets its fields and then steps one frame before it reads the result.
 */
#include <gtest/gtest.h>

#include <set>

#include "UiTestSupport.h"
#include "frame/assets/AssetLoader.h"
#include "frame/ui/FlyCoinItem.h"
#include "frame/ui/PanelAdapterBase.h"
#include "frame/ui/UIAssetPathConfig.h"
#include "frame/ui/UIDepthSetting.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/ViewportAdjust.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"

using namespace uitest;
using Quendra::UI::UIHelper;

namespace {

using UIHelperTest = UiTest;

// Bytes that start like a PNG of w x h (the header is all the size reader looks at).
std::string PngHeader(int w, int h) {
    // The PNG signature, followed by the length of the header chunk, 13, and its name. The
    // explicit length of 8 is needed because the literal starts with zero bytes, which would
    // otherwise end the string at once.
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0dIHDR", 8);
    // Width and then height, four bytes each with the highest first: 640 becomes 00 00 02 80.
    for (int v : {w, h})
        for (int shift : {24, 16, 8, 0}) s += static_cast<char>((v >> shift) & 0xff);
    // Bit depth 8, colour type 6 for RGBA, and zeros for compression, filter and interlace. With
    // the two sizes these complete the 13 bytes.
    s += std::string("\x08\x06\0\0\0", 5);
    // The checksum is left at zero, so these bytes serve only a reader that takes the size without
    // verifying it.
    s += std::string(4, '\0');
    return s;
}

engine::Image* ImageWithSprite(engine::GameObject* parent, const std::string& sprite) {
    auto* go = engine::GameObject::Create("img", parent);
    auto* img = go->AddComponent<engine::Image>();
    img->SetSprite(Quendra::AssetLoader::LoadSprite(sprite));
    return img;
}

}  // namespace

TEST_F(UIHelperTest, TheShippedConfigurationNamesEveryWindowOnceUnderItsFullName) {
    auto cfg = Quendra::UI::ScriptableObjectManager::Instance()->GetUIPathConfig();
    ASSERT_NE(cfg, nullptr);
    std::set<std::string> classes, paths;
    for (auto& p : cfg->pathList) {
        // rfind with position 0 looks at the start alone, so this is a test for a prefix.
        if (p.uiBaseClassName.rfind("Quendra.UI.Test", 0) == 0) continue;  // this fixture's own
        EXPECT_EQ(p.uiBaseClassName.rfind("Quendra.UI.", 0), 0u) << p.uiBaseClassName;
        EXPECT_EQ(p.uiTemplatePath.rfind("Assets/Game/GameRes/", 0), 0u) << p.uiTemplatePath;
        // The second member of the insert result is false when the name is already in the set, so
        // a repeat fails here and is named in the message.
        EXPECT_TRUE(classes.insert(p.uiBaseClassName).second) << "twice: " << p.uiBaseClassName;
        EXPECT_TRUE(paths.insert(p.uiTemplatePath).second) << "twice: " << p.uiTemplatePath;
    }
    // The windows of the whole game.
    EXPECT_EQ(classes.size(), 37u);
    for (const char* c : {"Quendra.UI.HomePageUI", "Quendra.UI.CoreGameView", "Quendra.UI.CommonTipsDialog",
                          "Quendra.UI.CommonFloatTipsUI", "Quendra.UI.GDPRView", "Quendra.UI.CalendarTrophyGetView",
                          "Quendra.UI.AdOverlayView"})
        EXPECT_TRUE(classes.count(c)) << c;
    EXPECT_EQ(UIHelper::GetAssetPathByUIName("Quendra.UI.CommonTipsDialog"),
              std::optional<std::string>("Assets/Game/GameRes/Prefabs/UI/prefab_common_dialog.prefab"));
    // An unknown or empty name gives an empty optional rather than an empty path.
    EXPECT_EQ(UIHelper::GetAssetPathByUIName("Quendra.UI.Nothing"), std::nullopt);
    EXPECT_EQ(UIHelper::GetAssetPathByUIName(""), std::nullopt);
}

TEST_F(UIHelperTest, ARepeatedClassRaisesAndTheConfigurationKeepsItsFirstPath) {
    // The throw must leave the table as it was, which the next check confirms by reading the first
    // path again.
    EXPECT_THROW(UIHelper::AddUIPath("Quendra.UI.CommonTipsDialog", "Assets/Other.prefab"), std::invalid_argument);
    EXPECT_EQ(*UIHelper::GetAssetPathByUIName("Quendra.UI.CommonTipsDialog"),
              "Assets/Game/GameRes/Prefabs/UI/prefab_common_dialog.prefab");
    UIHelper::AddUIPath("", "x");  // incomplete pairs are ignored
    UIHelper::AddUIPath("Quendra.UI.X", "");
    EXPECT_EQ(UIHelper::GetAssetPathByUIName("Quendra.UI.X"), std::nullopt);
}

TEST(UIAssetPathConfigTest, AuthoringOperationsUpdateByClassThenByPathThenAppend) {
    using Quendra::UI::UIAssetPathConfig;
    using Quendra::UI::UIPathPair;
    UIAssetPathConfig cfg;
    cfg.AddUIPath({"A", "a.prefab"});
    cfg.AddUIPath({"B", "b.prefab"});
    cfg.AddUIPath({"A", "a2.prefab"});  // same class: new path
    cfg.AddUIPath({"C", "b.prefab"});   // same path: new class
    cfg.AddUIPath({"", "z.prefab"});
    cfg.AddUIPath({"Z", ""});
    // Six calls leave two pairs. The second "A" replaced its path, "C" took over the entry of "B"
    // because the path matched, and the two incomplete pairs were dropped. The list is now A with
    // a2.prefab and C with b.prefab.
    ASSERT_EQ(cfg.pathList.size(), 2u);
    EXPECT_EQ(cfg.GetUIPathByClassName("A"), "a2.prefab");
    EXPECT_EQ(cfg.GetUIPathByClassName("C"), "b.prefab");
    EXPECT_EQ(cfg.GetUIPathByClassName("B"), "");
    EXPECT_EQ(cfg.GetUIPathByClassName(""), "");
    // The update operations change an existing entry and return false when nothing matches; they
    // do not append.
    EXPECT_FALSE(cfg.UpdatePairByClassName({"Q", "q"}));
    EXPECT_FALSE(cfg.UpdatePairByPath({"Q", "q"}));
    std::string err;
    // An array is not the expected form, so the result is null and the reason is put into err.
    EXPECT_EQ(UIAssetPathConfig::FromJson(nlohmann::json::array(), err), nullptr);
    EXPECT_FALSE(err.empty());
    auto back = UIAssetPathConfig::FromJson(cfg.ToJson(), err);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pathList.size(), 2u);
}

TEST_F(UIHelperTest, TheSkinSwapExchangesSuffixedSpritesOnly) {
    struct Case {
        bool dark;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {true, "tex_select_grid_l", "tex_select_grid_d"},
        {true, "tex_select_grid_d", "tex_select_grid_d"},
        {false, "tex_select_grid_d", "tex_select_grid_l"},
        {false, "tex_dialog_btn_l", "tex_dialog_btn_l"},
        {true, "tex_hint_1", "tex_hint_1"},        // no suffix: never touched
        {true, "tex_shop_item_bg_l", "tex_shop_item_bg_d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.dark ? " dark" : " light"));
        EXPECT_EQ(UIHelper::SkinSpriteName(c.from, c.dark), c.to);
        User()->SetDarkMode(c.dark);
        engine::Image* img = ImageWithSprite(root, c.from);
        ASSERT_TRUE(img->sprite());
        // A size that no real sprite is likely to have, so the check after the swap shows that the
        // image took the size of its new sprite.
        img->rectTransform()->SetSizeDelta({1, 1});
        // The null entry must be skipped without stopping the swap of the others.
        UIHelper::ChangeImages({img, nullptr});
        EXPECT_EQ(img->sprite()->name, c.to);
        // The size is compared only where the sprite really changes; nothing is claimed here for
        // an image that keeps its sprite.
        if (std::string(c.from) != c.to) {
            EXPECT_EQ(img->rectTransform()->sizeDelta(), img->sprite()->size);
        }
    }
    // A name the atlases do not hold keeps the sprite it has.
    auto orphan = std::make_shared<engine::Sprite>();
    orphan->name = "tex_nowhere_l";
    auto* img = root->AddComponent<engine::Image>();
    img->SetSprite(orphan);
    User()->SetDarkMode(true);
    UIHelper::ChangeImages({img});
    EXPECT_EQ(img->sprite(), orphan);
    // The "(Clone)" ending is removed before the skin suffix is looked at, so tex_bg_l(Clone) is
    // treated as tex_bg_l and becomes tex_bg_d.
    EXPECT_EQ(UIHelper::SkinSpriteName("tex_bg_l(Clone)", true), "tex_bg_d");
}

TEST_F(UIHelperTest, CardPicturesComeFromBytesAtTheirOwnSizeAndAreCached) {
    WriteBundle("Assets/Game/GameRes/Textures/Cards/tex_card_3.bytes", PngHeader(640, 480));
    WriteBundle("Assets/Game/GameRes/Textures/Cards/spring_1.bytes", PngHeader(890, 890));
    WriteBundle("Assets/Game/GameRes/Textures/Cards/broken.bytes", "not a picture");
    auto full = UIHelper::GetCardTinyImage(3);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size, engine::Vector2(640, 480));
    EXPECT_EQ(full->pivot, engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(full->shape, engine::SpriteShape::Picture);
    // Comparing the sprite pointers shows that the second call returned the cached object instead
    // of building another from the same bytes.
    EXPECT_EQ(UIHelper::GetCardImage(3), full);  // one entry for both forms
    auto big = UIHelper::GetEventCardImage("spring_1");
    ASSERT_TRUE(big);
    EXPECT_EQ(UIHelper::GetEventCardTinyImage("spring_1"), big);
    EXPECT_EQ(big->texture->width, 890);
    // No bytes were written under this name, so the result is null.
    auto tiny = UIHelper::GetEventCardTinyImage("other");
    EXPECT_FALSE(tiny);
    // Capturing starts after the lookup of the missing picture, so the message checked below
    // belongs to the file that exists but cannot be read as a picture.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(UIHelper::GetEventCardImage("broken"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("broken.bytes"), std::string::npos);
}

TEST_F(UIHelperTest, PopUpsDrawOnTheNormalSortingLayer) {
    auto* w = mgr->OpenUIWindow("Quendra.UI.TestNormalWindow", false);
    UIHelper::PopOnWinUIHandler(nullptr);
    // The canvas ends with sorting order 1, so it is the last argument, not the 100, that sets the
    // order. The call with a null window before it must do nothing.
    UIHelper::PopOnWinUIHandler(w, 100, 1);
    auto* canvas = w->gameObject()->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingLayerName, "Normal");
    EXPECT_EQ(canvas->sortingOrder, 1);
}

namespace {
class ComponentsTest : public UiTest {
protected:
    // Set in the constructor because gtest runs it before SetUp, where the flag has to be in place
    // already.
    ComponentsTest() { startUi = false; }
};
}  // namespace

TEST_F(ComponentsTest, ViewportFitGrowsBothCamerasOnTallScreensAndNeverCompounds) {
    struct Case {
        int w, h;
        float factor;
        float match;
    };
    // The reference shape is 1080 x 1920. A 1080 x 2400 screen is taller by 2400 / 1920 = 1.25, so
    // the camera grows by that factor and the scaler match goes to 0. The wide screen and the
    // reference screen keep factor 1 and match 0.5, so the view does not shrink.
    const Case cases[] = {{1080, 2400, 1.25f, 0.0f}, {1920, 1080, 1.0f, 0.5f}, {1080, 1920, 1.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The size is set before the scene is instantiated, so its components see it when they
        // wake.
        eng->screen().width = c.w;
        eng->screen().height = c.h;
        auto* rootGo = bundle::Instantiate("Assets/Game/GameRes/Scenes/scene_main.prefab");
        ASSERT_NE(rootGo, nullptr);
        eng->StepFrames(1);
        auto* cam = rootGo->Find("UICamera")->GetComponent<engine::Camera>();
        EXPECT_FLOAT_EQ(cam->orthographicSize, 9.6f * c.factor);
        EXPECT_FLOAT_EQ(rootGo->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match);
        // A second fit (the loading page's canvas, say) starts from the stored size again.
        auto* second = engine::GameObject::Create("Loading");
        second->AddComponent<engine::CanvasScaler>();
        second->AddComponent<Quendra::UI::ViewportAdjust>();
        eng->StepFrames(1);
        // On the tall screen the camera must stay at 9.6 x 1.25 = 12. Multiplying the current size
        // again would give 15.
        EXPECT_FLOAT_EQ(cam->orthographicSize, 9.6f * c.factor);
        // Both objects go at once and not at the end of a frame, so the next screen starts without
        // a camera or canvas from this one.
        engine::DestroyImmediate(second);
        engine::DestroyImmediate(rootGo);
    }
    EXPECT_FLOAT_EQ(Quendra::UI::ViewportAdjust::TallScreenFactor(1080, 2400, 1080, 1920), 1.25f);
}

TEST_F(ComponentsTest, PanelsStayPutWithoutANotch) {
    auto* go = engine::GameObject::Create("Title");
    go->transform()->SetLocalPosition({0, 500, 0});
    auto* panel = go->AddComponent<Quendra::UI::PanelAdapterBase>();
    panel->panelType = Quendra::UI::PanelType::TITLE;
    eng->StepFrames(1);
    // The title height of 70 is filled in, but without a notch it is not applied: the panel stays
    // at y = 500.
    EXPECT_EQ(panel->titleMoveDownHeight, 70);
    EXPECT_EQ(panel->bottomMoveUpHeight, 0);
    EXPECT_EQ(go->transform()->localPosition(), engine::Vector3(0, 500, 0));
}

TEST_F(ComponentsTest, FixedInsetsForTheTwoExactScreensOnly) {
    struct Case {
        int w, h;
        engine::Vector2 min, max;
    };
    const float d = 1920 * 0.054187193f;
    // On 1125 x 2436 the inset is about 104 at the top and bottom. On 2436 x 1125 it is 1920 /
    // 1125 x 132 = 225.28 at both sides and 1920 x 0.056 = 107.52 at the bottom. The third screen
    // matches neither size and gets no inset.
    const Case cases[] = {{1125, 2436, {0, d}, {0, -d}},
                          {2436, 1125, {1920.0f / 1125 * 132, 1920 * 0.056f}, {-1920.0f / 1125 * 132, 0}},
                          {1080, 1920, {0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        eng->screen().width = c.w;
        eng->screen().height = c.h;
        auto* canvasGo = engine::GameObject::Create("Canvas");
        auto* canvas = canvasGo->AddComponent<engine::Canvas>();
        canvasGo->AddComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};
        auto* go = engine::GameObject::Create("Inset", canvasGo);
        // Stretched anchors with a zero size delta start with offsets of 0, so whatever is
        // measured below comes from the component.
        go->transform()->SetAnchors({0, 0}, {1, 1});
        go->transform()->SetSizeDelta({0, 0});
        // The canvas is a template reference, so it is set before the component wakes.
        auto c2 = std::make_unique<Quendra::UI::AutoSetAnchorPosForIphonex>();
        c2->mCanvas = canvas;
        go->AttachDeferred(std::move(c2));
        // Waking the tree applies the inset; no frame is stepped before the offsets are read.
        go->AwakeTree();
        EXPECT_NEAR(go->transform()->offsetMin().x, c.min.x, 1e-3);
        EXPECT_NEAR(go->transform()->offsetMin().y, c.min.y, 1e-3);
        EXPECT_NEAR(go->transform()->offsetMax().x, c.max.x, 1e-3);
        EXPECT_NEAR(go->transform()->offsetMax().y, c.max.y, 1e-3);
        engine::DestroyImmediate(canvasGo);
    }
    EXPECT_NEAR(d, 104.04, 0.01);
}

TEST_F(ComponentsTest, DepthSettingSortsACanvasOrEveryRenderer) {
    auto* ui = engine::GameObject::Create("Ui");
    auto* depth = ui->AddComponent<Quendra::UI::UIDepthSetting>();
    depth->order = 7;
    depth->sortingLayerName = "Tile";
    auto* fx = engine::GameObject::Create("Fx");
    auto* child = engine::GameObject::Create("Spark", fx);
    auto* particles = child->AddComponent<engine::ParticleSystem>();
    auto* worldDepth = fx->AddComponent<Quendra::UI::UIDepthSetting>();
    // With isUI off the order goes to the particle system found in the child, and no canvas is
    // added to the object.
    worldDepth->isUI = false;
    worldDepth->order = 12;
    eng->StepFrames(1);
    // The test added neither a canvas nor a raycaster to this object, so finding both shows that
    // the component creates them.
    auto* canvas = ui->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 7);
    EXPECT_EQ(canvas->sortingLayerName, "Tile");
    ASSERT_NE(ui->GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(ui->GetComponent<engine::GraphicRaycaster>()->ignoreReversedGraphics);
    EXPECT_EQ(particles->sortingOrder, 12);
    EXPECT_EQ(fx->GetComponent<engine::Canvas>(), nullptr);
}

TEST_F(ComponentsTest, TheCoinEffectSortsOnTheTileLayer) {
    auto* go = engine::GameObject::Create("Coin");
    auto* coin = go->AddComponent<Quendra::UI::FlyCoinItem>();
    coin->canvas = go->AddComponent<engine::Canvas>();
    coin->par1 = engine::GameObject::Create("Par", go)->AddComponent<engine::ParticleSystem>();
    coin->SetDefaultSorting();
    EXPECT_EQ(coin->canvas->sortingLayerName, "Tile");
    EXPECT_EQ(coin->canvas->sortingOrder, 800);
    // The particles get one less than the canvas, 800 - 1 = 799, which sorts them just behind it.
    EXPECT_EQ(coin->par1->sortingOrder, 799);
}
