/*
 * Checks the log switch, how the parts of a message are joined, and the start order of the social
 * and analytics services. The logging tests capture stderr and compare it whole, so a stray
 * character or missing line break fails them. The last test drives the engine, since analytics
 * becomes ready only after the starting call has returned.
 */
#include <optional>

#include "FrameFixture.h"
#include "frame/LogManager.h"
#include "services/FacebookManager.h"
#include "services/FirebaseManager.h"
#include "services/AnalyticsFiles.h"

using Quendra::LogManager;
using Quendra::QuendraLog;

using LogManagerTest = FrameTest;

TEST_F(LogManagerTest, SwitchedOffWritesNothing) {
    ASSERT_FALSE(QuendraLog::enabled);
    testing::internal::CaptureStderr();
    LogManager::Log("a", 1, nullptr);
    LogManager::LogWarning("warn");
    LogManager::LogError("err");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Parts are joined without a separator and a null adds nothing, so "a", 1, nullptr becomes "a1".
// Only the error line gets a prefix.
TEST_F(LogManagerTest, SwitchedOnWritesPartsJoined) {
    QuendraLog::enabled = true;
    testing::internal::CaptureStderr();
    LogManager::Log("a", 1, nullptr);
    LogManager::LogError("Add guide log error: ", "NewRegister");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "a1\nerror: Add guide log error: NewRegister\n");
}

TEST_F(LogManagerTest, StringBuildSkipsMissingParts) {
    const char* none = nullptr;
    std::optional<int> empty;
    std::optional<int> three = 3;
    // The null text and the empty optional vanish; 3 and 2.5 then stand side by side as "32.5",
    // followed by "True".
    EXPECT_EQ(QuendraLog::StringBuild("x", none, empty, three, 2.5, true), "x32.5True");
    EXPECT_EQ(QuendraLog::StringBuild(), "");
}

TEST_F(LogManagerTest, ThirdPartyStartInitsSocialThenAnalytics) {
    LogManager::Init3rdLogSDK();
    ASSERT_NE(Quendra::FacebookManager::Instance(), nullptr);
    ASSERT_NE(Quendra::FirebaseManager::Instance(), nullptr);
    // Not ready inside the call: the analytics service answers later, on the main thread.
    EXPECT_FALSE(Quendra::FirebaseManager::Instance()->isFirebaseInitSucceed);
    // Facebook's object was made first.
    EXPECT_EQ(eng->roots().front()->name(), "FacebookManager");
    // Readiness is expected only after this; the further frame comes before the social log is
    // read.
    servicestest::Settle();
    EXPECT_TRUE(Quendra::FirebaseManager::Instance()->isFirebaseInitSucceed);
    eng->StepFrames(1);
    const auto social = servicestest::SocialLines();
    ASSERT_FALSE(social.empty());
    EXPECT_EQ(social.front().value("activate", false), true);
}
