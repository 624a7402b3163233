// The three relays: held back until their service is ready, flushed once in arrival order, capped;
// the once-per-day and once-per-player rules across midnight and restarts; the local files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "AnalyticsFixture.h"
#include "platform/analytics/JsonLine.h"
#include "platform/analytics/LineFile.h"
#include "services/FacebookManager.h"
#include "services/GameLogManager.h"

using Parlow::Scripts::Log::FirebaseParameterWrapper;
using Parlow::Scripts::Log::GameLogManager;
using Quendra::FacebookManager;
using Quendra::FirebaseManager;
using servicestest::AnalyticsLines;
using servicestest::AnalyticsNames;
using servicestest::Names;
using servicestest::SocialLines;

namespace {

// Gives 0 for a file that is missing as well as for an empty one, so a check for 0 means "nothing
// written". The error code has to be looked at because file_size returns a huge number on failure.
std::size_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::size_t>(n);
}

// Start leaves the logging services alone, so the first four events can only be held. They are
// kept as they came, the second "A" included, and go out in that order once the service has
// answered.
TEST_F(AnalyticsTest, EventsBeforeReadinessArriveOnceInArrivalOrder) {
    user = Start();
    auto* relay = FirebaseManager::Instance();
    auto* log = GameLogManager::Instance();
    log->SendPopupLog("A");
    log->SendPopupLog("B");
    log->SendPopupLog("A");
    relay->LogFirebaseEvent("C", {FirebaseParameterWrapper("n", 1)});
    ASSERT_EQ(relay->HeldEvents().size(), 4u);
    Quendra::LogManager::Init3rdLogSDK();
    // Sent after the start but before the answer, so it joins the same queue behind "C".
    log->SendPopupLog("D");  // still waiting for the answer
    EXPECT_TRUE(servicestest::ReadLines(analytics::AnalyticsService::kFileName, false).empty());
    // The check finishes outside the main thread: waiting for it is not enough, and a frame must
    // run before the relay learns the result.
    analytics::AnalyticsService::Of().WaitForCheck();
    eng->StepFrames(1);  // the answer is handed to the main thread, then the file is written
    EXPECT_TRUE(relay->isFirebaseInitSucceed);
    EXPECT_TRUE(relay->HeldEvents().empty());
    log->SendPopupLog("E");
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"A", "B", "A", "C", "D", "E"}));
    // A later flush sends nothing twice.
    relay->SendSaveFirebaseLog();
    EXPECT_EQ(AnalyticsNames().size(), 6u);
}

TEST_F(AnalyticsTest, AFailedCheckKeepsEverythingInMemoryUpToTheCap) {
    // Must be set before the relays start, because the check reads it then. The same number comes
    // back in the error message.
    Env(Quendra::GameSettings::EnvName(FirebaseManager::DEPENDENCY_STATUS_SETTING), "2");
    testing::internal::CaptureStderr();
    StartRelays();
    auto* relay = FirebaseManager::Instance();
    analytics::AnalyticsService::Of().WaitForCheck();
    eng->StepFrames(1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could not resolve all Firebase dependencies: 2"), std::string::npos) << err;
    EXPECT_FALSE(relay->isFirebaseInitSucceed);

    auto* log = GameLogManager::Instance();
    // Fills the queue exactly to its limit, with names from "e0" on, so the next event is the
    // first that does not fit.
    for (std::size_t i = 0; i < FirebaseManager::kMaxHeldEvents; ++i) log->SendPopupLog("e" + std::to_string(i));
    eng->StepFrames(2);
    EXPECT_EQ(relay->HeldEvents().size(), FirebaseManager::kMaxHeldEvents);
    EXPECT_EQ(FileSize(dir + "/analytics.jsonl"), 0u);

    testing::internal::CaptureStderr();
    // Three events too many push out "e0", "e1" and "e2", so the queue then starts at "e3" and
    // ends at "late2". The loss is reported in one line, not in three.
    for (int i = 0; i < 3; ++i) log->SendPopupLog("late" + std::to_string(i));
    eng->StepFrames(1);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("dropped the 3 oldest"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    ASSERT_EQ(relay->HeldEvents().size(), FirebaseManager::kMaxHeldEvents);
    EXPECT_EQ(relay->HeldEvents().front().name, "e3");
    EXPECT_EQ(relay->HeldEvents().back().name, "late2");
    EXPECT_EQ(FileSize(dir + "/analytics.jsonl"), 0u);
}

// The rule goes by the calendar date in the player's zone. The second event is sent only two hours
// after the first, and in UTC both fall on the 8th, so neither a 24-hour rule nor UTC days would
// let it through.
TEST_F(AnalyticsTest, ContinueGameOncePerLocalDay) {
    SetZone("America/New_York");
    // 2025-03-07 22:30 local (03:30 UTC on the 8th).
    const std::int64_t evening = 1741404600;
    SetNow(static_cast<double>(evening));
    StartRelays();
    auto* log = GameLogManager::Instance();
    log->SendContinueGameLog();
    eng->Step(60 * 60);  // 23:30, same day
    log->SendContinueGameLog();
    // The call at 23:30 was ignored, so the stamp still holds the time of the first one.
    EXPECT_EQ(user->LastContinueGameLogTimeStamp(), evening);
    eng->Step(60 * 60);  // 00:30 the next day
    log->SendContinueGameLog();
    log->SendContinueGameLog();
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"ContinueGame", "ContinueGame"}));
    // The stamp is saved: a restart on the same day sends nothing.
    Restart(evening + 2 * 3600 + 60);
    Quendra::LogManager::Init3rdLogSDK();
    GameLogManager::Instance()->SendContinueGameLog();
    EXPECT_EQ(AnalyticsNames().size(), 2u);
}

// A guide key is sent only if it is not yet in the player's saved list, and then it is added. The
// repeated "NewRegister" is dropped within the first run by that list, and in the second run by
// the list loaded from the save.
TEST_F(AnalyticsTest, GuideKeysOncePerPlayerAcrossRestartsWithTheirSocialEvents) {
    StartRelays();
    GameLogManager::Instance()->SendGuideLog("NewRegister");
    GameLogManager::Instance()->SendGuideLog("GuideNew07_GameSucceed");
    GameLogManager::Instance()->SendGuideLog("NewRegister");
    eng->StepFrames(1);
    const auto saved = user->logData.guideLog;
    EXPECT_EQ(saved, (std::vector<std::string>{"NewRegister", "GuideNew07_GameSucceed"}));

    user = Restart();
    Quendra::LogManager::Init3rdLogSDK();
    GameLogManager::Instance()->SendGuideLog("NewRegister");
    GameLogManager::Instance()->SendGuideLog("GuideNew08_BackToLobby");
    eng->StepFrames(1);
    EXPECT_EQ(AnalyticsNames(),
              (std::vector<std::string>{"NewRegister", "GuideNew07_GameSucceed", "GuideNew08_BackToLobby"}));
    // Three guide keys but only two social events: not every key has one. The repeated
    // "NewRegister" adds no second registration either.
    EXPECT_EQ(Names(SocialLines()),
              (std::vector<std::string>{"fb_mobile_complete_registration", "fb_mobile_tutorial_completion"}));
    EXPECT_EQ(user->logData.guideLog.size(), 3u);
}

// SetHoldInit(true) stands for a service that is not ready yet. When it is released, the lines
// come in a fixed order: the activation, the tracking flag, then the held events.
TEST_F(AnalyticsTest, SocialEventsWaitForTheServiceAndEveryResumeActivatesAgain) {
    auto& service = analytics::SocialService::Of();
    service.SetHoldInit(true);
    StartRelays();
    user->SetPopGDPR(false);
    auto* fb = FacebookManager::Instance();
    fb->FBLogEvent("first", 0);
    fb->FBLogEvent("", 0);  // held like any other, dropped at the flush
    // 2.5 is exact as a float, so it can be compared directly below. The parameters are written as
    // a list of pairs, which keeps their order.
    fb->FBLogEvent("valued", 2.5f, FacebookManager::Params{{"k", std::string("v")}, {"n", std::int64_t{3}}});
    eng->StepFrames(2);
    EXPECT_EQ(fb->saveEventData.size(), 3u);
    EXPECT_TRUE(SocialLines().empty());

    service.SetHoldInit(false);
    eng->StepFrames(1);
    auto lines = SocialLines();
    // Four lines and not five: the event with the empty name was held with the others but left out
    // when they were sent.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["activate"], true);
    // No consent given yet: tracking stays off.
    EXPECT_EQ(lines[1]["advertiser_tracking"], false);
    EXPECT_EQ(lines[2]["event"], "first");
    EXPECT_EQ(lines[3]["event"], "valued");
    EXPECT_EQ(lines[3]["value_to_sum"], 2.5);
    EXPECT_EQ(lines[3]["params"], nlohmann::json::parse(R"([["k","v"],["n",3]])"));
    EXPECT_TRUE(fb->saveEventData.empty());

    // Held again while the service is away; a resume with consent activates and flushes.
    service.SetHoldInit(true);
    fb->FBLogEvent("while away", 0);
    user->SetPopGDPR(true);
    // The resume comes while the service is still held, so its activation has to wait as well and
    // goes out before the event.
    eng->SetPaused(true);
    eng->SetPaused(false);
    service.SetHoldInit(false);
    eng->StepFrames(1);
    lines = SocialLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4]["activate"], true);
    EXPECT_EQ(lines[5]["advertiser_tracking"], true);
    EXPECT_EQ(lines[6]["event"], "while away");
}

// ---- the local files

class LineFileTest : public FrameTest {};

// Append only collects in memory, and the engine writes when the frame ends. The file gets its
// newlines from LineFile, not from the caller.
TEST_F(LineFileTest, LinesWaitForTheEndOfTheFrameAndAreAppendedWhole) {
    analytics::LineFile file(*eng, "t.jsonl");
    file.Append("{\"a\":1}");
    file.Append("{\"b\":2}");
    EXPECT_EQ(FileSize(dir + "/t.jsonl"), 0u);
    eng->StepFrames(1);
    std::ifstream in(dir + "/t.jsonl");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"a\":1}\n{\"b\":2}\n");
    EXPECT_EQ(file.PendingBytes(), 0u);
}

TEST_F(LineFileTest, AFullFileIsRotatedKeepingOneOlderFile) {
    analytics::LineFile file(*eng, "r.jsonl", 100);
    const std::string line(39, 'x');  // 40 bytes with the newline
    // After the first batch the file has 80 bytes, and 80 + 80 = 160 is over the limit of 100.
    // From the second batch on, the full file therefore becomes "r.jsonl.1" and a new one starts.
    for (int batch = 0; batch < 4; ++batch) {
        file.Append(line);
        file.Append(line);
        ASSERT_TRUE(file.Flush());
        EXPECT_LE(FileSize(dir + "/r.jsonl"), 100u);
    }
    // 4 batches of 80 bytes: each one beyond 100 moves the file aside, so one older file is kept.
    EXPECT_EQ(FileSize(dir + "/r.jsonl"), 80u);
    EXPECT_EQ(FileSize(dir + "/r.jsonl.1"), 80u);
    // The older file is replaced, not passed on to a second number, so disk use stays limited.
    EXPECT_FALSE(std::filesystem::exists(dir + "/r.jsonl.2"));
}

TEST_F(LineFileTest, AnUnwritablePathKeepsTheLinesAndSaysSoOnce) {
    // A folder with the file's name makes opening it for writing fail, even for a user whom file
    // permissions would not stop.
    std::filesystem::create_directory(dir + "/d.jsonl");
    analytics::LineFile file(*eng, "d.jsonl");
    testing::internal::CaptureStderr();
    file.Append("{\"kept\":true}");
    // Three frames go by with the path blocked, and still only one line may be reported.
    eng->StepFrames(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_GT(file.PendingBytes(), 0u);
    // With the way free again, the next frame writes the kept line without another Append.
    std::filesystem::remove(dir + "/d.jsonl");
    eng->StepFrames(1);
    EXPECT_EQ(file.PendingBytes(), 0u);
    EXPECT_EQ(FileSize(dir + "/d.jsonl"), std::string("{\"kept\":true}\n").size());

    // A link is not followed.
    std::filesystem::remove(dir + "/d.jsonl");
    std::ofstream(dir + "/elsewhere") << "";
    std::filesystem::create_symlink(dir + "/elsewhere", dir + "/d.jsonl");
    // The output is caught only to keep the test log quiet; what counts is that the link's target
    // stays empty.
    testing::internal::CaptureStderr();
    file.Append("{}");
    eng->StepFrames(1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(FileSize(dir + "/elsewhere"), 0u);
}

// Writes one value at a time and compares the exact text, then parses it to be sure that it is
// valid JSON.
TEST(JsonLine, ValuesKeepTheirTypeAndTextStaysValidJson) {
    struct Case {
        analytics::Value value;
        const char* text;
    };
    // -9007199254740993 is one beyond what a double can hold exactly, so a detour through double
    // would change its last digit. In the bad text, 0xFF is no UTF-8 byte at all and 0xC3 lacks
    // its second byte; each becomes U+FFFD. JSON has no form for NaN, so null stands in for it.
    const std::vector<Case> cases = {
        {std::string("plain"), R"("plain")"},
        {std::string("q\"b\\s\n\t\x01"), R"("q\"b\\s\n\t\u0001")"},
        {std::string("\xE4\xB8\xAD"), "\"\xE4\xB8\xAD\""},          // UTF-8 kept
        {std::string("bad\xFF\xC3"), "\"bad\xEF\xBF\xBD\xEF\xBF\xBD\""},  // invalid bytes replaced
        {std::int64_t{-9007199254740993}, "-9007199254740993"},
        {3.0, "3.0"},
        {0.012, "0.012"},
        {1e300, "1e+300"},
        {static_cast<double>(12.5f), "12.5"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const auto& c : cases) {
        std::string out;
        analytics::AppendJsonValue(out, c.value);
        EXPECT_EQ(out, c.text);
        EXPECT_FALSE(nlohmann::json::parse(out, nullptr, false).is_discarded()) << out;
    }
    // Shows why the ".0" is written: with it the number is read back as a float, while a plain "3"
    // would come back as an integer.
    const auto three = nlohmann::json::parse("3.0");
    EXPECT_TRUE(three.is_number_float());
}

}  // namespace
