/*
 * Exercises the shared helpers for random numbers, frame routines, delayed actions and file
 * matching against the fresh engine that FrameTest builds for each test. Time moves only when a
 * test steps the engine, so a routine or delayed action can be checked just before and just after
 * it is due. Random draws come from that same engine, which is why reseeding it replays them.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "frame/CommonUtils.h"
#include "frame/FileTool.h"

using Quendra::CommonUtils;

using CommonUtilsTest = FrameTest;

// The upper bound is exclusive, so (0, 1) can give only 0. An empty or reversed range returns its
// first argument, as (7, 3) gives 7.
TEST_F(CommonUtilsTest, GetRandomEmptyOrReversedRangeGivesMin) {
    for (int i = 0; i < 50; ++i) EXPECT_EQ(CommonUtils::GetRandom(0, 1), 0);
    EXPECT_EQ(CommonUtils::GetRandom(5, 5), 5);
    EXPECT_EQ(CommonUtils::GetRandom(7, 3), 7);
    EXPECT_EQ(CommonUtils::GetRandom(-2, -9), -2);
}

TEST_F(CommonUtilsTest, GetRandomStaysInRangeAndCoversIt) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        int v = CommonUtils::GetRandom(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        seen.insert(v);
    }
    // From -3 up to but not including 4 there are seven integers, and 400 draws have to hit each
    // one. The fixture's fixed seed keeps the draws the same from run to run.
    EXPECT_EQ(seen.size(), 7u);
    for (int i = 0; i < 200; ++i) {
        double d = CommonUtils::GetRandom();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
}

TEST_F(CommonUtilsTest, DrawsComeFromTheEnginesSharedGenerator) {
    eng->Seed(99);
    std::vector<int> viaUtils;
    for (int i = 0; i < 5; ++i) viaUtils.push_back(CommonUtils::GetRandom(0, 1000));
    eng->Seed(99);
    std::vector<int> viaEngine;
    for (int i = 0; i < 5; ++i) viaEngine.push_back(eng->RandomRange(0, 1000));
    EXPECT_EQ(viaUtils, viaEngine);

    // Interleaved draws share one state: a draw through the engine moves the next utils draw on.
    eng->Seed(5);
    // The range is this wide so that two successive draws are very unlikely to be equal by chance,
    // which would fail the inequality below.
    int a = CommonUtils::GetRandom(0, 1 << 30);
    eng->Seed(5);
    eng->RandomRange(0, 1 << 30);
    int b = CommonUtils::GetRandom(0, 1 << 30);
    EXPECT_NE(a, b);
}

TEST_F(CommonUtilsTest, RoutineStartsOnLaterFrameAndRunsUntilItStops) {
    int steps = 0;
    // Returning true asks for another frame. Steps 1 and 2 return true and step 3 returns false,
    // so the five frames further down add only two calls.
    CommonUtils::StartRoutine([&] { return ++steps < 3; });
    EXPECT_EQ(steps, 0);  // nothing runs inside the call that starts it
    eng->StepFrames(1);
    EXPECT_EQ(steps, 1);
    eng->StepFrames(5);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(Quendra::MainThreadRunner::Instance()->Running(), 0u);
}

TEST_F(CommonUtilsTest, RoutinesStopAndSurviveErrors) {
    int a = 0, b = 0;
    // This condition holds on each call, so the routine runs until StopRoutine ends it. It also
    // shows that the throwing routine beside it does not take it down.
    auto id = CommonUtils::StartRoutine([&] { return ++a > 0; });
    CommonUtils::StartRoutine([&]() -> bool {
        ++b;
        throw std::runtime_error("broken routine");
    });
    testing::internal::CaptureStderr();
    eng->StepFrames(2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);  // a routine that throws is reported and ends
    EXPECT_NE(err.find("broken routine"), std::string::npos);
    CommonUtils::StopRoutine(id);
    eng->StepFrames(2);
    EXPECT_EQ(a, 2);
}

TEST_F(CommonUtilsTest, DelayedActionRunsOnceAfterItsTime) {
    int calls = 0;
    CommonUtils::DealyExec(0.5, [&] { ++calls; });
    // 0.4 s is still short of the 0.5 s delay; the next 0.2 s brings the total to 0.6 s and
    // crosses it.
    eng->StepSeconds(0.4);
    EXPECT_EQ(calls, 0);
    eng->StepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    eng->StepSeconds(1.0);
    EXPECT_EQ(calls, 1);

    CommonUtils::DealyExec(0, [&] { ++calls; });
    EXPECT_EQ(calls, 1);  // even with no delay, not inside the call
    eng->StepFrames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(CommonUtilsTest, FixedRandomIsADateSeededFraction) {
    Quendra::TimeTool::Date d(2025, 3, 7);
    double v = CommonUtils::GetFixedRandom(d);
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
    EXPECT_EQ(v, CommonUtils::GetFixedRandom(Quendra::TimeTool::Date(2025, 3, 7)));
    EXPECT_NE(v, CommonUtils::GetFixedRandom(Quendra::TimeTool::Date(2025, 3, 8)));
    // For 7 March 2025 the sine's argument is 769500 + 93 + 7 = 769600. Subtracting the floor
    // keeps the result in [0, 1) even when the sine is negative.
    double x = std::sin(2025.0 * 380 + 3 * 31 + 7) * 10000;
    EXPECT_DOUBLE_EQ(v, x - std::floor(x));
}

TEST_F(CommonUtilsTest, FileToolListsMatchingFiles) {
    for (const char* name : {"tex_card_1.bytes", "tex_card_2.bytes", "notes.txt", "card.bytes.bak"})
        std::ofstream(dir + "/" + name) << "x";
    // A directory whose name fits the pattern must not be listed. Likewise "card.bytes.bak" stays
    // out because the pattern has to cover the whole name, not just part of it.
    std::filesystem::create_directory(dir + "/sub.bytes");
    EXPECT_EQ(Quendra::FileTool::GetFileNames(dir, "*.bytes"),
              (std::vector<std::string>{"tex_card_1.bytes", "tex_card_2.bytes"}));
    EXPECT_EQ(Quendra::FileTool::GetFileNames(dir, "tex_card_?.bytes").size(), 2u);
    EXPECT_EQ(Quendra::FileTool::GetFileFullNames(dir, "notes.*"), (std::vector<std::string>{dir + "/notes.txt"}));
    EXPECT_TRUE(Quendra::FileTool::GetFileNames(dir + "/missing", "*").empty());
    EXPECT_TRUE(Quendra::FileTool::Matches("abc", "*"));
    EXPECT_TRUE(Quendra::FileTool::Matches("", "*"));
    // "?" stands for exactly one character, so "a?" fits two characters and not three, while "*"
    // also accepts the empty string.
    EXPECT_FALSE(Quendra::FileTool::Matches("abc", "a?"));
    EXPECT_TRUE(Quendra::FileTool::Matches("aXbYc", "a*b*c"));
}
