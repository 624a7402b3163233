/*
 * Checks the extension helpers group by group: weighted and uniform draws, parsing and small sums,
 * fades over child graphics, completion and click streams, and two small animations. The exact
 * share of each weight is tested by passing the drawn value in, while real draws are counted over
 * thousands of tries and compared within a tolerance. Tests that depend on time step the engine by
 * hand. The click tests need the full UI fixture, because the click sound travels as a facade
 * notification that a mediator writes to the log.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "UiTestSupport.h"
#include "frame/AnimatedProgressbar.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/NumberRollAnimation.h"
#include "frame/QuendraAPIExtension.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RawImage.h"

using Quendra::QuendraAPIExtension;
using X = Quendra::QuendraAPIExtension;

namespace {

using ExtensionTest = FrameTest;

}  // namespace

// The running sums of the weights are 80, 180, 280, 380, 480, 560, 610 and 630. An index owns the
// values from the sum before it up to its own sum minus one, so 179 belongs to index 1 and 180
// would belong to index 2.
TEST(WeightTest, EachIndexOwnsItsShareOfTheRange) {
    const std::vector<int> w = {80, 100, 100, 100, 100, 80, 50, 20};
    struct Range {
        int lo, hi, index;
    };
    for (Range r : {Range{0, 79, 0}, Range{80, 179, 1}, Range{480, 559, 5}, Range{560, 609, 6}, Range{610, 629, 7}})
        for (int v = r.lo; v <= r.hi; ++v) ASSERT_EQ(X::WeightedIndexFor(w, v), r.index) << v;
    // 630 is the total, one past the last value that has an owner.
    EXPECT_EQ(X::WeightedIndexFor(w, 630), -1);
    EXPECT_EQ(X::WeightedIndexFor({0, 5}, 0), 1);
    for (int v = 0; v < 10; ++v) EXPECT_NE(X::WeightedIndexFor({5, 0, 5}, v), 1);
}

TEST_F(ExtensionTest, WeightedDrawsUseTheSharedGeneratorAndFailWithMinusOne) {
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[X::GetRandomWithWeight({0, 5})];
    EXPECT_EQ(seen[1], 2000);
    seen.clear();
    for (int i = 0; i < 3000; ++i) ++seen[X::GetRandomWithWeight({5, 0, 5})];
    EXPECT_EQ(seen.count(1), 0u);
    // Half of 3000 is 1500, with a standard deviation of about 27, so a fair generator stays well
    // within 150.
    EXPECT_NEAR(seen[0], 1500, 150);
    // An empty list, a total of zero and a negative total give -1 here instead of an exception.
    EXPECT_EQ(X::GetRandomWithWeight(std::vector<int>{}), -1);
    EXPECT_EQ(X::GetRandomWithWeight({0, 0}), -1);
    EXPECT_EQ(X::GetRandomWithWeight({-3, 2}), -1);
    // The key form follows the order the entries were added in.
    std::vector<std::pair<int, int>> wheel = {{0, 100}, {2, 100}, {1, 10}};
    // The weights add up to 210, so 2100 draws should give about 1000, 1000 and 100. The counts
    // are by key and not by position: key 2 is the second entry and key 1 the third.
    std::map<int, int> keys;
    for (int i = 0; i < 2100; ++i) ++keys[X::GetRandomWithWeight(wheel)];
    EXPECT_NEAR(keys[0], 1000, 150);
    EXPECT_NEAR(keys[2], 1000, 150);
    EXPECT_NEAR(keys[1], 100, 60);
    // With a total of zero the key form throws, where the index form returns -1.
    EXPECT_THROW(X::GetRandomWithWeight(std::vector<std::pair<int, int>>{{4, 0}}), std::out_of_range);
}

TEST_F(ExtensionTest, UniformDrawsAndShuffles) {
    std::vector<std::string> one = {"only"};
    // Comparing two generators compares their whole state, so equality with this copy proves that
    // the shuffle of a single element drew nothing.
    std::mt19937 before = eng->random();
    X::Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"only"});
    EXPECT_TRUE(before == eng->random());  // no number drawn
    std::vector<int> list = {1, 2, 3, 4, 5, 6};
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 200; ++i) {
        auto copy = list;
        X::Shuffle(copy);
        // A multiset ignores order but keeps duplicates, so equality means that the shuffle
        // neither lost nor repeated an element.
        EXPECT_EQ(std::multiset<int>(copy.begin(), copy.end()), std::multiset<int>(list.begin(), list.end()));
        orders.insert(copy);
    }
    // Six elements have 720 orders, and 200 fair shuffles give about 175 different ones on
    // average, so 100 leaves a wide margin.
    EXPECT_GT(orders.size(), 100u);
    std::set<int> picked;
    for (int i = 0; i < 200; ++i) picked.insert(X::GetRandom(list));
    EXPECT_EQ(picked.size(), 6u);
    EXPECT_THROW(X::GetRandom(std::vector<int>{}), std::out_of_range);
}

TEST(ValuesTest, SmallOperations) {
    struct Case {
        const char* text;
        int expected;
    };
    // The 9 is the fallback, returned for a grouping comma, a decimal point, an empty or
    // non-numeric text and a number too large for int. Blanks around the number and a leading plus
    // are accepted.
    for (Case c : {Case{"42", 42}, Case{"-7", -7}, Case{" 12 ", 12}, Case{"+3", 3}, Case{"1,000", 9}, Case{"4.5", 9},
                   Case{"", 9}, Case{"abc", 9}, Case{"99999999999", 9}})
        EXPECT_EQ(X::ToInt(c.text, 9), c.expected) << c.text;
    EXPECT_EQ(X::ToInt("x"), 0);
    // The squares share 5 to 10 on both axes, 5 x 5 = 25. The next pair touch only along the edge
    // x = 10, which has no area.
    EXPECT_FLOAT_EQ(X::GetOverlapsRectArea({0, 0, 10, 10}, {5, 5, 10, 10}), 25.0f);
    EXPECT_FLOAT_EQ(X::GetOverlapsRectArea({0, 0, 10, 10}, {10, 0, 5, 5}), 0.0f);
    EXPECT_DOUBLE_EQ(X::D2R(180), 3.141592653589793);
    EXPECT_DOUBLE_EQ(X::R2D(X::D2R(90)), 90);
    int ran = 0;
    EXPECT_TRUE(X::Do(true, [&] { ++ran; }));
    EXPECT_FALSE(X::Do(false, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

TEST_F(ExtensionTest, FadesCoverTextsAndImagesButTaggedImagesOnlyWhenMadeOpaque) {
    auto* rootGo = engine::GameObject::Create("Root");
    auto* text = engine::GameObject::Create("T", rootGo)->AddComponent<engine::Text>();
    auto* img = engine::GameObject::Create("I", rootGo)->AddComponent<engine::Image>();
    auto* tagged = engine::GameObject::Create("Tagged", rootGo)->AddComponent<engine::Image>();
    tagged->gameObject()->SetTag("IgnoreFadeAnim");
    auto* hidden = engine::GameObject::Create("Hidden", rootGo)->AddComponent<engine::Image>();
    hidden->gameObject()->SetActive(false);
    X::TransparentChildren(rootGo);
    EXPECT_EQ(text->color().a, 0.0f);
    EXPECT_EQ(img->color().a, 0.0f);
    EXPECT_EQ(tagged->color().a, 1.0f);
    EXPECT_EQ(hidden->color().a, 1.0f);
    // The tagged image is still opaque after the first fade, so it is dimmed here; otherwise the
    // next check would pass even if OpaqueChildren skipped it.
    tagged->SetAlpha(0.2f);
    X::OpaqueChildren(rootGo);
    EXPECT_EQ(tagged->color().a, 1.0f);
    X::TransparentChildren(rootGo);
    bool done = false;
    X::FadeToChildren(rootGo, 1.0f, 0.5f, tween::Ease::Linear, [&] { done = true; });
    // A linear fade of 0.5 s is at about 0.6 after 0.3 s. The second step takes it to 0.6 s, past
    // the end.
    eng->StepSeconds(0.3);
    EXPECT_GT(text->color().a, 0.3f);
    EXPECT_LT(text->color().a, 0.8f);
    eng->StepSeconds(0.3);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(img->color().a, 1.0f);
}

TEST_F(ExtensionTest, AFadeOverNothingCallsBackOnTheNextFrame) {
    auto* empty = engine::GameObject::Create("Empty");
    int calls = 0;
    // Neither an object without graphics nor a null root has anything to fade, yet both callbacks
    // still come. They come on a later frame and not inside the call, so a caller can finish its
    // own set-up first.
    X::FadeToChildren(empty, 0.0f, Quendra::AnimationParam(tween::AnimationCurve::Linear(0, 0, 1, 1), 0.3f), [&] { ++calls; });
    X::FadeToChildren(nullptr, 0.0f, 0.3f, tween::Ease::Linear, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    eng->StepFrames(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(ExtensionTest, TheCompletionStreamEmitsOnce) {
    float v = 0;
    // Both lambdas refer to the local v, so the tween has to finish before the test returns; the
    // 0.5 s step covers its 0.2 s.
    tween::Tween t = tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.2f);
    int emitted = 0, ended = 0;
    X::OnCompleteAsObservable(t).Subscribe([&](const tween::Tween&) { ++emitted; }, [&] { ++ended; });
    eng->StepSeconds(0.5);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(ExtensionTest, ComponentsAndSprites) {
    auto* go = engine::GameObject::Create("Go");
    // The object starts without an image, so this call adds one, and the next call returns that
    // same image instead of adding a second.
    auto* img = X::GetComponentExt<engine::Image>(go);
    EXPECT_EQ(X::GetComponentExt<engine::Image>(go), img);
    EXPECT_EQ(X::GetComponentExt<engine::Image>(nullptr), nullptr);
    X::Hide(img);
    EXPECT_FALSE(go->activeSelf());
    X::Show(img);
    EXPECT_TRUE(go->activeSelf());
    X::Alpha(img, 0.25f);
    EXPECT_FLOAT_EQ(img->color().a, 0.25f);
    EXPECT_FLOAT_EQ(img->color().r, 1.0f);
    auto* canvas = X::GetComponentExt<engine::Canvas>(go);
    // Switched off first, so that the check below shows SetLayer turning the canvas back on.
    canvas->SetEnabled(false);
    X::SetLayer(canvas, "Tile", 9);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingLayerName, "Tile");
    EXPECT_EQ(canvas->sortingOrder, 9);
}

// ---- the click stream, with the game's facade

namespace {
class ClickTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Logs the whole path of the sound, so a test can compare it with the resource constant.
        struct Sounds : mvc::Mediator {
            Sounds() : mvc::Mediator("Sounds") {}
            std::vector<std::string> ListNotificationInterests() const override { return {Quendra::NotiName::PLAY_SOUND}; }
            void HandleNotification(const mvc::Notification& n) override { uitest::Note("sound:" + mvc::BodyOr<std::string>(n, "")); }
        };
        Quendra::GameFacade::Instance()->RegisterMediator(std::make_shared<Sounds>());
        auto* holder = engine::GameObject::Create("Holder", root->Find("Normal"));
        holder->transform()->SetSizeDelta({300, 120});
        button = holder->AddComponent<engine::Image>();
        btn = holder->AddComponent<engine::Button>();
    }
    // Both sit on the same object: button is its image and btn is the button component.
    engine::Image* button = nullptr;
    engine::Button* btn = nullptr;
};
}  // namespace

TEST_F(ClickTest, TheClickSoundGoesOutBeforeTheActionAndOncePerBinding) {
    uitest::Log().clear();
    X::OnPointerWithSoundClickAsObservable(btn).Subscribe([](const engine::PointerEventData&) { uitest::Note("action"); });
    Tap(btn->gameObject());
    const std::string click = std::string("sound:") + Quendra::ParlowConst::Res::SND_UI_CLICK;
    EXPECT_EQ(uitest::Log(), (std::vector<std::string>{click, "action"}));
    // A second binding sends its own sound, so one tap logs click, action and click again, the
    // last with an empty action behind it. The file name passed in does not change the sound.
    X::OnPointerWithSoundClickAsObservable(btn, "ignored.mp3").Subscribe([] {});
    uitest::Log().clear();
    Tap(btn->gameObject());
    EXPECT_EQ(uitest::Log(), (std::vector<std::string>{click, "action", click}));
}

TEST_F(ClickTest, ImagesAndTextsClickTooAndMissingControlsNever) {
    auto* label = engine::GameObject::Create("Label", root->Find("Normal"));
    label->transform()->SetSizeDelta({200, 80});
    label->transform()->SetAnchoredPosition({0, 400});
    auto* text = label->AddComponent<engine::Text>();
    int clicks = 0;
    X::OnPointerWithSoundClickAsObservable(text).Subscribe([&] { ++clicks; });
    // A null control still gives a stream that can be subscribed to, but it emits nothing. Adding
    // 100 would tell a stray emission apart from a doubled click on the label.
    X::OnPointerWithSoundClickAsObservable(static_cast<engine::Button*>(nullptr)).Subscribe([&] { clicks += 100; });
    Tap(label);
    EXPECT_EQ(clicks, 1);
}

// ---- small animations

TEST_F(ExtensionTest, TheProgressBarClampsItsFillAndKeepsThePatternUnstretched) {
    auto* go = engine::GameObject::Create("Bar");
    auto* raw = go->AddComponent<engine::RawImage>();
    // The width of 4 means four repeats of the pattern across the full bar. At a fill of 0.25 the
    // width becomes 4 x 0.25 = 1, so the pattern keeps its size while the bar shrinks.
    raw->uvRect = {0, 0, 4, 1};
    auto* bar = go->AddComponent<Quendra::AnimatedProgressbar>();
    bar->mBarUI = raw;
    bar->mSpeed = 0.01f;
    bar->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    bar->SetFillAmount(0.25f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.25f);
    EXPECT_FLOAT_EQ(raw->uvRect.width, 1.0f);  // a quarter of the starting four repeats
    bar->SetFillAmount(-1);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
    eng->StepFrames(10);
    // Ten frames at 0.01 move the pattern by 0.1, so mSpeed counts per frame and not per second.
    EXPECT_NEAR(raw->uvRect.x, -0.1f, 1e-5);
}

TEST_F(ExtensionTest, ANumberRollCountsDownTruncatingAndStopsAtTheEnd) {
    auto* t = engine::GameObject::Create("N")->AddComponent<engine::Text>();
    Quendra::NumberRollAnimation roll(t, 10, 0, 1.0f);
    EXPECT_EQ(t->text, "10");
    std::vector<int> shown;
    // Eighty frames are about 1.33 s, past the end of the 1 s roll, so the last values show
    // whether it stays at 0.
    for (int i = 0; i < 80; ++i) {
        eng->StepFrames(1);
        shown.push_back(std::stoi(t->text));
    }
    // Read backwards the values must be ascending, which means that the number shown never rose
    // during the countdown.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
    EXPECT_EQ(shown.front(), 10);  // 1/60 s in: 10 - 0.16 truncates to 10
    EXPECT_EQ(shown.back(), 0);
    EXPECT_TRUE(roll.Done());
    auto* u = engine::GameObject::Create("M")->AddComponent<engine::Text>();
    // With a duration of zero the end value is there after a single frame.
    Quendra::NumberRollAnimation instant(u, 3, 8, 0.0f);
    eng->StepFrames(1);
    EXPECT_EQ(u->text, "8");
}
