/*
 * Instantiates prefabs from a bundle and reads the resulting objects back, to show that JSON
 * entries end up as fields, references and transforms of real UI components. Each test creates an
 * Engine and then a BundleRootScope, and both stay alive while bundle::Instantiate resolves its
 * asset path against that root. One test uses the sample bundle, the other writes its own prefab
 * into a temporary directory.
 */
#include <gtest/gtest.h>

#include "platform/bundle/BundleTestTypes.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/ui/Ui.h"

using namespace engine;
using namespace testtypes;

// The engine's own UI types, as templates name them: registered before the first template is read.
TEST(TemplateUi, RealControlsGetTheirFieldsAndReferences) {
    Engine eng;
    BundleRootScope scope(SampleBundle());
    // The capture surrounds Instantiate alone, so whatever loading prints to stderr fails the
    // test, even when a root object comes back.
    testing::internal::CaptureStderr();
    GameObject* root = bundle::Instantiate("Assets/Test/ui_scene.prefab");
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(root) << err;
    EXPECT_EQ(err, "");

    EXPECT_TRUE(root->GetComponent<Canvas>());
    auto* okImage = root->Find("OkButton")->GetComponent<Image>();
    ASSERT_TRUE(okImage && okImage->sprite());
    EXPECT_EQ(okImage->sprite()->name, "button");
    // Compares pointers: the reference must resolve to the very Image found on the same object,
    // not to an equal copy.
    EXPECT_EQ(root->Find("OkButton")->GetComponent<Button>()->targetGraphic, okImage);
    auto* label = root->Find("OkButton/Label")->GetComponent<Text>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "OK");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->raycastTarget);

    auto* toggle = root->Find("Sound")->GetComponent<Toggle>();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(toggle->graphic, root->Find("Sound/Check")->GetComponent<Image>());
    EXPECT_FALSE(root->Find("LockedButton")->GetComponent<Button>()->interactable);

    // "fields" carries a field whose name the component object keeps for itself.
    auto* bar = root->Find("Progress")->GetComponent<Image>();
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(root->Find("Faded")->GetComponent<CanvasGroup>()->alpha(), 0.5f);
}

TEST(TemplateUi, RectTransformAsAComponentSetsTheObjectsOwnTransform) {
    Engine eng;
    TempDir dir;
    dir.Write("Assets/T/r.prefab", R"({"name": "R", "components": [
        {"type": "RectTransform", "sizeDelta": [10, 20], "pivot": [0, 1]},
        {"type": "Image"}]})");
    BundleRootScope scope(dir.path());
    GameObject* root = bundle::Instantiate("Assets/T/r.prefab");
    ASSERT_TRUE(root);
    int transforms = 0;
    // Counts over the whole component list. If the prefab entry added a second RectTransform
    // beside the object's own, the sum would be 2.
    for (auto& c : root->components()) transforms += dynamic_cast<RectTransform*>(c.get()) != nullptr;
    EXPECT_EQ(transforms, 1);
    EXPECT_EQ(root->transform()->sizeDelta(), Vector2(10, 20));
    EXPECT_EQ(root->transform()->pivot(), Vector2(0, 1));
    EXPECT_TRUE(root->GetComponent<Image>());
}
