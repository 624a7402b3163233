#include <gtest/gtest.h>

#include "../FrameFixture.h"
#include "frame/ui/UIAnimationHelper.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tween.h"

using Quendra::UI::UIAnimationHelper;

namespace {

class UIAnimationHelperTest : public FrameTest {
protected:
    engine::Text* MakeText(const std::string& shown) {
        auto* go = engine::GameObject::Create("Score");
        auto* t = go->AddComponent<engine::Text>();
        t->text = shown;
        return t;
    }
    UIAnimationHelper& H() { return *UIAnimationHelper::Instance(); }
};

// A board cell stand-in: its fade records when it starts.
struct FakeGrid {
    // Both pointers are borrowed, so the list and the engine must outlive the tweens made from
    // this cell.
    std::vector<double>* starts;
    engine::Engine* eng;
    tween::Tween FadeAnim(bool) {
        // The callback captures these copies instead of this, so it does not depend on the cell
        // still existing when the tween starts.
        auto* s = starts;
        auto* e = eng;
        float v = 0;
        return tween::To([v] { return v; }, [](float) {}, 1.0f, 0.1f).OnStart([s, e] { s->push_back(e->time().time); });
    }
};

}  // namespace

TEST(N0Test, FormatAndParseUseCommaGroupsWhateverTheLanguage) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {{0, "0"},         {7, "7"},         {999, "999"},           {1000, "1,000"},
                          {1250, "1,250"},  {-1550, "-1,550"}, {1234567, "1,234,567"}, {INT64_MAX, "9,223,372,036,854,775,807"}};
    for (const Case& c : cases) {
        EXPECT_EQ(UIAnimationHelper::FormatN0(c.value), c.text);
        std::int64_t back = 0;
        EXPECT_TRUE(UIAnimationHelper::ParseN0(c.text, back)) << c.text;
        EXPECT_EQ(back, c.value);
    }
    std::int64_t v = 0;
    // Commas have to separate proper groups, and the 20-digit number is too large for 64 bits.
    // Blanks around a valid number are accepted, as the check below shows.
    for (const char* bad : {"", " ", "1.5", "1,,000", ",1", "1,", "abc", "12a", "-", "99999999999999999999"})
        EXPECT_FALSE(UIAnimationHelper::ParseN0(bad, v)) << bad;
    EXPECT_TRUE(UIAnimationHelper::ParseN0("  42 ", v));
    EXPECT_EQ(v, 42);
}

TEST_F(UIAnimationHelperTest, AScoreRollsUpByTheGainAndEndsOnTheExactNumber) {
    struct Case {
        const char* shown;
        std::int64_t gain;
        const char* prefix;
        const char* end;
    };
    const Case cases[] = {{"1,250", 300, "", "1,550"}, {"+40", 10, "+", "+50"}, {"0", 123456, "", "123,456"},
                          {"Best 900", 100, "Best ", "Best 1,000"}};
    for (const Case& c : cases) {
        engine::Text* t = MakeText(c.shown);
        // The prefix is taken off before the number is read and put back on each new text: "Best
        // 900" is read as 900, rolls by 100 and ends as "Best 1,000".
        tween::Tween tw = H().TextRollAnim(t, c.gain, 0.5f, c.prefix);
        ASSERT_TRUE(tw.IsValid()) << c.shown;
        EXPECT_EQ(t->text, c.shown);  // nothing inside the call
        // Halfway through the 0.5 s roll the final text must not be there yet; the next step
        // brings the total to 0.75 s.
        eng->StepSeconds(0.25);
        EXPECT_NE(t->text, c.end);
        eng->StepSeconds(0.5);
        EXPECT_EQ(t->text, c.end);
    }
}

TEST_F(UIAnimationHelperTest, TextsThatAreNotNumbersAreNotRolled) {
    EXPECT_FALSE(H().TextRollAnim(nullptr, 5, 0.5f).IsValid());
    // A text that does not parse gives an invalid tween, and the second of stepping shows that
    // nothing changes the label later.
    engine::Text* t = MakeText("soon");
    EXPECT_FALSE(H().TextRollAnim(t, 5, 0.5f).IsValid());
    eng->StepSeconds(1.0);
    EXPECT_EQ(t->text, "soon");
}

TEST_F(UIAnimationHelperTest, AGainDuringARollStartsFromThatRollsEnd) {
    engine::Text* t = MakeText("0");
    H().TextRollAnim(t, 100, 1.0f);
    eng->StepSeconds(0.5);
    ASSERT_NE(t->text, "0");
    ASSERT_NE(t->text, "100");
    H().TextRollAnim(t, 30, 0.5f);  // the label shows some number on the way to 100
    std::int64_t last = 0, value = 0;
    // The first roll has 0.5 s left and the second takes another 0.5 s, so 90 frames, or 1.5 s,
    // see both end. The result is 100 + 30 = 130; starting from the number shown halfway would end
    // lower.
    for (int i = 0; i < 90; ++i) {
        eng->StepFrames(1);
        ASSERT_TRUE(UIAnimationHelper::ParseN0(t->text, value));
        EXPECT_GE(value, last);  // never back down to the mid-roll number
        last = value;
    }
    EXPECT_EQ(t->text, "130");
    // Once every roll has ended, a new one starts from what the label shows.
    t->text = "500";
    H().TextRollAnim(t, 5, 0.2f);
    eng->StepSeconds(0.5);
    EXPECT_EQ(t->text, "505");
}

TEST_F(UIAnimationHelperTest, OneSequencePerTextObjectForTheWholeRun) {
    engine::Text* t = MakeText("1");
    // Fetched before the first roll and compared after it has ended: the handle must be the same
    // and still active, so a finished roll must not kill the sequence.
    tween::Sequence s = H().GetSeq(t->gameObject()->GetInstanceID());
    H().TextRollAnim(t, 1, 0.1f);
    eng->StepSeconds(0.5);
    EXPECT_EQ(H().GetSeq(t->gameObject()->GetInstanceID()), s);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(UIAnimationHelperTest, RowFadesStartNinetyMillisecondsApartAndKeepTheSlotsOfMissingCells) {
    std::vector<double> starts;
    std::vector<FakeGrid> grids(9, FakeGrid{&starts, eng.get()});
    std::vector<FakeGrid*> row;
    for (auto& g : grids) row.push_back(&g);
    // Slot 3 is empty, so eight of the nine cells record a start.
    row[3] = nullptr;
    bool done = false;
    double t0 = eng->time().time;
    H().RollFadeAnim(row, [&] { done = true; }, true);
    eng->StepSeconds(1.0);
    ASSERT_EQ(starts.size(), 8u);
    const double frame = 1.0 / 60.0;
    // The last cell is slot 8 and starts at 8 x 0.09 = 0.72 s. In the next check starts[3] belongs
    // to slot 4, at 4 x 0.09 = 0.36 s; if the gap were closed up it would be 0.27 s.
    EXPECT_NEAR(starts.back() - starts.front(), 0.72, 2 * frame);
    EXPECT_NEAR(starts[3] - starts.front(), 0.36, 2 * frame);  // the cell after the gap keeps its delay
    EXPECT_LT(starts.front() - t0, 3 * frame);
    EXPECT_TRUE(done);
}
