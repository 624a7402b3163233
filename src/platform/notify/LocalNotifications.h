#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace notify {

struct Channel {
    std::string id, name, description;
    int importance = 3;  // the default importance
};

// One scheduled local notification.
struct Notification {
    std::string title, text;
    std::int64_t fireTime = 0;  // Unix seconds, UTC
    bool showInForeground = false;
    int number = 0;  // badge count
    std::string smallIcon, largeIcon;
    std::string intentData;  // handed to the app when it is started from this notification
    std::string channelId;
};

// Local notifications on a desktop, which has no scheduler that fires while the game is closed: the
// schedule is kept in memory and written, whole and atomically, to "reminders.json" in the data
// folder, so a person (or a tool) can see what a phone would show. Cancelling deletes the file.
// Main thread only.
class LocalNotifications {
public:
    static constexpr const char* kFileName = "reminders.json";

    static void RegisterChannel(const Channel& channel);
    // Schedules one notification on its channel; a channel never registered is refused with one line.
    static bool Send(const Notification& notification);
    static void CancelAll();

    static const std::vector<Notification>& Scheduled();
    static const std::vector<Channel>& Channels();
    static std::string FilePath();

    // The intent data of the notification that started the app; empty for a start from the launcher,
    // which is every desktop start.
    static const std::string& LastIntentData();
    static void SetLastIntentDataForTesting(std::string data);

    // Holds the file writes of a burst of changes back until the outermost batch ends.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Forgets the channels, the schedule and the intent data (the file stays), as a restart would.
    static void ResetForTesting();
};

}  // namespace notify
