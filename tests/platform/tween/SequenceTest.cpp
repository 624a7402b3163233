/*
 * Checks when the parts of a Sequence run, by counting frames of 1/60 s. Make builds tweens that
 * note their start and completion frames, Mark builds callbacks that log theirs, and Run advances
 * the clock. An event at time t is expected in the first frame that reaches it, so 0.25 s is frame
 * 15, while time 0 is seen in frame 1. Later tests cover nesting, loops, killing, refused
 * additions and the completion streams.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRx.h"

using engine::Engine;
using tween::Ease;
using tween::LoopType;
using tween::Sequence;
using tween::Tween;

namespace {

// Steps frames of 1/60 s and records, per label, the frame in which something happened.
class SequenceTiming : public testing::Test {
protected:
    // The tween keeps a reference to v, so v must outlive it. Linear easing lets tests work out
    // values by simple proportion.
    Tween Make(float& v, float end, float duration, const std::string& label) {
        return tween::To([&v] { return v; }, [&v](float n) { v = n; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, label] { started[label] = frame; })
            .OnComplete([this, label] { completed[label] = frame; });
    }
    std::function<void()> Mark(const std::string& label) {
        // Marks go into a list rather than a map, so order and repeats are kept; started and
        // completed hold only the latest frame per label.
        return [this, label] { marks.emplace_back(label, frame); };
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The count goes up before the step, so callbacks fired within the first step record
            // frame 1.
            ++frame;
            eng.Step(1.0 / 60);
        }
    }
    Engine eng;
    int frame = 0;
    std::map<std::string, int> started, completed;
    std::vector<std::pair<std::string, int>> marks;
};

}  // namespace

TEST_F(SequenceTiming, AppendJoinInsertPlaceTweensInTime) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Sequence::Create();
    // Join starts b together with a, the tween appended last. This puts a at 0 to 0.5 s, b at 0 to
    // 0.25, c at 0.5 to 1 and d at 0.25 to 0.75. Since d ends before c, the insert does not
    // lengthen the sequence.
    s.Append(Make(a, 1, 0.5f, "a"))
        .Join(Make(b, 1, 0.25f, "b"))
        .Append(Make(c, 1, 0.5f, "c"))
        .Insert(0.25f, Make(d, 1, 0.5f, "d"))
        .OnComplete(Mark("seq"));
    EXPECT_DOUBLE_EQ(s.Duration(), 1.0);
    Run(70);
    EXPECT_EQ(started["a"], 1);
    EXPECT_EQ(started["b"], 1);
    EXPECT_EQ(completed["b"], 15);
    EXPECT_EQ(started["d"], 15);
    EXPECT_EQ(completed["a"], 30);
    EXPECT_EQ(started["c"], 30);
    EXPECT_EQ(completed["d"], 45);
    EXPECT_EQ(completed["c"], 60);
    EXPECT_EQ(marks, (std::vector<std::pair<std::string, int>>{{"seq", 60}}));
    EXPECT_FALSE(s.IsActive());
}

// The second step reads its start value when reached, after the first one has written its end.
TEST_F(SequenceTiming, LaterStepsReadTheirStartWhenReached) {
    float scale = 1;
    auto to = [&](float end, float dur) {
        return tween::To([&] { return scale; }, [&](float v) { scale = v; }, end, dur).SetEase(Ease::Linear);
    };
    // The returned handle is dropped, yet the sequence plays on; a handle is not needed to keep it
    // alive.
    Sequence::Create().Append(to(0.55f, 0.15f)).Append(to(0.9f, 0.2f));
    Run(9);
    EXPECT_NEAR(scale, 0.55f, 1e-4);
    Run(6);
    // Six of the second step's twelve frames have passed, so the scale is halfway from 0.55 to
    // 0.9, 0.725. Had the start been read at creation, when the scale was 1, it would be 0.95.
    EXPECT_NEAR(scale, 0.55f + (0.9f - 0.55f) * 0.5f, 1e-3);
    Run(10);
    EXPECT_FLOAT_EQ(scale, 0.9f);
}

TEST_F(SequenceTiming, IntervalsAndCallbacksAtTheirTimes) {
    float a = 0;
    Sequence s = Sequence::Create();
    // PrependInterval comes late in the chain but moves everything already placed by 0.25 s:
    // "zero" to 0.25 s (frame 15), "at0.2" to 0.45 s (27), a to 0.75 s (45) and "end" to 1.25 s
    // (75). In that last frame the callback still runs before the sequence's own completion.
    s.AppendCallback(Mark("zero"))
        .AppendInterval(0.5f)
        .Append(Make(a, 1, 0.5f, "a"))
        .InsertCallback(0.2f, Mark("at0.2"))
        .AppendCallback(Mark("end"))
        .PrependInterval(0.25f)
        .OnComplete(Mark("complete"));
    EXPECT_DOUBLE_EQ(s.Duration(), 1.25);
    Run(90);
    EXPECT_EQ(marks, (std::vector<std::pair<std::string, int>>{
                         {"zero", 15}, {"at0.2", 27}, {"end", 75}, {"complete", 75}}));
    EXPECT_EQ(started["a"], 45);
}

TEST_F(SequenceTiming, PrependMovesEverythingRight) {
    float a = 0, b = 0;
    Sequence s = Sequence::Create();
    // Prepend shifts callbacks as well as tweens: "cb" goes from 0.25 to 0.5 s, which is frame 30.
    s.Append(Make(a, 1, 0.5f, "a")).InsertCallback(0.25f, Mark("cb")).Prepend(Make(b, 1, 0.25f, "b"));
    EXPECT_DOUBLE_EQ(s.Duration(), 0.75);
    Run(50);
    EXPECT_EQ(started["b"], 1);
    EXPECT_EQ(started["a"], 15);
    EXPECT_EQ(marks, (std::vector<std::pair<std::string, int>>{{"cb", 30}}));
}

// Nine cells faded in turn, 0.09 s apart: the last one starts 0.72 s in.
TEST_F(SequenceTiming, StaggeredInsertsKeepTheirSlots) {
    // Tweens refer to the elements, so the vector is sized once and must not grow while they run.
    std::vector<float> cells(9, 0);
    Sequence s = Sequence::Create();
    for (int i = 0; i < 9; ++i) {
        if (i == 4) continue;  // a missing cell keeps its slot
        s.Insert(i * 0.09f, Make(cells[i], 1, 0.3f, "cell" + std::to_string(i)));
    }
    s.OnComplete(Mark("done"));
    Run(80);
    EXPECT_EQ(started["cell0"], 1);
    EXPECT_EQ(started["cell8"], 44);  // first frame at or after 0.72 s
    // count is used because indexing the map with a missing label would add it.
    EXPECT_EQ(started.count("cell4"), 0u);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].second, 62);  // first frame at or after 1.02 s
}

TEST_F(SequenceTiming, NestedSequences) {
    float a = 0, b = 0;
    Sequence inner = Sequence::Create();
    inner.AppendInterval(0.25f).Append(Make(a, 1, 0.25f, "a"));
    Sequence outer = Sequence::Create();
    outer.Append(Make(b, 1, 0.5f, "b")).Append(inner).OnComplete(Mark("outer"));
    EXPECT_DOUBLE_EQ(outer.Duration(), 1.0);
    EXPECT_TRUE(inner.IsNested());
    Run(70);
    // The inner sequence begins at 0.5 s and waits 0.25 s, so a starts at 0.75 s, frame 45. Its
    // times count from where the outer sequence placed it.
    EXPECT_EQ(started["a"], 45);
    EXPECT_EQ(completed["a"], 60);
    EXPECT_EQ(marks, (std::vector<std::pair<std::string, int>>{{"outer", 60}}));
}

TEST_F(SequenceTiming, EmptyAndCallbackOnlySequencesCompleteOnTheNextTick) {
    Sequence::Create().OnComplete(Mark("empty"));
    Sequence::Create().AppendCallback(Mark("cb")).OnComplete(Mark("cbdone"));
    // Even with nothing to wait for, completion is held until the next tick, which gives the
    // caller time to attach OnComplete or add steps.
    EXPECT_TRUE(marks.empty());
    Run(3);
    EXPECT_EQ(marks, (std::vector<std::pair<std::string, int>>{{"empty", 1}, {"cb", 1}, {"cbdone", 1}}));
}

TEST_F(SequenceTiming, RestartLoopsRewindChildrenAndRepeatCallbacks) {
    float v = 0;
    Sequence s = Sequence::Create();
    s.Append(tween::To([&] { return v; }, [&](float n) { v = n; }, 10, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, Mark("mid"))
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete(Mark("step"));
    Run(45);  // 0.25 s into the second loop
    // 45 frames are 0.75 s, so the second loop is half done. The value is 5 only if the child was
    // rewound to 0 first.
    EXPECT_NEAR(v, 5, 1e-3);
    Run(60);
    EXPECT_FLOAT_EQ(v, 10);
    std::vector<std::string> labels;
    for (auto& m : marks) labels.push_back(m.first);
    // Each loop passes the callback again and then reports its step, the last loop included.
    EXPECT_EQ(labels, (std::vector<std::string>{"mid", "step", "mid", "step", "mid", "step"}));
}

TEST_F(SequenceTiming, YoyoLoopsPlayBackAndPassCallbacksBothWays) {
    float v = 0;
    Sequence s = Sequence::Create();
    s.Append(tween::To([&] { return v; }, [&](float n) { v = n; }, 10, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.1f, Mark("cb"))
        .SetLoops(2, LoopType::Yoyo);
    Run(45);
    // The return leg starts at 0.5 s. At 0.75 s it is halfway back, at 5.
    EXPECT_NEAR(v, 5, 1e-3);
    Run(20);
    EXPECT_FLOAT_EQ(v, 0);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].second, 6);
    // The callback sits at 0.1 s. The way back passes it at 1.0 - 0.1 = 0.9 s, frame 54.
    EXPECT_EQ(marks[1].second, 54);
}

TEST_F(SequenceTiming, CompleteRunsWhatItJumpsOver) {
    float a = 0, b = 0;
    Sequence s = Sequence::Create();
    s.Append(Make(a, 3, 1, "a")).AppendCallback(Mark("between")).Append(Make(b, 4, 1, "b")).OnComplete(Mark("done"));
    Run(10);
    // Only a has begun here. Complete must still write both end values and run the callback
    // between them before reporting completion.
    s.Complete();
    EXPECT_FLOAT_EQ(a, 3);
    EXPECT_FLOAT_EQ(b, 4);
    std::vector<std::string> labels;
    for (auto& m : marks) labels.push_back(m.first);
    EXPECT_EQ(labels, (std::vector<std::string>{"between", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTiming, KillStopsEveryChild) {
    float a = 0;
    bool childKill = false;
    Tween child = Make(a, 10, 1, "a").OnKill([&] { childKill = true; });
    Sequence s = Sequence::Create().Append(child);
    Run(30);
    float held = a;
    s.Kill();
    Run(30);
    EXPECT_FLOAT_EQ(a, held);
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(childKill);  // children end silently with their sequence
}

TEST_F(SequenceTiming, NestedTweensAnswerOnlyToTheirSequence) {
    float a = 0;
    Tween child = Make(a, 1, 0.5f, "a");
    Sequence s = Sequence::Create().Append(child);
    testing::internal::CaptureStderr();
    // Once appended, a tween ignores direct control and reports the attempt, so the sequence's
    // timing stays intact.
    child.Kill();
    child.Pause();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("inside a sequence"), std::string::npos);
    Run(30);
    // Reaching 1 on schedule shows that neither call took effect.
    EXPECT_FLOAT_EQ(a, 1);
}

TEST_F(SequenceTiming, RefusedAdditionsAreReportedAndTheTweenPlaysAlone) {
    float a = 0;
    Tween running = Make(a, 1, 0.5f, "a");
    Run(2);
    Sequence s = Sequence::Create();
    testing::internal::CaptureStderr();
    // Three refusals: a tween that is already running, the sequence itself, and an empty handle.
    // None adds time, so the duration stays 0, and the running tween goes on by itself.
    s.Append(running).Append(s).Append(Tween());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("already started"), std::string::npos);
    EXPECT_NE(err.find("itself"), std::string::npos);
    EXPECT_DOUBLE_EQ(s.Duration(), 0);
    Run(30);
    EXPECT_FLOAT_EQ(a, 1);
}

// One sequence kept per label, auto-kill off: a later roll appended to it plays after the earlier.
TEST_F(SequenceTiming, AppendingToAFinishedKeptSequencePlaysOn) {
    float n = 0;
    Sequence kept = Sequence::Create().SetAutoKill(false);
    kept.Append(Make(n, 100, 0.5f, "first"));
    Run(40);
    // With auto-kill off, a finished sequence is both complete and active, so it can still be
    // extended.
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_TRUE(kept.IsActive());
    kept.Append(Make(n, 250, 0.5f, "second"));
    EXPECT_TRUE(kept.IsPlaying());
    Run(15);
    // The new step starts at the moment of appending, frame 40, and not at the old end. After 15
    // of its 30 frames the value is 100 + 150 * 0.5 = 175, and it completes in frame 70.
    EXPECT_NEAR(n, 175, 0.5);
    Run(15);
    EXPECT_FLOAT_EQ(n, 250);
    EXPECT_EQ(completed["second"], 70);
}

TEST_F(SequenceTiming, CompletionStreamAndJoin) {
    float a = 0, b = 0, c = 0, d = 0;
    Tween ta = Make(a, 1, 0.2f, "a"), tb = Make(b, 1, 0.5f, "b"), tc = Make(c, 1, 0.3f, "c"), td = Make(d, 1, 0.1f, "d");
    int emitted = 0, ended = 0, joined = 0;
    // The stream takes over the tween's OnComplete.
    tween::OnCompleteAsObservable(td).Subscribe([&](const Tween& t) { emitted += t == td; }, [&] { ++ended; });
    // The empty handle is skipped instead of blocking the join. The callback waits for the longest
    // tween, tb at 0.5 s, hence frame 30.
    tween::WhenAllComplete({ta, tb, Tween(), tc}, [&] {
        ++joined;
        marks.emplace_back("all", frame);
    });
    Run(40);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(marks, (std::vector<std::pair<std::string, int>>{{"all", 30}}));
    // The stream replaced the handler set by Make, so the completion of d was never noted.
    EXPECT_EQ(completed.count("d"), 0u);

    int none = 0;
    tween::WhenAllComplete({Tween()}, [&] { ++none; });
    // With no valid tween to wait for, the callback runs at once, without a tick.
    EXPECT_EQ(none, 1);
}

TEST_F(SequenceTiming, CancellingTheCompletionStreamKillsTheTween) {
    float a = 0;
    bool completed = false;
    Tween t = Make(a, 1, 0.5f, "a");
    rx::Subscription sub = tween::OnCompleteAsObservable(t).Subscribe([&] { completed = true; });
    Run(5);
    // Disposing the subscription ends the tween itself, not just the notification, so the value
    // stays where five frames had brought it.
    sub.Dispose();
    EXPECT_FALSE(t.IsActive());
    Run(40);
    EXPECT_FALSE(completed);
    EXPECT_LT(a, 1);
}
