#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/ui/UIWindowBase.h"
#include "game/GameEnums.h"
#include "game/GameRecords.h"
#include "game/ui/CoreGameLayout.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/rx/Disposable.h"
#include "platform/tween/Animator.h"
#include "platform/tween/Tween.h"

namespace QuendraGame {
class GameManager;
class NumGridRow;
}  // namespace QuendraGame

namespace Quendra::UI {

// The window every game is played in: the board as a vertical scroll of rows, the top bar (score,
// stage, best score or target) and the bottom bar (pause, undo, hint, add rows). It decides on
// opening whether a saved game resumes, hands every score gain back to the model 0.5 s after showing
// it, and is the game's only clock.
class CoreGameView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.CoreGameView")

    // ---- template
    engine::GameObject* hintBubble = nullptr;
    engine::RectTransform* hintHand = nullptr;
    engine::RectTransform* addHand = nullptr;
    engine::ScrollRect* gameRect = nullptr;
    engine::RectTransform* gameRectTrans = nullptr;
    engine::RectTransform* bottomTrans = nullptr;
    engine::RectTransform* bannerRefTrans = nullptr;
    engine::GameObject* itemNode = nullptr;
    engine::Button* addRows = nullptr;
    engine::Button* pause = nullptr;
    engine::Button* undo = nullptr;
    engine::Button* hint = nullptr;
    engine::Text* stageText = nullptr;
    engine::Image* addRowsDisable = nullptr;
    engine::Animator* addBtnAnim = nullptr;
    engine::RectTransform* addNumBg = nullptr;
    engine::RectTransform* undoAddBg = nullptr;
    engine::RectTransform* undoNumBg = nullptr;
    engine::RectTransform* hintAddBg = nullptr;
    engine::RectTransform* hintNumBg = nullptr;
    engine::Text* addNumText = nullptr;
    engine::Text* undoNumText = nullptr;
    engine::Text* hintNumText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::GameObject* challengeTargetNode = nullptr;
    engine::Image* targetSprite = nullptr;
    engine::Text* targetGoal = nullptr;
    engine::Text* challengeTargetScore = nullptr;
    engine::GameObject* breakRecordFlag = nullptr;

    QuendraGame::GameManager* mGameMgr = nullptr;
    tween::Sequence addHandSeq;
    tween::Sequence hintHandSeq;

    static constexpr float SCORE_HAND_BACK_DELAY = 0.5f;
    static constexpr float SCORE_LABEL_DROP = 0.6f;  // world units below the pair's midpoint
    static constexpr float ADD_GUIDE_RECHECK = 2.0f;

    // ---- window
    void Awake() override;
    void SkinUpdate() override;
    void OnBackPressed() override;
    void OnOpen() override;
    // Ends the hand loops and the bubble's fade, so a reopened screen starts without them.
    void OnClose() override;
    // The screen's own step: the pointer release, the game clock, then the back key.
    void Update() override;

    // ---- board
    void InitGame();
    void InitRows(std::int32_t rowNum);
    void AddRows(std::int32_t num, bool isInit);
    void RelayoutMatrix(engine::GameObject* gridRow);
    void UpdateScrollStateAfterAddRows();
    // From "update.scroll.state": false holds the board still; true reruns the row-count rule.
    void UpdateScrollState(bool scrollable);
    void ScrollBottom();
    void BackTop();
    // Lays out the board zone and the bottom bar for the real canvas and sets the model's fresh-board rows.
    CoreGameLayout::Result LayoutBoardZone();

    // ---- score
    // Shows a gain and hands a copy of it back to the model 0.5 s later.
    void UpdateScore(const QuendraGame::ScorePos& gain);
    void PlayClearScoreAnim(engine::Vector3 pos, std::int32_t score);
    void ResetScore();
    void RefreshScoreText();
    // Brings the label back to the model's score once no roll and no gain is under way.
    void SettleScoreText();

    // ---- top bar and counts
    void HandleGameType();
    void UpdateMaxScoreText();
    void ShowBreakRecord();
    void UpdateModeState();
    void UpdateStageState();
    void UpdateToolData();
    static void UpdateToolNumberRect(engine::RectTransform* badge, std::int32_t count);

    // ---- hint guide
    void TriggerHintGuide();
    void StopHintHandAnim();
    void StopAddHandAnim();
    void PlayAddBtnShowAnim();
    void ShowBubble();
    void HideBubble();

    // ---- pause
    void ClosePauseView();
    void SetBottomVisible(bool visible);

    // ---- buttons, bound by the mediator
    void OnAddRowsClick();
    void OnUndoClick();
    void OnHintClick();

    // Whether the board takes taps (off while the target banner is shown over the last game's cells).
    bool BoardTakesTaps() const;
    // The target banner is up and the resume step has not run yet.
    bool WaitingForBanner() const { return mWaitingForBanner; }
    // The endless hand loops running now (for checks that reopening never stacks them).
    int RunningHandLoops() const;

    static void RegisterType();

private:
    void ResumeNormal(std::int32_t best);
    void ResumeChallenge();
    void ResumeEvent();
    void ContinueWonStage();
    void RefreshDisplays();
    void OpenTargetBanner(std::int32_t score, std::function<void()> resume);
    void SetBoardTakesTaps(bool on);
    void PlayHandLoop(engine::RectTransform* hand, tween::Sequence& seq);
    void StopHandLoop(engine::RectTransform* hand, tween::Sequence& seq);
    void FadeBubble(float alpha, float duration, std::function<void()> done);
    engine::RectTransform* Content() const;
    QuendraGame::NumGridRow* TakeRow();
    void SetTargetText(std::int32_t value, bool grouped);

    tween::Tween mScrollTween;
    tween::Sequence mBubbleFade;
    tween::Tween mBreakRecordTween;
    rx::Subscription mAddHandTimer;
    bool mWaitingForBanner = false;
};

}  // namespace Quendra::UI
