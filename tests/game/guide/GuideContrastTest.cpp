// The tutorial's board shows its cells the way the game does: its digits in every state, and its texts,
// against what is drawn under them in both skins.
#include <functional>

#include "GuideFixture.h"
#include "game/ui/ContrastProbe.h"

namespace guidetest {
namespace {

class GuideContrastTest : public GuideTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        user->SetDarkMode(GetParam());
        ASSERT_TRUE(sdl.Start(*eng));
    }
    void TearDown() override {
        sdl.Stop();
        GuideTest::TearDown();
    }
    void Expect(const std::string& what, engine::Text* text, double bar) { contrast::ExpectReadable(sdl, *eng, what, text, bar); }
    QuendraGame::GuideNumGrid* Find(const std::function<bool(const QuendraGame::GuideNumGrid*)>& pick) {
        for (const auto& row : mgr->GridMatrix())
            for (QuendraGame::GuideNumGrid* c : row)
                if (c && c->Value() != -1 && pick(c)) return c;
        return nullptr;
    }
    OffscreenRenderer sdl;
};

TEST_P(GuideContrastTest, DigitsInEveryStateAndTheStepTexts) {
    StartGuide();
    PressNext();
    eng->StepSeconds(1);
    Expect("step title", Guide()->guideTitle, contrast::kText);
    Expect("step text", Guide()->guideText, contrast::kText);
    Expect("skip", Guide()->skipText, contrast::kText);

    // The first step points at its pair with the hint background.
    auto* hinted = Find([](const QuendraGame::GuideNumGrid* c) { return c->IsHintShown() && !c->Cleared(); });
    ASSERT_NE(hinted, nullptr);
    Expect("hinted digit", hinted->num, contrast::kLarge);
    auto* plain = Find([](const QuendraGame::GuideNumGrid* c) { return !c->IsHintShown() && !c->Cleared(); });
    ASSERT_NE(plain, nullptr);
    Expect("digit", plain->num, contrast::kLarge);

    TapGuideCell(hinted->Y(), hinted->X());
    eng->StepSeconds(0.5);
    ASSERT_TRUE(hinted->IsSelected());
    Expect("selected digit", hinted->num, contrast::kLarge);
}

INSTANTIATE_TEST_SUITE_P(Skins, GuideContrastTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "dark" : "light"; });

}  // namespace
}  // namespace guidetest
