// The tutorial's board shows its cells the way the game does: its digits in every state, and its texts,
// against what is drawn under them in both skins.
#include <cstdlib>
#include <functional>

#include "GuideFixture.h"
#include "game/ui/ContrastProbe.h"

namespace guidetest {
namespace {

class GuideContrastTest : public GuideTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        GuideTest::SetUp();
        user->SetDarkMode(GetParam());
        backend::SdlOptions o;
        o.offscreen = true;
        o.audio = false;
        sdl = std::make_unique<backend::SdlBackend>(o);
        ASSERT_TRUE(sdl->Init(*eng));
    }
    void TearDown() override {
        if (sdl) sdl->Shutdown();
        sdl.reset();
        GuideTest::TearDown();
    }
    void Expect(const std::string& what, engine::Text* text, double bar) {
        ASSERT_NE(text, nullptr) << what;
        ASSERT_TRUE(Active(text)) << what;
        const contrast::Measure m = contrast::Of(*sdl, *eng, text);
        EXPECT_GE(m.ratio, bar) << what << " '" << text->text << "': " << m.ratio << ":1, text " << contrast::Hex(m.shown)
                                << " on " << contrast::Hex(m.under);
    }
    QuendraGame::GuideNumGrid* Find(const std::function<bool(const QuendraGame::GuideNumGrid*)>& pick) {
        for (const auto& row : mgr->GridMatrix())
            for (QuendraGame::GuideNumGrid* c : row)
                if (c && c->Value() != -1 && pick(c)) return c;
        return nullptr;
    }
    std::unique_ptr<backend::SdlBackend> sdl;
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
