/*
 * Exercises the helper that calls back once a group of tweens is done. Each test builds tweens
 * over the fixture's floats, hands them over with a counting lambda, then steps the engine's clock
 * and reads the count. Empty, killed and kept tweens are mixed in, since none of them may block
 * the callback or fire it twice.
 */
#include "FrameFixture.h"
#include "frame/CommonUtils.h"
#include "platform/tween/Tween.h"

using Quendra::CommonUtils;

namespace {

class WhenAllCompleteTest : public FrameTest {
protected:
    // The lambdas hold the raw pointer, so the float must outlive the tween; the fixture's members
    // do.
    tween::Tween Value(float* v, float seconds) {
        return tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, seconds);
    }
    float a = 0, b = 0, c = 0;
};

}  // namespace

TEST_F(WhenAllCompleteTest, FiresOnceAfterTheLastTween) {
    int calls = 0;
    // The empty tween in the middle is skipped. At 0.2 s only a has finished; at 0.4 s b, which
    // needs 0.3 s, is done too.
    CommonUtils::WhenAllComplete({Value(&a, 0.1f), tween::Tween(), Value(&b, 0.3f)}, [&] { ++calls; });
    eng->StepSeconds(0.2);
    EXPECT_EQ(calls, 0);
    eng->StepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(b, 1.0f);
    eng->StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(WhenAllCompleteTest, KilledTweenCountsAsComplete) {
    int calls = 0;
    tween::Tween slow = Value(&a, 5.0f);
    tween::Tween quick = Value(&b, 0.1f);
    CommonUtils::WhenAllComplete({slow, quick}, [&] { ++calls; });
    eng->StepSeconds(0.2);
    EXPECT_EQ(calls, 0);
    // About 0.2 s of 5 s have run, so a is still below 1 when the kill releases the callback.
    slow.Kill();
    eng->StepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(a, 1.0f);
}

TEST_F(WhenAllCompleteTest, NothingToWaitForFiresAtEndOfFrame) {
    int calls = 0;
    tween::Tween gone = Value(&a, 0.1f);
    gone.Kill();
    CommonUtils::WhenAllComplete({tween::Tween(), gone}, [&] { ++calls; });
    EXPECT_EQ(calls, 0);  // not inside the call
    eng->StepFrames(1);
    EXPECT_EQ(calls, 1);

    CommonUtils::WhenAllComplete({}, [&] { ++calls; });
    eng->StepFrames(1);
    EXPECT_EQ(calls, 2);
    eng->StepFrames(3);
    EXPECT_EQ(calls, 2);
}

TEST_F(WhenAllCompleteTest, TweenKeptAfterCompletionCountsOnce) {
    int calls = 0;
    tween::Tween kept = Value(&a, 0.1f);
    kept.SetAutoKill(false);
    tween::Tween other = Value(&b, 0.2f);
    CommonUtils::WhenAllComplete({kept, other}, [&] { ++calls; });
    eng->StepSeconds(0.15);
    kept.Kill();  // a later kill must not count it again
    EXPECT_EQ(calls, 0);
    eng->StepSeconds(0.2);
    EXPECT_EQ(calls, 1);
}
