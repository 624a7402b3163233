#pragma once
#include <string>
#include <vector>

#include "frame/Singleton.h"

namespace Parlow::Scripts::Log {

// The single entry for analytics. Only the two settings reports are here yet; each is recorded
// under its event name so callers can be checked. The catalogue and its relays come with the services.
class GameLogManager : public Quendra::Singleton<GameLogManager> {
public:
    void LogSoundState(bool isOpen);
    void LogMusicState(bool isOpen);
    // Windows opened and closed, by full class name; recorded until the event catalogue comes.
    void LogUIOpenEvents(const std::string& uiClassName);
    void LogUICloseEvents(const std::string& uiClassName);
    const std::vector<std::string>& UIOpenCalls() const { return mUIOpenCalls; }
    const std::vector<std::string>& UICloseCalls() const { return mUICloseCalls; }

    // The running game's events; recorded under their event names.
    void SendStartNewGameLog();
    void SendWinGameLog();
    void SendWinStageLog();
    void SendReviveGameLog();
    void SendUseToolsLog(int toolID, int useCount);
    // The named event, once per player (kept in the profile's guide log list).
    void SendGuideLog(const std::string& eventKey);
    // The tutorial's skip button, with the step it was pressed at.
    void SendGuideSkipClickLog(int guideStep);
    const std::vector<int>& GuideSkipSteps() const { return mGuideSkipSteps; }
    // Milestones: an event only when the profile's counter has just reached a listed value.
    void SendPassStageLog();
    void SendUseUndoLog();
    void SendUseHintLog();
    // Game screen and dialogs.
    void SendContinueGameLog();
    void SendViewWinLog();
    void SendRestartGameLog();
    void SendPopupLog(const std::string& eventKey);
    void SendGetToolsLog(int toolID, int getCount, const std::string& pos);

    // Event names reported so far, in order.
    const std::vector<std::string>& RecordedEvents() const { return mRecordedEvents; }

private:
    friend class Quendra::Singleton<GameLogManager>;
    GameLogManager() = default;
    std::vector<std::string> mRecordedEvents;
    std::vector<std::string> mUIOpenCalls;
    std::vector<std::string> mUICloseCalls;
    std::vector<int> mGuideSkipSteps;
};

}  // namespace Parlow::Scripts::Log
