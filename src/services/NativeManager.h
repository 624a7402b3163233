#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/CommonUtils.h"
#include "frame/Singleton.h"

namespace Parlow::Scripts::Native {

// Answers whether the app may post notifications. On a desktop that is the notification switch of
// the settings (on unless turned off).
class NotificationChecker {
public:
    bool areNotificationsEnabled() const;
};

// The device bridge: support mail, store page, notification permission, and the local reminders
// scheduled while the player is away. On a desktop the links go through the link opener and the
// reminders into the reminders file of the data folder.
class NativeManager : public Quendra::Singleton<NativeManager> {
public:
    static constexpr const char* NOTIFICATION_STATUS_CLASS = "com.quendra.notiChecker.NotificationChecker";
    static constexpr const char* NOTI_INTENT_DATA = "from_noti_click";
    static constexpr const char* PERMISSION_POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* MAIL_SUBJECT = "Bris Quel Support!";
    static constexpr int REMINDER_DAYS = 15;
    static constexpr int REMINDER_HOURS[4] = {9, 12, 17, 20};

    ~NativeManager() override;

    void SendEmail();
    void RateUs();
    bool IsNotchScreen();
    int GetAndroidAPILevel();
    void RequestNotificationPermissionOnAndroid13();
    bool CheckAppLaunchFromNotification();
    void ClearBadgeIconNum() {}
    void AddLocalNoti();
    // fireTime: Unix seconds.
    void AddSingleNoti(std::int64_t fireTime, int contentID, const std::string& channelId);
    void RemoveLocalNoti();
    NotificationChecker* UtilsClass();
    bool AreNotificationsEnabled();
    static bool AreNotificationsEnabledSelfDisposable();
    Quendra::RoutineId RequestIOSNotiAuthorization();
    bool IsIOSNotiGranted() { return false; }

    // The support mail's body for a player id.
    static std::string SupportMailBody(const std::string& userId);

    // Tests.
    int IsNotchScreenCalls() const { return mIsNotchScreenCalls; }
    // Runtime permission requests made (API level 33 and up only).
    const std::vector<std::string>& PermissionRequests() const { return mPermissionRequests; }
    void SetAndroidAPILevelForTesting(int level) { mApiLevelOverride = level; }

private:
    friend class Quendra::Singleton<NativeManager>;
    NativeManager() = default;
    void OnPermissionAnswer(const std::string& permission, bool granted);

    // A desktop has no Android version class; the level stays -1.
    const int mAndroidVersionInfo = -1;
    std::unique_ptr<NotificationChecker> _utilsClass;
    int mIsNotchScreenCalls = 0;
    int mApiLevelOverride = -1;
    std::vector<std::string> mPermissionRequests;
};

}  // namespace Parlow::Scripts::Native
