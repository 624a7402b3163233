/*
 * Keeps the registered channels and the scheduled notifications in one process-wide state and
 * mirrors the schedule to a JSON file. Send and CancelAll change memory first and then go through
 * Changed, which rewrites the whole file or, inside a Batch, only marks it for the outermost batch
 * to write. A channel has to be registered before a notification names it. Nothing here reads the
 * file back, so each run starts with an empty schedule.
 */
#include "LocalNotifications.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/save/AtomicFile.h"

namespace notify {

namespace {

// batchDepth counts the live Batch objects; dirty means a change made inside a batch still has to
// reach the file.
struct State {
    std::vector<Channel> channels;
    std::vector<Notification> scheduled;
    std::string intentData;
    int batchDepth = 0;
    bool dirty = false;
};

State& S() {
    static State s;
    return s;
}

// Returns an empty string when the time cannot be converted. In a zone one hour ahead of UTC, 0
// gives "1970-01-01 01:00:00 +0100": 25 characters, well within the buffer.
std::string LocalText(std::int64_t utc) {
    std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S %z", &tm);
    return buf;
}

void WriteFile() {
    State& s = S();
    s.dirty = false;
    const std::string path = LocalNotifications::FilePath();
    if (s.scheduled.empty()) {
        // ENOENT means there was no file, which is already the wanted result, so cancelling an
        // empty schedule logs nothing.
        if (std::remove(path.c_str()) != 0 && errno != ENOENT)
            engine::LogError("reminders: cannot remove ", path);
        return;
    }
    nlohmann::json doc;
    doc["channels"] = nlohmann::json::array();
    for (const Channel& c : s.channels)
        doc["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    doc["notifications"] = nlohmann::json::array();
    for (const Notification& n : s.scheduled)
        doc["notifications"].push_back({{"fireTime", n.fireTime},
                                        {"fireTimeLocal", LocalText(n.fireTime)},
                                        {"title", n.title},
                                        {"text", n.text},
                                        {"channel", n.channelId},
                                        {"showInForeground", n.showInForeground},
                                        {"number", n.number},
                                        {"smallIcon", n.smallIcon},
                                        {"largeIcon", n.largeIcon},
                                        {"intentData", n.intentData}});
    std::string error;
    if (!save::file::WriteAtomic(path, doc.dump(1), &error)) engine::LogError("reminders: cannot write ", path, ": ", error);
}

void Changed() {
    State& s = S();
    if (s.batchDepth > 0)
        s.dirty = true;
    else
        WriteFile();
}

}  // namespace

void LocalNotifications::RegisterChannel(const Channel& channel) {
    // A known id is overwritten in place, which keeps ids unique. The file is not touched here;
    // the new values reach it with the next write of the schedule.
    for (Channel& c : S().channels)
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    S().channels.push_back(channel);
}

bool LocalNotifications::Send(const Notification& notification) {
    bool known = false;
    for (const Channel& c : S().channels) known = known || c.id == notification.channelId;
    if (!known) {
        engine::LogError("reminders: no channel '", notification.channelId, "' is registered; notification dropped");
        return false;
    }
    // There is no check for duplicates: sending the same notification twice schedules two entries.
    S().scheduled.push_back(notification);
    Changed();
    return true;
}

void LocalNotifications::CancelAll() {
    S().scheduled.clear();
    Changed();
}

const std::vector<Notification>& LocalNotifications::Scheduled() { return S().scheduled; }
const std::vector<Channel>& LocalNotifications::Channels() { return S().channels; }

std::string LocalNotifications::FilePath() { return engine::Application::PersistentDataPath() + "/" + kFileName; }

const std::string& LocalNotifications::LastIntentData() { return S().intentData; }
void LocalNotifications::SetLastIntentDataForTesting(std::string data) { S().intentData = std::move(data); }

LocalNotifications::Batch::Batch() { ++S().batchDepth; }

LocalNotifications::Batch::~Batch() {
    State& s = S();
    // With two nested batches around three Sends, the inner end takes the depth from 2 to 1 and
    // writes nothing; the outer end reaches 0 and writes once. A batch without changes leaves the
    // file alone.
    if (--s.batchDepth == 0 && s.dirty) WriteFile();
}

// batchDepth is left as it is, so a Batch still open counts back down to 0 correctly; clearing
// dirty drops the write it was holding back.
void LocalNotifications::ResetForTesting() {
    State& s = S();
    s.channels.clear();
    s.scheduled.clear();
    s.intentData.clear();
    s.dirty = false;
}

}  // namespace notify
