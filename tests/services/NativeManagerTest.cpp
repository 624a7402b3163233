// The device bridge on a desktop: the reminder schedule and its file, the support mail and store
// links, the permission and launch questions, the platform object and the device id.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>

#include "ServicesFixture.h"
#include "frame/I18N.h"
#include "frame/TimeTool.h"
#include "platform/save/AtomicFile.h"
#include "services/BasePlatform.h"
#include "services/NativeManager.h"

using Parlow::Scripts::Native::NativeManager;
using Quendra::BasePlatform;

namespace {

// Turns each %XX into the byte with that hex value, so "%20" gives a space and multi-byte UTF-8
// comes back byte by byte. Other characters are copied as they are, '+' included. std::stoi throws
// if no hex digit follows the percent sign.
std::string Decode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Two characters must follow the percent sign: in "a%20" it sits at index 1 and 1 + 2 < 4
        // holds. A '%' nearer the end is copied like plain text.
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own ++i then steps past the percent sign.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits UTC seconds into calendar fields of the time zone now in force, so the zone must be set
// before the call. localtime_r fills a struct of our own, so several results can be held side by
// side.
std::tm Local(std::int64_t utc) {
    std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Looks the reminder up among the 21 title and text pairs of the current language and returns its
// number, or 0 when no pair fits. The language must be the one the reminder was scheduled in, or
// the lookup gives 0.
int ContentId(const notify::Notification& n) {
    for (int id = 1; id <= 21; ++id)
        if (n.title == Quendra::I18N::T("UI_PUSH_TITLE" + std::to_string(id)) &&
            n.text == Quendra::I18N::T("UI_PUSH_DES" + std::to_string(id)))
            return id;
    return 0;
}

// A failed read gives a null value and broken JSON a discarded one, because the third argument of
// parse turns exceptions off. Neither is an object, so is_object() tells both apart from a good
// file.
nlohmann::json ReadReminderFile() {
    std::string text;
    if (save::file::ReadAll(notify::LocalNotifications::FilePath(), text, nullptr) != save::file::ReadResult::Ok) return {};
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace

class NativeManagerTest : public ServicesTest {
protected:
    NativeManager* Native() { return NativeManager::Instance(); }
};

// Sixty reminders are fifteen days of four hours. Entry i belongs to day today + 1 + i / 4 and to
// hours[i % 4], so entry 5 is the second day at 12:00 and entry 59 the fifteenth day at 20:00.
TEST_F(NativeManagerTest, SixtyRemindersAtLocalWallClockHoursWithShuffledTexts) {
    struct Case {
        const char* zone;
        const char* now;          // local time of leaving the app
        std::int64_t utc;         // the same instant
        const char* firstLocal;   // the first reminder, local
    };
    // The first row leaves the app one minute before midnight. In Tokyo 08:00 is still 23:00 of
    // the day before in UTC, so days counted in UTC would be off by one; that row also shows that
    // 09:00 of the same day, an hour ahead, is not used.
    const Case cases[] = {
        {"UTC", "2025-03-07 23:59", 1741391940, "2025-03-08 09:00"},
        {"Asia/Tokyo", "2025-03-07 08:00", 1741302000, "2025-03-08 09:00"},
        // Summer time starts on 2025-03-30 inside the fifteen days: the hours stay on the wall clock.
        {"Europe/Berlin", "2025-03-25 10:00", 1742893200, "2025-03-26 09:00"},
        // And ends there on 2025-11-02.
        {"America/New_York", "2025-10-20 21:30", 1761010200, "2025-10-21 09:00"},
    };
    const int hours[] = {9, 12, 17, 20};
    // The rounds share one process and nothing is cleared between them, so exactly 60 entries in
    // the later rounds also shows that a new call replaces the old schedule.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        SetZone(c.zone);
        SetNow(static_cast<double>(c.utc));
        Native()->AddLocalNoti();
        const auto& list = notify::LocalNotifications::Scheduled();
        // Fatal on a wrong size, because the iterator arithmetic further down, such as begin() +
        // 42, relies on 60 entries.
        ASSERT_EQ(list.size(), 60u);
        const std::tm start = Local(c.utc);
        char nowText[32];
        std::strftime(nowText, sizeof nowText, "%Y-%m-%d %H:%M", &start);
        // Checks the table row itself: utc and now must name the same instant before fire times
        // are compared with it.
        ASSERT_STREQ(nowText, c.now);
        // Dates are compared as day numbers, not as seconds. Adding 86400 seconds per day would
        // drift by an hour where the clocks change.
        const std::int64_t today = Quendra::TimeTool::LocalDayNumber(c.utc);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::tm at = Local(list[i].fireTime);
            const auto day = Quendra::TimeTool::DaysFromCivil(at.tm_year + 1900, at.tm_mon + 1, at.tm_mday);
            EXPECT_EQ(day, today + 1 + static_cast<std::int64_t>(i / 4)) << i;
            EXPECT_EQ(at.tm_hour, hours[i % 4]) << i;
            EXPECT_EQ(at.tm_min, 0) << i;
            EXPECT_EQ(list[i].channelId, "qv_android_callback_channel");
            EXPECT_EQ(list[i].intentData, "from_noti_click");
            EXPECT_EQ(list[i].number, 1);
            EXPECT_EQ(list[i].smallIcon, "ic_noti");
            EXPECT_EQ(list[i].largeIcon, "icon");
            EXPECT_FALSE(list[i].showInForeground);
        }
        char first[32];
        const std::tm f = Local(list.front().fireTime);
        std::strftime(first, sizeof first, "%Y-%m-%d %H:%M", &f);
        EXPECT_STREQ(first, c.firstLocal);
        const std::tm last = Local(list.back().fireTime);
        EXPECT_EQ(last.tm_hour, 20);

        // The 60 texts are two full runs of 21 and a rest of 18. Sorted, a full run must equal 1
        // to 21, which means that no text comes back before all the others have been used.
        std::vector<int> ids;
        for (const auto& n : list) ids.push_back(ContentId(n));
        std::vector<int> all(21);
        for (int i = 0; i < 21; ++i) all[static_cast<std::size_t>(i)] = i + 1;
        for (int run = 0; run < 2; ++run) {
            std::vector<int> part(ids.begin() + run * 21, ids.begin() + run * 21 + 21);
            std::sort(part.begin(), part.end());
            EXPECT_EQ(part, all) << "run " << run;
        }
        // Eighteen distinct numbers in the last 18 entries means no repeat there either, and a 0
        // would be a text that ContentId could not find.
        std::set<int> tail(ids.begin() + 42, ids.end());
        EXPECT_EQ(tail.size(), 18u);
        EXPECT_EQ(tail.count(0), 0u);
        // Compared unsorted, unlike the runs above, so the order itself counts. A uniform shuffle
        // gives the sorted order once in 21! tries.
        EXPECT_NE(std::vector<int>(ids.begin(), ids.begin() + 21), all) << "the texts are shuffled";

        const auto& channels = notify::LocalNotifications::Channels();
        // Four rounds have used the channel by the last zone, and registering it again must not
        // add a second one.
        ASSERT_EQ(channels.size(), 1u);
        EXPECT_EQ(channels[0].name, "Velmoria Notification");
        EXPECT_EQ(channels[0].description, "velmoria callback reminder");
    }
}

// A reminder for an unregistered channel is dropped, while AddLocalNoti gets its reminders through
// from the same starting state. The title is then compared with its own key, to show that a real
// German text was found.
TEST_F(NativeManagerTest, ReminderTextsComeFromThePushKeysOfTheLanguage) {
    engine::Application::SetSystemLanguage("de");
    Native()->AddSingleNoti(1741431600, 7, "qv_android_callback_channel");  // channel not yet registered
    EXPECT_TRUE(notify::LocalNotifications::Scheduled().empty());
    Native()->AddLocalNoti();
    const auto& first = notify::LocalNotifications::Scheduled().front();
    const int id = ContentId(first);
    ASSERT_GE(id, 1);
    EXPECT_NE(first.title, "UI_PUSH_TITLE" + std::to_string(id)) << "the shipped table has the text";
    // The language is put back only after the comparisons, because ContentId looks the texts up in
    // the current one.
    engine::Application::SetSystemLanguage("");
}

// The test only pauses, resumes and quits the engine and does not call AddLocalNoti itself. What
// the app's own handlers did is read from the reminder file: there after a pause, gone after a
// resume.
TEST_F(NativeManagerTest, PauseWritesOneScheduleResumeDeletesItQuitWritesIt) {
    Quendra::UserProxy* user = Start();
    ASSERT_NE(user, nullptr);
    const std::string file = notify::LocalNotifications::FilePath();

    // Reminders not wanted yet: nothing.
    eng->SetPaused(true);
    EXPECT_FALSE(std::filesystem::exists(file));
    eng->SetPaused(false);

    // This flag is the only thing that changes between the pause above, which wrote nothing, and
    // the pauses below.
    user->SetPopNoti(true);
    eng->SetPaused(true);
    eng->SetPaused(false);
    EXPECT_FALSE(std::filesystem::exists(file)) << "resume cancels every reminder";
    EXPECT_TRUE(notify::LocalNotifications::Scheduled().empty());

    // Pause, resume, pause: a set left over from the first pause would make 120 entries instead of
    // 60.
    eng->SetPaused(true);
    eng->SetPaused(false);
    eng->SetPaused(true);
    ASSERT_TRUE(std::filesystem::exists(file));
    nlohmann::json doc = ReadReminderFile();
    // Stops here if the file could not be read or parsed, before the document is indexed by key.
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["notifications"].size(), 60u) << "pausing again leaves one set";
    EXPECT_EQ(doc["notifications"][0]["intentData"], "from_noti_click");
    EXPECT_EQ(doc["channels"][0]["id"], "qv_android_callback_channel");
    for (const auto& n : doc["notifications"]) EXPECT_FALSE(n["title"].get<std::string>().empty());

    eng->SetPaused(false);
    EXPECT_FALSE(std::filesystem::exists(file));

    // Closing the window leaves the schedule as going to the background does.
    eng->Quit();
    eng->StepFrames(1);
    // The resume above deleted the file, so these 60 entries can only come from quitting.
    EXPECT_EQ(ReadReminderFile()["notifications"].size(), 60u);
}

// Takes the switch first from the environment, in four spellings of "no" including capitals, and
// then from the settings file. With the switch off, a pause leaves no file even though the player
// wants reminders.
TEST_F(NativeManagerTest, SwitchedOffNotificationsScheduleNothing) {
    Quendra::UserProxy* user = Start();
    user->SetPopNoti(true);
    for (const char* off : {"off", "FALSE", "0", "no"}) {
        ::setenv("QUENDRA_NOTIFICATIONS", off, 1);
        EXPECT_FALSE(Native()->AreNotificationsEnabled()) << off;
        EXPECT_FALSE(NativeManager::AreNotificationsEnabledSelfDisposable()) << off;
        eng->SetPaused(true);
        EXPECT_FALSE(std::filesystem::exists(notify::LocalNotifications::FilePath())) << off;
        eng->SetPaused(false);
    }
    ::unsetenv("QUENDRA_NOTIFICATIONS");
    // The variable is gone by now, so the answer comes from the settings file. The next write
    // turns it round without a restart, so the value is not kept from the first question.
    WriteSettings({{"notifications", "off"}});
    EXPECT_FALSE(Native()->AreNotificationsEnabled());
    WriteSettings({{"notifications", "on"}});
    EXPECT_TRUE(Native()->AreNotificationsEnabled());
    EXPECT_EQ(Native()->UtilsClass(), Native()->UtilsClass()) << "the checker is made once";
}

// Takes the finished link apart again at its fixed pieces, checks that no character with a meaning
// in a link is left raw, and decodes both texts back to the originals.
TEST_F(NativeManagerTest, MailTextIsEncodedAndDecodesBackExactly) {
    const std::string subject = "Help & more #1 100% ?";
    const std::string body = "line one\nline two: ä 中文 😀 a+b=c/d";
    auto url = BasePlatform::MailUrl("help.desk+game@example.co.uk", subject, body);
    ASSERT_TRUE(url.has_value());
    const std::string prefix = "mailto:help.desk+game@example.co.uk?subject=";
    // rfind with position 0 looks only at the start of the string, so this is a "starts with"
    // test.
    ASSERT_EQ(url->rfind(prefix, 0), 0u) << *url;
    // The subject holds an '&' of its own, but that one is encoded, so the first "&body=" is the
    // real separator.
    const auto bodyAt = url->find("&body=");
    ASSERT_NE(bodyAt, std::string::npos);
    const std::string encSubject = url->substr(prefix.size(), bodyAt - prefix.size());
    const std::string encBody = url->substr(bodyAt + 6);
    // The percent sign is not in the list because the encoding itself uses it. The one in "100%"
    // has to become "%25", which the round trip below checks.
    for (const std::string& enc : {encSubject, encBody})
        EXPECT_EQ(enc.find_first_of("&#?\n +/="), std::string::npos) << enc;
    EXPECT_EQ(Decode(encSubject), subject);
    EXPECT_EQ(Decode(encBody), body);
    EXPECT_TRUE(engine::UrlOpener::IsSafeUrl(*url));

    // Covers missing parts, a second '@', white space, a percent sign, a leading dot, and domains
    // without a dot, with an empty label or with a leading hyphen. A '?' in the address would
    // start the header fields, so "?cc=" could add a receiver.
    for (const char* bad : {"", "plain", "a@b", "@example.com", "x@", "two@@example.com", "x@y.com?cc=z@w.com",
                            "a b@example.com", "x@-y.com", "x@y..com", ".x@y.com", "x%40@y.com", "x@y.com\n"})
        EXPECT_FALSE(BasePlatform::MailUrl(bad, subject, body).has_value()) << bad;
}

// Goes through no address, an unusable one and a good one from the settings file. Only the last
// opens a mail; the first leaves a single line on stderr that names the variable to set.
TEST_F(NativeManagerTest, SupportMailOpensTheConfiguredAddressWithThePlayersDetails) {
    Quendra::UserProxy* user = Start();
    testing::internal::CaptureStderr();
    Native()->SendEmail();
    const std::string unset = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Opened().empty());
    EXPECT_NE(unset.find("QUENDRA_SUPPORT_MAIL"), std::string::npos) << unset;
    EXPECT_EQ(std::count(unset.begin(), unset.end(), '\n'), 1);

    ::setenv("QUENDRA_SUPPORT_MAIL", "not an address", 1);
    Native()->SendEmail();
    EXPECT_TRUE(Opened().empty());

    WriteSettings({{"support_mail", "help@example.com"}});
    ::unsetenv("QUENDRA_SUPPORT_MAIL");
    Native()->SendEmail();
    ASSERT_EQ(Opened().size(), 1u);
    const std::string url = Opened()[0];
    // Even the '!' of the subject is encoded, as %21. The expected prefix runs up to "&body=", so
    // the body is all that remains.
    ASSERT_EQ(url.rfind("mailto:help@example.com?subject=Bris%20Quel%20Support%21&body=", 0), 0u) << url;
    const std::string body = Decode(url.substr(url.find("&body=") + 6));
    EXPECT_EQ(body, "platform:Android ver:1.19.0 userid:" + user->UserId() + "\n I need some help. My question is: ");
    EXPECT_FALSE(user->UserId().empty());
}

// Of the four calls only the last two open something: no link is set for the first, and the second
// has a file: link. The platform object is handed its link as an argument, while NativeManager
// takes it from the setting.
TEST_F(NativeManagerTest, StorePageOpensOnlyASafeConfiguredLink) {
    Native()->RateUs();
    EXPECT_TRUE(Opened().empty());
    ::setenv("QUENDRA_STORE_URL", "file:///etc/passwd", 1);
    Native()->RateUs();
    EXPECT_TRUE(Opened().empty());
    ::setenv("QUENDRA_STORE_URL", "https://play.example.com/app?id=q", 1);
    Native()->RateUs();
    BasePlatform::Instance()->RateUs("https://store.example.com/q");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://play.example.com/app?id=q", "https://store.example.com/q"}));
}

TEST_F(NativeManagerTest, PermissionOnlyFromApiLevel33AndLaunchOnlyFromAReminder) {
    // On a desktop the level is -1, which is below 33 and so asks for nothing.
    EXPECT_EQ(Native()->GetAndroidAPILevel(), -1);
    Native()->RequestNotificationPermissionOnAndroid13();
    Native()->SetAndroidAPILevelForTesting(32);
    Native()->RequestNotificationPermissionOnAndroid13();
    EXPECT_TRUE(Native()->PermissionRequests().empty());
    Native()->SetAndroidAPILevelForTesting(33);
    Native()->RequestNotificationPermissionOnAndroid13();
    // One entry after three calls: those at -1 and 32 left nothing, so 33 is the first level that
    // asks.
    EXPECT_EQ(Native()->PermissionRequests(), std::vector<std::string>{"android.permission.POST_NOTIFICATIONS"});

    // The matching text is the intentData that the scheduled reminders carry. An empty or
    // different text counts as a normal launch.
    const std::pair<const char*, bool> launches[] = {{"", false}, {"other", false}, {"from_noti_click", true}};
    for (const auto& [data, fromReminder] : launches) {
        notify::LocalNotifications::SetLastIntentDataForTesting(data);
        EXPECT_EQ(Native()->CheckAppLaunchFromNotification(), fromReminder) << data;
    }
    EXPECT_TRUE(Native()->IsNotchScreen());
    EXPECT_FALSE(Native()->IsIOSNotiGranted());
}

// Tells the copy in memory from the one on disk: a second call without a reset may use memory,
// while a call after ResetForTesting has to go to the file.
TEST_F(NativeManagerTest, DeviceIdIsMadeOnceAndKept) {
    const std::string id = BasePlatform::Instance()->GetDeviceId();
    EXPECT_TRUE(android::DeviceId::IsWellFormed(id)) << id;
    EXPECT_EQ(BasePlatform::Instance()->GetDeviceId(), id);
    android::DeviceId::ResetForTesting();  // a new run reads it back
    EXPECT_EQ(BasePlatform::Instance()->GetDeviceId(), id);

    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the id is asked for again.
    std::ofstream(dir + "/device_id") << "garbage";
    android::DeviceId::ResetForTesting();
    testing::internal::CaptureStderr();
    const std::string made = BasePlatform::Instance()->GetDeviceId();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("does not hold an id"), std::string::npos);
    EXPECT_TRUE(android::DeviceId::IsWellFormed(made));
    EXPECT_NE(made, id);
    // Forgets the new id as well, so the next call shows that it was written over the unusable
    // text.
    android::DeviceId::ResetForTesting();
    EXPECT_EQ(BasePlatform::Instance()->GetDeviceId(), made);

    engine::Application::SetSystemLanguage("ja");
    EXPECT_EQ(BasePlatform::Instance()->GetLanguage(), "ja");
    engine::Application::SetSystemLanguage("");
}
