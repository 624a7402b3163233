#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FirebaseParameterWrapper.h"
#include "frame/Singleton.h"

namespace Parlow::Scripts::Log {

// The single entry for analytics: every part of the game reports what happened through one of these
// operations. The catalogue names the event, builds its parameters in a fixed order with the four base
// parameters last, and hands it to the analytics relay; nine events are mirrored to the attribution
// service and six to the social service. Event names and keys are wire data and stay as they are.
class GameLogManager : public Quendra::Singleton<GameLogManager> {
public:
    // ---- game events
    void SendStartNewGameLog();
    // At most once per local day.
    void SendContinueGameLog();
    void SendWinGameLog();
    void SendWinStageLog();
    void SendRestartGameLog();
    void SendRestartGameLogForChallengeAndEvent(int score, float stageTime, int stage);
    void SendFailedGameLog();
    void SendReviveGameLog();
    void SendGetToolsLog(int toolID, int getCount, const std::string& pos);
    void SendUseToolsLog(int toolID, int useCount);

    // ---- advertisements and windows
    void SendAdStepLog(const std::string& step, const std::string& adType, const std::string& pos);
    void SendNoAdsLoadLog(const std::string& eventKey, const std::string& pos);
    void SendGuideSkipClickLog(int guideStep);
    void SendEventCompleteLog(int cardIndex, const std::string& eventName);
    // A window was shown; base parameters only.
    void SendPopupLog(const std::string& eventKey);
    // A user action; base parameters only.
    void SendUserClickLog(const std::string& eventKey);
    void LogSoundState(bool isOpen);
    void LogMusicState(bool isOpen);
    // The named event once per player (kept in the profile's guide list).
    void SendGuideLog(const std::string& eventKey);

    // ---- milestones: the caller raises the counter first; an event only at the listed values
    void SendViewWinLog();
    void SendPassStageLog();
    void SendUseUndoLog();
    void SendUseHintLog();
    void SendRvWatchedLog();

    // Windows opened and closed, by full class name; only mapped windows send anything.
    void LogUIOpenEvents(const std::string& uiClassName);
    void LogUICloseEvents(const std::string& uiClassName);
    void SendShowShopLog() {}
    void SendShowSettingLog() {}

    // The base parameters as of now: player id, registration time, version, A/B tag.
    std::vector<FirebaseParameterWrapper> BaseParams() const;
    // The attribution base list as of now, key and value alternating.
    std::vector<std::string> AddBaseAdjustParam() const;

    const std::map<std::string, std::string>& UIOpenEventKeys() const { return mUIClassNameAndUIOpenEventKeyDict; }

    // One own parameter of an event, kept in the form it was given so the attribution list can
    // write it as text.
    struct Field {
        const char* key;
        enum class Kind { Int, Float, Text } kind;
        std::int64_t i = 0;
        float f = 0;
        std::string s;
    };
    // An attribution key and the own parameter it takes its value from.
    struct AttrKey {
        const char* key;
        int field;
    };

private:
    friend class Quendra::Singleton<GameLogManager>;
    GameLogManager();

    void Send(const std::string& name, const std::vector<Field>& own);
    void SendBaseOnly(const std::string& name);
    void Attribute(const std::string& eventName, const std::vector<Field>& own, const std::vector<AttrKey>& order);
    // The own parameters of the game-result events, from the running game unless given.
    std::vector<Field> GameResultFields(std::int64_t score, float stageTime, std::int64_t stage) const;
    void SendGameResult(const std::string& name, std::int64_t score, float stageTime, std::int64_t stage);

    std::map<std::string, std::string> mUIClassNameAndUIOpenEventKeyDict;
    std::map<std::string, std::string> mUIClassNameAndUICloseEventKeyDict;
    // The event the last window opening sent, and in which frame, so the window's own report of the
    // same opening is not sent again.
    std::string mOpenEventKey;
    std::int64_t mOpenEventFrame = -1;
};

}  // namespace Parlow::Scripts::Log
