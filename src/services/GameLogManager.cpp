/*
 * Keeps analytics events as names in memory, in the order they were reported. Most methods append
 * a fixed name and ignore their arguments, while the guide and milestone methods first ask the
 * player's profile whether the event is due. Window openings and closings go to lists of their
 * own.
 */
#include "GameLogManager.h"

#include "frame/GameFacade.h"
#include "profile/UserProxy.h"

namespace Parlow::Scripts::Log {

void GameLogManager::LogSoundState(bool isOpen) { mRecordedEvents.push_back(isOpen ? "Click_Sound_On" : "Click_Sound_Off"); }

void GameLogManager::LogMusicState(bool isOpen) { mRecordedEvents.push_back(isOpen ? "Click_Music_On" : "Click_Music_Off"); }

namespace {
Quendra::UserProxy* Profile() {
    auto* facade = Quendra::GameFacade::Instance();
    return facade ? facade->UserProxy() : nullptr;
}
}  // namespace

void GameLogManager::SendStartNewGameLog() { mRecordedEvents.push_back("StartNewGame"); }
void GameLogManager::SendWinGameLog() { mRecordedEvents.push_back("WinGame"); }
void GameLogManager::SendWinStageLog() { mRecordedEvents.push_back("WinStage"); }
void GameLogManager::SendReviveGameLog() { mRecordedEvents.push_back("ReviveGame"); }
void GameLogManager::SendUseToolsLog(int, int) { mRecordedEvents.push_back("UseTools"); }
void GameLogManager::SendContinueGameLog() { mRecordedEvents.push_back("ContinueGame"); }
void GameLogManager::SendViewWinLog() { mRecordedEvents.push_back("ViewWin"); }
void GameLogManager::SendRestartGameLog() { mRecordedEvents.push_back("RestartGame"); }
void GameLogManager::SendPopupLog(const std::string& eventKey) { mRecordedEvents.push_back(eventKey); }
void GameLogManager::SendGetToolsLog(int, int, const std::string&) { mRecordedEvents.push_back("GetTools"); }

// The profile remembers which keys were reported. Without a profile the event is still recorded,
// and then on every call.
void GameLogManager::SendGuideLog(const std::string& eventKey) {
    auto* user = Profile();
    if (user && user->HasGuideLog(eventKey)) return;
    mRecordedEvents.push_back(eventKey);
    if (user) user->AddGuideLog(eventKey);
}

// Name and step are appended together, so each call here adds one entry to both lists.
void GameLogManager::SendGuideSkipClickLog(int guideStep) {
    mRecordedEvents.push_back("ClickSkipBtn");
    mGuideSkipSteps.push_back(guideStep);
}

// The counter must be updated before this call. Nothing remembers that a milestone was reported,
// so a second call at the same value records it again.
void GameLogManager::SendPassStageLog() {
    auto* user = Profile();
    if (!user) return;
    if (user->PassStageNum() == 3) mRecordedEvents.push_back("enterStage3");
    if (user->PassStageNum() == 4) mRecordedEvents.push_back("enterStage4");
}

// A count of 3 gives "useUndo3" and 5 gives "useUndo5", while 4 gives nothing. The test is for
// equality, so a counter that jumps past a value skips its event.
void GameLogManager::SendUseUndoLog() {
    auto* user = Profile();
    if (user && (user->UseUndoCount() == 3 || user->UseUndoCount() == 5))
        mRecordedEvents.push_back("useUndo" + std::to_string(user->UseUndoCount()));
}

// Works as SendUseUndoLog does, with the hint counter.
void GameLogManager::SendUseHintLog() {
    auto* user = Profile();
    if (user && (user->UseHintCount() == 3 || user->UseHintCount() == 5))
        mRecordedEvents.push_back("useHint" + std::to_string(user->UseHintCount()));
}

void GameLogManager::LogUIOpenEvents(const std::string& uiClassName) { mUIOpenCalls.push_back(uiClassName); }

void GameLogManager::LogUICloseEvents(const std::string& uiClassName) { mUICloseCalls.push_back(uiClassName); }

}  // namespace Parlow::Scripts::Log
