#include "GameLogManager.h"

#include <algorithm>
#include <charconv>

#include "frame/GameFacade.h"
#include "frame/GlobalInfo.h"
#include "frame/TimeTool.h"
#include "game/GameManager.h"
#include "platform/engine/Engine.h"
#include "profile/UserProxy.h"
#include "services/ABTestManager.h"
#include "services/AdjustManager.h"
#include "services/FacebookManager.h"
#include "services/FirebaseManager.h"

namespace Parlow::Scripts::Log {

namespace {

using Field = GameLogManager::Field;
using AttrKey = GameLogManager::AttrKey;
using QuendraGame::GameManager;

Quendra::UserProxy* Profile() {
    auto* facade = Quendra::GameFacade::Instance();
    return facade ? facade->UserProxy() : nullptr;
}

Field Int(const char* key, std::int64_t v) { return {key, Field::Kind::Int, v, 0, {}}; }
Field Float(const char* key, float v) { return {key, Field::Kind::Float, 0, v, {}}; }
Field Text(const char* key, std::string v) { return {key, Field::Kind::Text, 0, 0, std::move(v)}; }

std::string AsText(const Field& f) {
    char buf[32];
    switch (f.kind) {
        case Field::Kind::Int: return std::string(buf, std::to_chars(buf, buf + sizeof buf, f.i).ptr);
        // The shortest text that reads back as the same float, with a "." for the decimals.
        case Field::Kind::Float: return std::string(buf, std::to_chars(buf, buf + sizeof buf, f.f).ptr);
        case Field::Kind::Text: return f.s;
    }
    return {};
}

// The attribution order when it is the analytics order.
std::vector<AttrKey> SameOrder(const std::vector<Field>& own) {
    std::vector<AttrKey> order;
    for (std::size_t i = 0; i < own.size(); ++i) order.push_back({own[i].key, static_cast<int>(i)});
    return order;
}

std::int64_t Mode() {
    return GameManager::HasInstance() ? static_cast<std::int64_t>(GameManager::Instance()->GameType()) : -1;
}

std::int64_t Level() {
    auto* user = Profile();
    return user ? user->CurLevel() : 0;
}

// Stocks after the change that caused the event.
void AddStocks(std::vector<Field>& own) {
    auto* user = Profile();
    own.push_back(Int("res_undos", user ? user->UndoItemNum() : 0));
    own.push_back(Int("res_hints", user ? user->HintItemNum() : 0));
}

std::string Tag() { return Game::ABTestManager::Instance()->GetActiveABTestGroupTag(); }

}  // namespace

GameLogManager::GameLogManager()
    : mUIClassNameAndUIOpenEventKeyDict{{"Quendra.UI.CalendarChallengeView", "ShowDCLobby"},
                                        {"Quendra.UI.AwardsView", "ShowAwards"},
                                        {"Quendra.UI.LevelView", "ShowEventLobby"}} {}

// ---- building and sending

std::vector<FirebaseParameterWrapper> GameLogManager::BaseParams() const {
    // Built at each event, so the A/B tag is the one of the tests running now.
    auto* user = Profile();
    std::vector<FirebaseParameterWrapper> base;
    base.reserve(4);
    base.emplace_back("userID", user ? user->UserId() : std::string());
    base.emplace_back("registerTime", static_cast<std::int64_t>(user ? user->RegTimeStamp() : 0));
    base.emplace_back("version", Quendra::GlobalInfo::versionName);
    base.emplace_back("tag", Tag());
    return base;
}

std::vector<std::string> GameLogManager::AddBaseAdjustParam() const {
    auto* user = Profile();
    return {"user_id",  user ? user->UserId() : std::string(),
            "register_time", std::to_string(user ? user->RegTimeStamp() : 0),
            "version",  Quendra::GlobalInfo::versionName,
            "tag",      Tag()};
}

void GameLogManager::Send(const std::string& name, const std::vector<Field>& own) {
    auto* relay = Quendra::FirebaseManager::Instance();
    if (!relay) return;
    std::vector<FirebaseParameterWrapper> params;
    params.reserve(own.size() + 4);
    for (const Field& f : own) {
        switch (f.kind) {
            case Field::Kind::Int: params.emplace_back(f.key, f.i); break;
            case Field::Kind::Float: params.emplace_back(f.key, f.f); break;
            case Field::Kind::Text: params.emplace_back(f.key, f.s); break;
        }
    }
    for (auto& b : BaseParams()) params.push_back(std::move(b));
    relay->LogFirebaseEvent(name, std::move(params));
}

void GameLogManager::SendBaseOnly(const std::string& name) {
    if (auto* relay = Quendra::FirebaseManager::Instance()) relay->LogFirebaseEvent(name, BaseParams());
}

void GameLogManager::Attribute(const std::string& eventName, const std::vector<Field>& own,
                               const std::vector<AttrKey>& order) {
    auto* adjust = AdjustManager::Instance();
    const std::string token = adjust->EventToken(eventName);
    if (token.empty()) return;  // the relay would drop it
    std::vector<std::string> list;
    list.reserve(8 + 2 * order.size());
    for (auto& b : AddBaseAdjustParam()) list.push_back(std::move(b));
    for (const AttrKey& k : order) {
        list.emplace_back(k.key);
        list.push_back(AsText(own[static_cast<std::size_t>(k.field)]));
    }
    adjust->TrackEvent(token, "", "", std::optional<std::vector<std::string>>(std::move(list)));
}

// ---- game events

void GameLogManager::SendStartNewGameLog() {
    auto* user = Profile();
    std::vector<Field> own{Int("level_id", Level()), Int("mode", Mode()),
                           Int("is_sound_on", user && user->SoundOpened() ? 1 : 0),
                           Int("is_shake_on", user && user->ShakeOpened() ? 1 : 0),
                           Int("theme_id", user && user->DarkMode() ? 3 : 2)};
    Send("StartNewGame", own);
    Attribute("StartNewGame", own, SameOrder(own));
}

void GameLogManager::SendContinueGameLog() {
    auto* user = Profile();
    if (!user) return;
    const std::int64_t now = Quendra::TimeTool::GetCurTimeStamp();
    if (!Quendra::TimeTool::SpanADay(user->LastContinueGameLogTimeStamp(), now)) return;
    user->SetLastContinueGameLogTimeStamp(now);
    std::vector<Field> own{Int("mode", Mode())};
    Send("ContinueGame", own);
    Attribute("ContinueGame", own, SameOrder(own));
}

std::vector<Field> GameLogManager::GameResultFields(std::int64_t score, float stageTime, std::int64_t stage) const {
    auto& use = GameManager::Instance()->SingleUseData();
    return {Int("level_id", Level()),        Float("spend_time", stageTime), Int("score", score),
            Int("use_adds", use.addTimes),   Int("mode", Mode()),            Int("step", use.clearPairs),
            Int("stage", stage),             Int("revivetimes", use.reviveTimes),
            Int("use_undos", use.useUndos),  Int("use_hints", use.useHints)};
}

void GameLogManager::SendGameResult(const std::string& name, std::int64_t score, float stageTime, std::int64_t stage) {
    const auto own = GameResultFields(score, stageTime, stage);
    Send(name, own);
    Attribute(name, own,
              {{"level_id", 0}, {"mode", 4}, {"spend_time", 1}, {"stage", 6}, {"revivetimes", 7}, {"use_adds", 3},
               {"score", 2}, {"step", 5}, {"use_undos", 8}, {"use_hints", 9}});
}

void GameLogManager::SendWinGameLog() {
    if (!GameManager::HasInstance()) return;
    auto* gm = GameManager::Instance();
    SendGameResult("WinGame", gm->Score(), gm->StageTime(), gm->Stage());
}

void GameLogManager::SendFailedGameLog() {
    if (!GameManager::HasInstance()) return;
    auto* gm = GameManager::Instance();
    SendGameResult("FailGame", gm->Score(), gm->StageTime(), gm->Stage());
}

void GameLogManager::SendRestartGameLog() {
    if (!GameManager::HasInstance()) return;
    auto* gm = GameManager::Instance();
    SendGameResult("RestartGame", gm->Score(), gm->StageTime(), gm->Stage());
}

void GameLogManager::SendRestartGameLogForChallengeAndEvent(int score, float stageTime, int stage) {
    if (!GameManager::HasInstance()) return;
    SendGameResult("RestartGame", score, stageTime, stage);
}

void GameLogManager::SendWinStageLog() {
    if (!GameManager::HasInstance()) return;
    std::vector<Field> own{Int("mode", Mode()), Float("spend_time", GameManager::Instance()->StageTime())};
    Send("WinStage", own);
    Attribute("WinStage", own, SameOrder(own));
}

void GameLogManager::SendReviveGameLog() {
    auto* gm = GameManager::Instance();
    auto& use = gm->SingleUseData();
    std::vector<Field> own{Int("level_id", Level()),          Int("mode", Mode()),
                           Int("stage", gm->Stage()),         Int("revivetimes", use.reviveTimes),
                           Int("use_adds", use.addTimes),     Int("score", gm->Score())};
    Send("ReviveGame", own);
    Attribute("ReviveGame", own, SameOrder(own));
}

void GameLogManager::SendGetToolsLog(int toolID, int getCount, const std::string& pos) {
    std::vector<Field> own{Int("tool_id", toolID), Int("get_count", getCount), Text("pos", pos)};
    AddStocks(own);
    Send("GetTools", own);
    Attribute("GetTools", own, SameOrder(own));
}

void GameLogManager::SendUseToolsLog(int toolID, int useCount) {
    std::vector<Field> own{Int("too_id", toolID), Int("use_count", useCount), Int("mode", Mode())};
    AddStocks(own);
    own.push_back(Int("stage", GameManager::HasInstance() ? GameManager::Instance()->Stage() : 0));
    own.push_back(Int("level_id", Level()));
    Send("UseTools", own);
    Attribute("UseTools", own,
              {{"tool_id", 0}, {"use_count", 1}, {"level_id", 6}, {"mode", 2}, {"res_undos", 3}, {"res_hints", 4},
               {"stage", 5}});
}

// ---- advertisements and windows

void GameLogManager::SendAdStepLog(const std::string& step, const std::string& adType, const std::string& pos) {
    Send("AdStep", {Text("step", step), Text("adType", adType), Text("pos", pos)});
}

void GameLogManager::SendNoAdsLoadLog(const std::string& eventKey, const std::string& pos) {
    Send(eventKey, {Text("pos", pos)});
}

void GameLogManager::SendGuideSkipClickLog(int guideStep) { Send("ClickSkipBtn", {Int("curGuideStep", guideStep)}); }

void GameLogManager::SendEventCompleteLog(int cardIndex, const std::string& eventName) {
    Send("FinishCard" + std::to_string(cardIndex), {Text("evetnName", eventName)});
}

void GameLogManager::SendPopupLog(const std::string& eventKey) {
    // A window whose opening the window manager already reported under this key sends it once.
    if (eventKey == mOpenEventKey && mOpenEventFrame == engine::Engine::Current().time().frameCount) {
        mOpenEventKey.clear();
        return;
    }
    SendBaseOnly(eventKey);
}

void GameLogManager::SendUserClickLog(const std::string& eventKey) { SendBaseOnly(eventKey); }

void GameLogManager::LogSoundState(bool isOpen) { SendUserClickLog(isOpen ? "Click_Sound_On" : "Click_Sound_Off"); }

void GameLogManager::LogMusicState(bool isOpen) { SendUserClickLog(isOpen ? "Click_Music_On" : "Click_Music_Off"); }

void GameLogManager::SendGuideLog(const std::string& eventKey) {
    auto* user = Profile();
    if (!user || user->HasGuideLog(eventKey)) return;
    SendBaseOnly(eventKey);
    if (eventKey == "NewRegister") {
        if (auto* fb = Quendra::FacebookManager::Instance()) fb->FBLogEvent("fb_mobile_complete_registration", 0);
    } else if (eventKey == "GuideNew07_GameSucceed") {
        if (auto* fb = Quendra::FacebookManager::Instance()) fb->FBLogEvent("fb_mobile_tutorial_completion", 0);
    }
    user->AddGuideLog(eventKey);
}

// ---- milestones

namespace {

// The milestone event "<prefix><n>" when the counter stands at one of the listed values.
bool Milestone(int n, std::initializer_list<int> at, const char* prefix, std::string& name) {
    if (std::find(at.begin(), at.end(), n) == at.end()) return false;
    name = prefix + std::to_string(n);
    return true;
}

}  // namespace

void GameLogManager::SendViewWinLog() {
    std::string name;
    if (auto* user = Profile(); user && Milestone(user->ViewNormalWinCount(), {1, 2, 3, 5}, "ShowWinGame", name))
        SendBaseOnly(name);
}

void GameLogManager::SendPassStageLog() {
    std::string name;
    if (auto* user = Profile(); user && Milestone(user->PassStageNum(), {3, 4}, "enterStage", name)) SendBaseOnly(name);
}

void GameLogManager::SendUseUndoLog() {
    std::string name;
    if (auto* user = Profile(); user && Milestone(user->UseUndoCount(), {3, 5}, "useUndo", name)) SendBaseOnly(name);
}

void GameLogManager::SendUseHintLog() {
    std::string name;
    if (auto* user = Profile(); user && Milestone(user->UseHintCount(), {3, 5}, "useHint", name)) SendBaseOnly(name);
}

void GameLogManager::SendRvWatchedLog() {
    std::string name;
    auto* user = Profile();
    if (!user || !Milestone(user->RvAdWatched(), {10, 30, 50, 100}, "Rv_Watch", name)) return;
    SendBaseOnly(name);
    if (auto* fb = Quendra::FacebookManager::Instance()) fb->FBLogEvent(name, 0);
}

// ---- windows

void GameLogManager::LogUIOpenEvents(const std::string& uiClassName) {
    auto it = mUIClassNameAndUIOpenEventKeyDict.find(uiClassName);
    if (it == mUIClassNameAndUIOpenEventKeyDict.end()) return;
    mOpenEventKey.clear();
    SendPopupLog(it->second);
    mOpenEventKey = it->second;
    mOpenEventFrame = engine::Engine::Current().time().frameCount;
}

void GameLogManager::LogUICloseEvents(const std::string& uiClassName) {
    auto it = mUIClassNameAndUICloseEventKeyDict.find(uiClassName);
    if (it != mUIClassNameAndUICloseEventKeyDict.end()) SendUserClickLog(it->second);
}

}  // namespace Parlow::Scripts::Log
