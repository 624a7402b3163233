/*
 * Bridges the game to the device: it opens the support mail and store page, answers notification
 * questions and keeps the local reminder schedule. AddLocalNoti rebuilds that schedule from
 * scratch, sending each reminder through AddSingleNoti, whose intent data
 * CheckAppLaunchFromNotification later compares with the last launch. Addresses and the
 * notification switch come from ServiceSettings, so a missing address ends the action before
 * anything is opened. The permission request depends on the API level, which a test can override.
 */
#include "NativeManager.h"

#include "frame/ConstDefine.h"
#include "frame/GameFacade.h"
#include "frame/GlobalInfo.h"
#include "frame/I18N.h"
#include "frame/LogManager.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/TimeTool.h"
#include "platform/engine/Log.h"
#include "platform/engine/UrlOpener.h"
#include "platform/notify/LocalNotifications.h"
#include "profile/UserProxy.h"
#include "services/BasePlatform.h"
#include "services/ServiceSettings.h"

namespace Parlow::Scripts::Native {

using Quendra::ServiceSettings;

bool NotificationChecker::areNotificationsEnabled() const { return ServiceSettings::NotificationsEnabled(); }

// The schedule outlives no run: a new run starts from what its own pause and resume do.
NativeManager::~NativeManager() { notify::LocalNotifications::ResetForTesting(); }

std::string NativeManager::SupportMailBody(const std::string& userId) {
    return "platform:" + Quendra::BasePlatform::Instance()->GetPlatformName() + " ver:" + Quendra::GlobalInfo::versionName +
           " userid:" + userId + "\n I need some help. My question is: ";
}

void NativeManager::SendEmail() {
    auto address = ServiceSettings::Require(ServiceSettings::SUPPORT_MAIL);
    if (!address) return;
    // The id stays empty when there is no facade or no user proxy yet; the mail is still offered,
    // with nothing after "userid:".
    std::string userId;
    if (auto* facade = Quendra::GameFacade::Instance())
        if (auto* user = facade->UserProxy()) userId = user->UserId();
    auto url = Quendra::BasePlatform::MailUrl(*address, MAIL_SUBJECT, SupportMailBody(userId));
    if (!url) {
        engine::LogError("mail: the support mail address setting is not a mail address; nothing opened");
        return;
    }
    engine::UrlOpener::Open(*url);
}

void NativeManager::RateUs() { ServiceSettings::OpenLink(ServiceSettings::STORE_URL); }

// Every device counts as notched; on a screen without a notch the safe area is the whole screen,
// so the windows' notch shift comes out as zero.
bool NativeManager::IsNotchScreen() {
    ++mIsNotchScreenCalls;
    return true;
}

// Here -1 means "no override", so setting the override back to -1 returns to the built-in level,
// which is also -1.
int NativeManager::GetAndroidAPILevel() { return mApiLevelOverride != -1 ? mApiLevelOverride : mAndroidVersionInfo; }

// With the default level of -1 this returns at once. An override of 32 does the same, while 33
// records one request and logs the grant; repeated calls add repeated entries.
void NativeManager::RequestNotificationPermissionOnAndroid13() {
    if (GetAndroidAPILevel() < 33) return;
    // The desktop grants at once; the answer is only logged, as on a phone.
    mPermissionRequests.push_back(PERMISSION_POST_NOTIFICATIONS);
    OnPermissionAnswer(PERMISSION_POST_NOTIFICATIONS, true);
}

void NativeManager::OnPermissionAnswer(const std::string& permission, bool granted) {
    Quendra::LogManager::Log(permission, granted ? " has been granted..." : " has denied...");
}

bool NativeManager::CheckAppLaunchFromNotification() {
    return notify::LocalNotifications::LastIntentData() == NOTI_INTENT_DATA;
}

void NativeManager::AddLocalNoti() {
    // One file write for the whole schedule.
    notify::LocalNotifications::Batch batch;
    // Clearing first makes a second call replace the schedule instead of doubling it.
    RemoveLocalNoti();
    notify::LocalNotifications::RegisterChannel(
        {Quendra::ConstDefine::ANDROID_CHANNEL_ID, "Velmoria Notification", "velmoria callback reminder", 3});
    const std::int64_t today = Quendra::TimeTool::LocalDayNumber(Quendra::TimeTool::GetCurTimeStamp());
    std::vector<int> contents;
    std::size_t next = 0;
    // Counting starts at 1, so the first reminder falls tomorrow and none later today. Fifteen
    // days with four hours each give 60 reminders.
    for (int j = 1; j <= REMINDER_DAYS; ++j) {
        for (int h : REMINDER_HOURS) {
            // The content numbers work like a shuffled deck: each number from 1 up is dealt once
            // before the deck is refilled and reshuffled. With 10 contents, the 60 reminders would
            // use six decks. The content count must be at least 1, or the index below would reach
            // into an empty list.
            if (next >= contents.size()) {
                contents.clear();
                for (int i = 1; i <= Quendra::ConstDefine::LOCAL_NOTI_CONTENT_COUNT; ++i) contents.push_back(i);
                Quendra::QuendraAPIExtension::Shuffle(contents);
                next = 0;
            }
            // The wall-clock hour of that local day, whatever the zone's offset is by then.
            const std::int64_t fire = Quendra::TimeTool::LocalToTimeStamp((today + j) * Quendra::TimeTool::SEC_PER_DAY + h * 3600);
            AddSingleNoti(fire, contents[next++], Quendra::ConstDefine::ANDROID_CHANNEL_ID);
        }
    }
}

void NativeManager::AddSingleNoti(std::int64_t fireTime, int contentID, const std::string& channelId) {
    notify::Notification n;
    n.title = Quendra::I18N::T("UI_PUSH_TITLE" + std::to_string(contentID));
    n.text = Quendra::I18N::T("UI_PUSH_DES" + std::to_string(contentID));
    n.fireTime = fireTime;
    n.showInForeground = false;
    n.number = 1;
    n.smallIcon = "ic_noti";
    n.largeIcon = "icon";
    // CheckAppLaunchFromNotification looks for this same constant, so both places must keep using
    // it.
    n.intentData = NOTI_INTENT_DATA;
    n.channelId = channelId;
    notify::LocalNotifications::Send(n);
}

void NativeManager::RemoveLocalNoti() { notify::LocalNotifications::CancelAll(); }

// The checker is made on first use and stays owned by this manager; callers must not delete the
// pointer.
NotificationChecker* NativeManager::UtilsClass() {
    if (!_utilsClass) _utilsClass = std::make_unique<NotificationChecker>();
    return _utilsClass.get();
}

bool NativeManager::AreNotificationsEnabled() {
    NotificationChecker* checker = UtilsClass();
    return checker && checker->areNotificationsEnabled();
}

// Uses a checker on the stack, so it needs no manager instance and leaves the cached one alone.
bool NativeManager::AreNotificationsEnabledSelfDisposable() {
    NotificationChecker checker;
    return checker.areNotificationsEnabled();
}

// The routine asks to go on at its first step and stops at its second. The flag is shared so that
// copies of the callable see the same state.
Quendra::RoutineId NativeManager::RequestIOSNotiAuthorization() {
    auto waited = std::make_shared<bool>(false);
    return Quendra::CommonUtils::StartRoutine([waited] {
        if (*waited) return false;
        *waited = true;
        return true;
    });
}

}  // namespace Parlow::Scripts::Native
