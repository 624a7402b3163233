/*
 * Runs the game screen: it fits the board zone to the canvas, fills the board from a save or from
 * pooled rows, and keeps labels, tool badges and guide hands in step with the game manager, which
 * holds the board model and the score. Opening sets the layout and row count first and then,
 * unless there is no score to announce, shows a target banner whose callback resumes or starts the
 * game; taps and pausing are held back meanwhile. Buttons mostly send events and then adjust
 * scrolling and the guide. Delayed steps hold the screen weakly, as it may be gone when they run.
 */
#include "CoreGameView.h"

#include <algorithm>
#include <string>

#include "events/CalendarChallengeManager.h"
#include "events/EventActivityManager.h"
#include "frame/ConstDefine.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/LogManager.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/assets/AssetLoader.h"
#include "frame/assets/PoolManager.h"
#include "frame/ui/UIAnimationHelper.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameManager.h"
#include "game/NumGridRow.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "game/ui/CalendarStageChangeView.h"
#include "game/ui/ChallengeTargetBannerView.h"
#include "game/ui/CoreGameViewMediator.h"
#include "game/ui/PauseView.h"
#include "game/ui/ScoreItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiTweens.h"
#include "profile/UserProxy.h"
#include "progression/ItemManager.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"
#include "services/NativeManager.h"
#include "platform/rx/Timers.h"
#include "services/GameLogManager.h"
#include "frame/ui/PopupHelpers.h"

namespace Quendra::UI {

using QuendraGame::GameManager;
using QuendraGame::GameMode;
using QuendraGame::GameState;
using QuendraGame::GameType;
using Parlow::Scripts::Game::ItemManager;
using Parlow::Scripts::Game::ItemType;

namespace {

// Asked for anew at each use instead of being kept. It is null while there is no facade; the
// callers then count scores and items as 0 or leave out their step.
Quendra::UserProxy* Profile() {
    auto* facade = GameFacade::Instance();
    return facade ? facade->UserProxy() : nullptr;
}

std::int32_t BestScore() { return QuendraGame::StatisticManager::Instance()->GetMaxScoreByMode(GameMode::Diagonal); }

std::int32_t TempMaxScore() {
    auto* p = Profile();
    return p ? p->TempMaxScore() : 0;
}

using popup::PlaySound;

void SetActive(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// The row object behind one row of the model's board.
QuendraGame::NumGridRow* RowOf(const std::vector<QuendraGame::NumGrid*>& cells) {
    // The first cell that leads to a row settles the answer, by its parent reference if that works
    // and otherwise by climbing from its own object. Null cells are passed over, and a row of
    // cells that leads nowhere gives null, which AddRows skips.
    for (auto* cell : cells) {
        if (!cell) continue;
        if (cell->parentRef)
            if (auto* r = cell->parentRef->GetComponent<QuendraGame::NumGridRow>()) return r;
        if (auto* go = cell->gameObject())
            if (auto* r = go->GetComponentInParent<QuendraGame::NumGridRow>()) return r;
    }
    return nullptr;
}

void SetRgb(engine::Graphic* g, engine::Color c) {
    if (g) g->SetColor(c);
}

}  // namespace

// ---------------------------------------------------------------- window

void CoreGameView::Awake() {
    mGameMgr = GameManager::Instance();
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void CoreGameView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    // The general pass over all images comes first, so the tints and the sprite set below are what
    // remains on an image that both of them touch.
    UIHelper::ChangeImages(allImages);
    const bool dark = UIHelper::IsDarkMode();
    SetRgb(bgMask, dark ? ConstDefine::DARK_BG_COLOR : ConstDefine::LIGHT_BG_COLOR);
    SetRgb(scoreText, dark ? ConstDefine::DARK_GRID_NUM_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    const engine::Color countColor = dark ? engine::Color::Black() : engine::Color::White();
    SetRgb(addNumText, countColor);
    SetRgb(undoNumText, countColor);
    SetRgb(hintNumText, countColor);
    const engine::Color ingame = dark ? ConstDefine::DARK_INGAME_TEXT_COLOR : ConstDefine::LIGHT_INGAME_TEXT_COLOR;
    SetRgb(stageText, ingame);
    SetRgb(targetGoal, ingame);
    SetRgb(challengeTargetScore, ingame);
    const engine::Color toolColor = dark ? engine::Color(1, 1, 1, 0.68f) : engine::Color::White();
    if (undo) SetRgb(undo->GetComponent<engine::Image>(), toolColor);
    if (hint) SetRgb(hint->GetComponent<engine::Image>(), toolColor);
    const engine::Color addBadge = dark ? engine::Color(0.85f, 0.85f, 0.85f) : engine::Color::White();
    if (undoAddBg) SetRgb(undoAddBg->GetComponent<engine::Image>(), addBadge);
    if (hintAddBg) SetRgb(hintAddBg->GetComponent<engine::Image>(), addBadge);
    if (addRowsDisable)
        if (auto s = AssetLoader::LoadSprite(dark ? "tex_disable_add_d" : "tex_disable_add_l"))
            addRowsDisable->SetSprite(s);
}

void CoreGameView::OnBackPressed() {
    // Back leaves the board the way the pause button does; the screen itself stays open under it.
    ClosePauseView();
}

void CoreGameView::OnOpen() {
    UIWindowBase::OnOpen();
    // The steps below use the manager without a check, so it is fetched here in case Awake has not
    // set it.
    if (!mGameMgr) mGameMgr = GameManager::Instance();
    SetActive(hintBubble, false);
    SetActive(hintHand, false);
    SetActive(addHand, false);
    StopHandLoop(hintHand, hintHandSeq);
    StopHandLoop(addHand, addHandSeq);
    SetActive(itemNode, true);

    HandleGameType();
    SetActive(breakRecordFlag, false);
    // Brings pending layout up to date before LayoutBoardZone reads the banner reference's
    // rectangle. The zone must in turn be laid out before the switch below, because that sets the
    // row count InitGame builds with, and a first normal game starts inside the switch.
    engine::Canvas::ForceUpdateCanvases();
    LayoutBoardZone();

    switch (mGameMgr->GameType()) {
        case GameType::Normal: {
            const std::int32_t best = BestScore();
            const std::int32_t temp = TempMaxScore();
            // With both scores at 0 there is nothing to announce and the game starts directly.
            // Otherwise the larger one is shown while the resume keeps the plain best: with best
            // 900 and temporary 1200 the banner says 1200, but the record is still judged against
            // 900.
            if (best == 0 && temp == 0)
                ResumeNormal(best);
            else
                OpenTargetBanner(std::max(best, temp), [this, best] { ResumeNormal(best); });
            break;
        }
        case GameType::Challenge: {
            auto* rec = QuendraGame::CalendarChallengeManager::Instance()->GetSelectDateCalendarChallengeStruct();
            // A missing record is announced as target 0; ResumeChallenge looks the record up again
            // once the banner ends and starts a new board if there is still none.
            OpenTargetBanner(rec ? rec->targetScore : 0, [this] { ResumeChallenge(); });
            break;
        }
        case GameType::Event: {
            auto* events = QuendraGame::EventActivityManager::Instance();
            auto* rec = events->GetEventDataStruct(events->CurEventLevelId());
            OpenTargetBanner(rec ? rec->targetScore : 0, [this] { ResumeEvent(); });
            break;
        }
        default:
            QuendraLog::LogError("CoreGameView 打开时游戏类型错误: ", static_cast<int>(mGameMgr->GameType()));
            break;
    }
    // Fills the labels from the model as it stands while the banner plays. The resume methods
    // refresh again after loading, since the saved score, stage and counts only arrive then.
    RefreshDisplays();
    Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowBanner();
}

void CoreGameView::OnClose() {
    UIWindowBase::OnClose();
    // A banner still playing belongs to the game being left; its end must not start anything.
    mWaitingForBanner = false;
    // Lifts the block that OpenTargetBanner set. The banner's callback would have done so, but
    // with the waiting flag cleared it returns early, and the board would stay deaf at the next
    // opening.
    SetBoardTakesTaps(true);
    if (auto* ui = UIManager::Instance()) {
        ui->CloseUIWindow(std::string(ChallengeTargetBannerView::kFullClassName), false);
        ui->CloseUIWindow(std::string(CalendarStageChangeView::kFullClassName), false);
    }
    StopHandLoop(hintHand, hintHandSeq);
    StopHandLoop(addHand, addHandSeq);
    SetActive(hintHand, false);
    SetActive(addHand, false);
    // The running fade is dropped and the bubble switched off directly, so no later step of the
    // fade touches a bubble that the next opening may show.
    if (mBubbleFade.IsActive()) mBubbleFade.Kill();
    mBubbleFade = {};
    SetActive(hintBubble, false);
}

void CoreGameView::Update() {
    if (mGameMgr) {
        // Letting go anywhere on the screen ends the press: the click flag, the press time and a
        // multiple selection are dropped together, so none of them leaks into the next touch.
        if (engine::EventSystem::Current().pointerReleasedThisFrame()) {
            mGameMgr->SetHasClickGrid(false);
            mGameMgr->pointerDownTime = 0;
            mGameMgr->CancelMultiSelected();
        }
        // Both clocks advance in the Running state alone, so time spent in the hint guide or the
        // add guide counts neither for the game nor for the stage.
        if (mGameMgr->GameState() == GameState::Running) {
            const auto dt = static_cast<float>(engine::Engine::Current().time().deltaTime);
            mGameMgr->SetGameTime(mGameMgr->GameTime() + dt);
            mGameMgr->SetStageTime(mGameMgr->StageTime() + dt);
        }
        SettleScoreText();
    }
    PollBackKey();
}

// ---------------------------------------------------------------- opening and resuming

void CoreGameView::OpenTargetBanner(std::int32_t score, std::function<void()> resume) {
    auto* ui = UIManager::Instance();
    // Lets one banner start the game at most once: the flag is cleared before resume runs, so a
    // second call finds it false and stops. OnClose clears it too, which keeps a banner from
    // starting a game the player has left.
    auto guarded = [weak = engine::Weak<CoreGameView>(this), resume = std::move(resume)] {
        CoreGameView* self = weak.get();
        if (!self || !self->mWaitingForBanner) return;  // the screen closed meanwhile
        self->mWaitingForBanner = false;
        self->SetBoardTakesTaps(true);
        resume();
    };
    UIWindowBase* banner = ui ? ui->OpenUIWindow(ChallengeTargetBannerView::kFullClassName, false) : nullptr;
    if (!banner) {
        // No banner to wait for: the game starts at once.
        std::fprintf(stderr, "CoreGameView: the target banner could not open; starting at once\n");
        guarded();
        return;
    }
    // Must be set before the refresh, because a banner without a strip runs its callback inside
    // Refresh and the guard ignores a call made while the flag is false.
    mWaitingForBanner = true;
    SetBoardTakesTaps(false);
    // The guard is wrapped in the banner's own Callback type because the banner looks for exactly
    // that type with any_cast; the bare lambda would not be recognised and taps would stay
    // blocked.
    banner->Refresh({score, ChallengeTargetBannerView::Callback(guarded)});
}

void CoreGameView::ResumeNormal(std::int32_t best) {
    auto* save = QuendraGame::SaveManager::Instance();
    auto* log = Parlow::Scripts::Log::GameLogManager::Instance();
    // Has to run after the loading call, as it reads the score just loaded: best 500 and a loaded
    // 620 show the flag, best 500 and 500 do not. The scale of 0.5 is where ShowBreakRecord's
    // animation ends, so a resumed game shows the flag at rest.
    auto markBreak = [this, best] {
        // The rule of play: only a best score above 0 can be beaten, so a first game never shows it.
        const bool brk = best > 0 && mGameMgr->Score() > best;
        SetActive(breakRecordFlag, brk);
        if (brk && breakRecordFlag) breakRecordFlag->transform()->SetLocalScale({0.5f, 0.5f, 1});
        mGameMgr->SingleUseData().isBreak = brk;
    };
    // Three cases, tried in order. A valid saved board is loaded whole. Without one, a saved stage
    // of 1 or more means the game stood between boards, so the rest of the data is loaded and the
    // next stage is requested. With neither, a new game begins.
    if (save->IsGridsValid(GameMode::Diagonal)) {
        mGameMgr->FillHasLoadedGame();
        Parlow::Scripts::Log::GameLogManager::Instance()->SendContinueGameLog();
        markBreak();
    } else if (save->GetSavedStage(GameMode::Diagonal) >= 1) {
        mGameMgr->FillHasLoadedGameExceptGridsData();
        Parlow::Scripts::Log::GameLogManager::Instance()->SendContinueGameLog();
        markBreak();
        EventManager::Send(GameEvents::DiagonalStartNextStage{});
    } else {
        log->SendStartNewGameLog();
        InitGame();
    }
    RefreshDisplays();
}

void CoreGameView::ResumeChallenge() {
    auto* rec = QuendraGame::CalendarChallengeManager::Instance()->GetSelectDateCalendarChallengeStruct();
    // A record without any earned score counts as a challenge not yet begun, so it gets a new
    // board instead of a load. With a score, the saved game is filled in first and only then
    // checked for a board that was already cleared.
    if (!rec || rec->earnScore <= 0) {
        InitGame();
    } else {
        mGameMgr->FillLoadedChallengeGame(rec);
        Parlow::Scripts::Log::GameLogManager::Instance()->SendContinueGameLog();
        ContinueWonStage();
    }
    SetTargetText(rec ? rec->targetScore : 0, false);
    RefreshDisplays();
}

void CoreGameView::ResumeEvent() {
    auto* events = QuendraGame::EventActivityManager::Instance();
    // The record is looked up again by the current level id and not carried over from OnOpen,
    // since the banner has played in between. From here the steps match ResumeChallenge: no earned
    // score means a new board.
    auto* rec = events->GetEventDataStruct(events->CurEventLevelId());
    if (!rec || rec->earnScore <= 0) {
        InitGame();
    } else {
        mGameMgr->FillLoadedEventGame(rec);
        Parlow::Scripts::Log::GameLogManager::Instance()->SendContinueGameLog();
        ContinueWonStage();
    }
    SetTargetText(rec ? rec->targetScore : 0, false);
    RefreshDisplays();
}

void CoreGameView::ContinueWonStage() {
    // A stage won just before the game was left is kept as its cleared board: the next stage opens now,
    // as it does for a normal game.
    if (mGameMgr->IsAllGridEmpty()) EventManager::Send(GameEvents::DiagonalStartNextStage{});
}

// Reads the model and the profile afresh and changes neither, so calling it twice gives the same
// picture. It has to follow a load, not precede it, or the labels keep the old values.
void CoreGameView::RefreshDisplays() {
    RefreshScoreText();
    UpdateModeState();
    UpdateStageState();
    UpdateToolData();
}

void CoreGameView::SetBoardTakesTaps(bool on) {
    if (!gameRectTrans) return;
    // Blocking goes through a canvas group on the zone, so one switch covers the whole board and
    // leaves the other buttons alone.
    auto* group = QuendraAPIExtension::GetComponentExt<engine::CanvasGroup>(gameRectTrans->gameObject());
    if (group) group->blocksRaycasts = on;
}

bool CoreGameView::BoardTakesTaps() const {
    if (!gameRectTrans) return false;
    auto* group = gameRectTrans->GetComponent<engine::CanvasGroup>();
    // A zone with no canvas group has nothing that could block it and so counts as open; a missing
    // zone counts as closed.
    return !group || group->blocksRaycasts;
}

CoreGameLayout::Result CoreGameView::LayoutBoardZone() {
    float canvasHeight = 0;
    if (auto* ui = UIManager::Instance()) canvasHeight = ui->GetRealGameSize().y;
    float bannerY = 75, bannerH = 150;
    if (bannerRefTrans) {
        bannerY = bannerRefTrans->anchoredPosition().y;
        bannerH = bannerRefTrans->rect().height;
    }
    // Two cases with the default banner. Canvas 1920: the zone is 1920 - 240 - 441 = 1239 high,
    // which takes 11 rows, and the bar stays at 320. Canvas 2400: 1719 would need 15 rows, so the
    // tall branch gives a zone of 1440, its lower edge at 720, 13 rows and the bar at (150 + 720)
    // / 2 + 44 = 479.
    CoreGameLayout::Result r = CoreGameLayout::Compute(canvasHeight, bannerY, bannerH);
    if (gameRectTrans) {
        float width = gameRectTrans->sizeDelta().x;
        // Anchored to the full height with the pivot on top, the zone's y position fixes its upper
        // edge 240 below the canvas top, and the negative size offset sets its height: on a 1920
        // canvas -681 leaves 1239. The width is read beforehand because SetSizeDelta writes both
        // axes.
        gameRectTrans->SetAnchors({0.5f, 0}, {0.5f, 1});
        gameRectTrans->SetPivot({0.5f, 1});
        gameRectTrans->SetAnchoredPosition({0, -CoreGameLayout::ZONE_TOP_INSET});
        gameRectTrans->SetSizeDelta({width, r.zoneSizeDeltaY});
    }
    if (bottomTrans) {
        bottomTrans->SetAnchors({0.5f, 0}, {0.5f, 0});
        bottomTrans->SetAnchoredPosition({bottomTrans->anchoredPosition().x, r.bottomBarY});
    }
    // The row count is shared state from here on: InitGame builds that many rows, and the scroll
    // check takes it as the number that fits without scrolling.
    if (mGameMgr) mGameMgr->SetInitGridRows(r.initGridRows);
    return r;
}

// ---------------------------------------------------------------- board

engine::RectTransform* CoreGameView::Content() const { return gameRect ? gameRect->content : nullptr; }

void CoreGameView::InitGame() {
    BackTop();
    // The rows come before the numbers: InitGridsFromTopDiagonal at the end fills the board that
    // this call sets up.
    InitRows(mGameMgr->InitGridRows());
    if (mGameMgr->GameType() == GameType::Normal) {
        const std::int32_t best = BestScore();
        const bool show = best > 0 && best < mGameMgr->Score();
        SetActive(breakRecordFlag, show);
        if (show && breakRecordFlag) breakRecordFlag->transform()->SetLocalScale({0.5f, 0.5f, 1});
    }
    mGameMgr->InitGridsFromTopDiagonal();
}

// Hands out a pooled row already placed under the scroll content, or null when the pool, the
// content or a usable template is missing. An object without the row component goes straight back
// to the pool, so a failed call keeps nothing.
QuendraGame::NumGridRow* CoreGameView::TakeRow() {
    auto* pools = Pool::PoolManager::Instance();
    engine::RectTransform* content = Content();
    if (!pools || !content) return nullptr;
    engine::GameObject* go = pools->Take(ParlowConst::Res::PREFAB_GRID_ROW);
    if (!go) return nullptr;
    auto* row = go->GetComponent<QuendraGame::NumGridRow>();
    if (!row) {
        std::fprintf(stderr, "CoreGameView: the row template has no NumGridRow\n");
        pools->Return(ParlowConst::Res::PREFAB_GRID_ROW, go);
        return nullptr;
    }
    go->SetParent(content->gameObject());
    // Placed last among its siblings so the order on screen follows the order in which AddRows
    // enters rows into the model. Position and scale are set anew because a pooled object may
    // bring back those of its last use.
    go->SetAsLastSibling();
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    return row;
}

void CoreGameView::AddRows(std::int32_t num, bool isInit) {
    const auto& matrix = mGameMgr->GridMatrix();
    // At a start where the model already has enough rows, they are reset and renumbered in place:
    // with 14 held and 11 wanted nothing is taken from the pool, and InitRows then passes 11 to
    // RemoveGridRows. In the other cases num further rows are taken from the pool.
    if (!isInit || static_cast<std::int32_t>(matrix.size()) < num) {
        for (std::int32_t i = 0; i < num; ++i) {
            QuendraGame::NumGridRow* row = TakeRow();
            // If the pool gives out, the rows added so far stay and scrolling is still brought
            // into line with them.
            if (!row) break;
            row->Reset();
            mGameMgr->AddGridRow(row);
            // The index is read after the row has joined the model, hence the minus one: the row
            // that brings the size to 12 gets index 11.
            row->InitXY(static_cast<std::int32_t>(mGameMgr->GridMatrix().size()) - 1);
            row->gameObject()->SetActive(true);
        }
        UpdateScrollStateAfterAddRows();
        return;
    }
    for (std::size_t i = 0; i < matrix.size(); ++i) {
        QuendraGame::NumGridRow* row = RowOf(matrix[i]);
        if (!row) continue;
        row->Reset();
        row->InitXY(static_cast<std::int32_t>(i));
        row->gameObject()->SetActive(true);
    }
}

void CoreGameView::InitRows(std::int32_t rowNum) {
    AddRows(rowNum, true);
    mGameMgr->RemoveGridRows(rowNum);
}

void CoreGameView::UpdateScrollStateAfterAddRows() {
    if (!gameRect) return;
    const bool scrollable = static_cast<std::int32_t>(mGameMgr->GridMatrix().size()) > mGameMgr->InitGridRows();
    // The board returns to its top before scrolling is locked; otherwise one that was scrolled
    // down would stay there with no way for the player to move it. With 11 starting rows, 12 rows
    // can scroll and 11 cannot.
    if (!scrollable) BackTop();
    gameRect->vertical = scrollable;
}

void CoreGameView::UpdateScrollState(bool scrollable) {
    if (!gameRect) return;
    // False locks scrolling whatever the row count. True does not unlock it by itself but leaves
    // the decision to the row count.
    if (!scrollable) {
        gameRect->vertical = false;
        return;
    }
    UpdateScrollStateAfterAddRows();
}

// Tops the board up before a cleared row leaves it. At 13 rows, the leaving one included, a row is
// added to make 14, and 13 remain after the drop; at 14 none is added and 13 remain as well. The
// cleared row then fades out and goes back to the pool.
void CoreGameView::RelayoutMatrix(engine::GameObject* gridRow) {
    if (!gridRow) return;
    // The model still holds the removed row here; it drops it right after this returns.
    if (mGameMgr->GridMatrix().size() <= static_cast<std::size_t>(CoreGameLayout::MAX_INIT_ROWS)) AddRows(1, false);
    PlaySound(ParlowConst::Res::SND_GAME_ROW_CLEAR_W);
    auto* row = gridRow->GetComponent<QuendraGame::NumGridRow>();
    if (!row) return;
    engine::Weak<engine::GameObject> weakRow(gridRow);
    engine::Weak<QuendraGame::NumGridRow> weakComp(row);
    UIAnimationHelper::Instance()->RollFadeAnim(row->row, [weakRow, weakComp] {
        engine::GameObject* go = weakRow.get();
        QuendraGame::NumGridRow* r = weakComp.get();
        if (!go || !r) return;
        // The row is hidden, its tweens stopped and its cells reset before the pool gets it, so
        // the next TakeRow does not receive a row that an old tween still moves. Colours are
        // refreshed once it has gone.
        go->SetActive(false);
        r->StopTweens();
        r->Reset();
        if (auto* pools = Pool::PoolManager::Instance()) pools->Return(ParlowConst::Res::PREFAB_GRID_ROW, go);
        GameManager::Instance()->RefreshNumGridColor();
    }, true);
}

void CoreGameView::ScrollBottom() {
    if (!gameRect) return;
    // An earlier scroll is killed so that two tweens do not pull the same position. Position 0 is
    // the bottom of the content and 1 the top; the value is clamped so it stays in that range.
    if (mScrollTween.IsActive()) mScrollTween.Kill();
    engine::Weak<engine::ScrollRect> weak(gameRect);
    mScrollTween = tween::To(
        [weak] { return weak ? weak->verticalNormalizedPosition() : 0.0f; },
        [weak](float v) {
            if (weak) weak->SetVerticalNormalizedPosition(std::clamp(v, 0.0f, 1.0f));
        },
        0.0f, 0.8f);
    mScrollTween.SetTarget(gameRect);
}

void CoreGameView::BackTop() {
    if (!gameRect) return;
    if (mScrollTween.IsActive()) mScrollTween.Kill();
    // Stops leftover momentum from a swipe, which would otherwise carry the content away from the
    // top again.
    gameRect->StopMovement();
    gameRect->SetVerticalNormalizedPosition(1);
}

// ---------------------------------------------------------------- score

void CoreGameView::UpdateScore(const QuendraGame::ScorePos& gain) {
    // With nothing gained there is nothing to roll, so the label is simply set to the model's
    // score.
    if (gain.score <= 0) {
        RefreshScoreText();
        return;
    }
    // The label starts rolling at once while the model keeps the old score until the delay is
    // over. AddScore then books the gain, and the refresh after it puts the model's number on the
    // label. The gain is copied because the reference may not outlive this call.
    UIAnimationHelper::Instance()->TextRollAnim(scoreText, gain.score, SCORE_HAND_BACK_DELAY);
    QuendraGame::ScorePos copy = gain;
    Delay(SCORE_HAND_BACK_DELAY, [weak = engine::Weak<CoreGameView>(this), copy] {
        GameManager::Instance()->AddScore(copy);
        if (CoreGameView* self = weak.get()) self->RefreshScoreText();
    });
}

void CoreGameView::RefreshScoreText() {
    if (scoreText && mGameMgr) scoreText->SetText(UIAnimationHelper::FormatN0(mGameMgr->Score()));
}

void CoreGameView::SettleScoreText() {
    // A roll that outlived its gain (undone, or its game reset) ends on a number the model never had;
    // once no roll runs and no gain is on its way, the label shows the model's score again.
    if (!scoreText || !mGameMgr || mGameMgr->PendingGainCount() != 0) return;
    if (UIAnimationHelper::Instance()->GetSeq(scoreText->gameObject()->GetInstanceID()).IsPlaying()) return;
    std::string shown = UIAnimationHelper::FormatN0(mGameMgr->Score());
    // Update calls this each frame, so the text is compared first and only set when it differs.
    if (scoreText->text != shown) scoreText->SetText(std::move(shown));
}

void CoreGameView::ResetScore() {
    if (scoreText) scoreText->SetText("0");
}

void CoreGameView::PlayClearScoreAnim(engine::Vector3 pos, std::int32_t score) {
    auto* pools = Pool::PoolManager::Instance();
    if (!pools || !gameObject()) return;
    engine::GameObject* go = pools->Take(ParlowConst::Res::PREFAB_SCORE_ITEM);
    if (!go) return;
    auto* item = go->GetComponent<QuendraGame::ScoreItem>();
    if (!item) {
        pools->Return(ParlowConst::Res::PREFAB_SCORE_ITEM, go);
        return;
    }
    go->SetActive(true);
    QuendraAPIExtension::TransparentChildren(go);
    go->SetParent(gameObject());
    go->SetAsLastSibling();
    // The scale is set before the label is measured below; the world rectangle would otherwise
    // reflect whatever scale the pooled object came back with.
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetPosition(pos);
    if (gameRectTrans) {
        // The whole flight stays under the top bar: a label scored near the board's top starts lower.
        const float top = gameRectTrans->WorldRect().yMax();
        // Uses the height at full growth, not the present one, so the label still clears the
        // zone's top edge when it is largest. The minimum below only ever lowers the position; a
        // label far enough down stays where it was scored.
        const float half = go->transform()->WorldRect().height * QuendraGame::ScoreItem::GROWTH / 2;
        pos.y = std::min(pos.y, top - half - QuendraGame::ScoreItem::RISE - QuendraGame::ScoreItem::DRIFT);
        go->transform()->SetPosition(pos);
    }
    item->Init(score);
    engine::Weak<engine::GameObject> weak(go);
    // The label belongs to the pool again once its flight ends. The weak handle covers the case
    // that the object is destroyed first, when there is nothing to give back.
    item->PlayFlyAnim([weak] {
        if (engine::GameObject* g = weak.get())
            if (auto* p = Pool::PoolManager::Instance()) p->Return(ParlowConst::Res::PREFAB_SCORE_ITEM, g);
    });
}

// ---------------------------------------------------------------- top bar and counts

void CoreGameView::SetTargetText(std::int32_t value, bool grouped) {
    if (challengeTargetScore)
        challengeTargetScore->SetText(grouped ? UIAnimationHelper::FormatN0(value) : std::to_string(value));
}

void CoreGameView::HandleGameType() {
    switch (mGameMgr->GameType()) {
        case GameType::Challenge:
        case GameType::Event:
            SetActive(challengeTargetNode, true);
            SetActive(targetGoal, true);
            SetActive(targetSprite, false);
            break;
        case GameType::Normal: {
            SetActive(targetSprite, true);
            SetActive(targetGoal, false);
            // The target node appears in a normal game once there is a best score. Its number is
            // the larger of the best and the temporary score, matching what the opening banner
            // announces.
            const std::int32_t best = BestScore();
            SetActive(challengeTargetNode, best > 0);
            SetTargetText(std::max(best, TempMaxScore()), true);
            break;
        }
        default:
            QuendraLog::LogError("HandleGameType: 未知的游戏类型 ", static_cast<int>(mGameMgr->GameType()));
            break;
    }
}

void CoreGameView::UpdateMaxScoreText() {
    const std::int32_t temp = TempMaxScore();
    // The label moves only when the temporary score has reached the best: with best 900, a
    // temporary 850 leaves it alone and 900 or more is written.
    if (temp >= BestScore()) SetTargetText(temp, true);
}

void CoreGameView::ShowBreakRecord() {
    if (!breakRecordFlag) return;
    // Kills a pop still running and starts from scale 0 again, so repeated calls do not leave two
    // tweens working on one flag. The sound hangs on the tween's start.
    if (mBreakRecordTween.IsActive()) mBreakRecordTween.Kill();
    breakRecordFlag->SetActive(true);
    auto* rt = breakRecordFlag->transform();
    rt->SetLocalScale({0, 0, 1});
    mBreakRecordTween = tween::DOScale(rt, 0.5f, 1.1f).SetEase(tween::Ease::OutBounce).OnStart([] {
        PlaySound(ParlowConst::Res::SND_BREAK_RECORD);
    });
}

void CoreGameView::UpdateModeState() {
    SetActive(stageText, true);
    SetActive(addNumBg, true);
}

void CoreGameView::UpdateStageState() {
    if (stageText) {
        std::string caption = I18N::T("UI_MAIN_STAGE");
        const std::string stage = std::to_string(mGameMgr->Stage());
        // Fills the mark as the stage banner does, but with the current stage and not the next
        // one: at stage 4 this label says 4.
        for (auto at = caption.find("%n1%"); at != std::string::npos; at = caption.find("%n1%", at + stage.size()))
            caption.replace(at, 4, stage);
        stageText->SetText(caption);
    }
    const std::int32_t left = mGameMgr->LeftAddTimes();
    // The active button and its disabled picture take turns, so exactly one is switched on. At 0
    // the count is not rewritten, because the button is no longer shown.
    if (left > 0) {
        if (addNumText) addNumText->SetText(std::to_string(left));
        UpdateToolNumberRect(addNumBg, left);
        SetActive(addRows, true);
        SetActive(addRowsDisable, false);
    } else {
        SetActive(addRows, false);
        SetActive(addRowsDisable, true);
    }
}

void CoreGameView::UpdateToolData() {
    auto* p = Profile();
    const std::int32_t undos = p ? p->UndoItemNum() : 0;
    const std::int32_t hints = p ? p->HintItemNum() : 0;
    // A tool shows either its number badge or its add badge. With 3 items the number badge reads
    // 3; with 0 the add badge replaces it and the number text keeps its old value. The badge is
    // resized with the count because three digits need more width.
    auto show = [](engine::RectTransform* numBg, engine::RectTransform* addBg, engine::Text* text, std::int32_t count) {
        const bool owned = count >= 1;
        SetActive(numBg, owned);
        SetActive(addBg, !owned);
        if (owned && text) text->SetText(std::to_string(count));
        if (owned) UpdateToolNumberRect(numBg, count);
    };
    show(undoNumBg, undoAddBg, undoNumText, undos);
    show(hintNumBg, hintAddBg, hintNumText, hints);
}

void CoreGameView::UpdateToolNumberRect(engine::RectTransform* badge, std::int32_t count) {
    if (badge) badge->SetSizeDelta(CoreGameLayout::ToolBadgeSize(count));
}

// ---------------------------------------------------------------- hint guide

int CoreGameView::RunningHandLoops() const {
    return (hintHandSeq.IsActive() ? 1 : 0) + (addHandSeq.IsActive() ? 1 : 0);
}

void CoreGameView::PlayHandLoop(engine::RectTransform* hand, tween::Sequence& seq) {
    // Ends the old loop before the handle is overwritten; a loop without end whose handle is lost
    // could no longer be stopped through it.
    StopHandLoop(hand, seq);
    if (!hand) return;
    hand->gameObject()->SetActive(true);
    hand->SetLocalScale({0.5f, 0.5f, 1});
    seq = tween::Sequence::Create();
    // One round lasts a second: the hand shrinks from 0.5 to 0.35 and then grows to 0.6. The loop
    // count of -1 repeats it until StopHandLoop ends it.
    seq.Append(tween::DOScale(hand, 0.35f, 0.5f).SetEase(tween::Ease::OutCubic));
    seq.Append(tween::DOScale(hand, 0.6f, 0.5f).SetEase(tween::Ease::InCubic));
    seq.SetLoops(-1);
    seq.SetTarget(hand);
}

// Kills the loop, empties the caller's handle so RunningHandLoops no longer counts it, and then
// clears whatever tweens still target the hand. It does not hide the hand; callers do that
// themselves.
void CoreGameView::StopHandLoop(engine::RectTransform* hand, tween::Sequence& seq) {
    if (seq.IsActive()) seq.Kill();
    seq = {};
    if (hand) tween::KillAll(hand);
}

void CoreGameView::FadeBubble(float alpha, float duration, std::function<void()> done) {
    // One handle serves both showing and hiding, so a new fade replaces the old one. This is what
    // keeps a hide that is half done from switching off a bubble that was just asked to appear.
    if (mBubbleFade.IsActive()) mBubbleFade.Kill();
    mBubbleFade = {};
    if (!hintBubble) return;
    mBubbleFade = QuendraAPIExtension::FadeToChildren(hintBubble, alpha, duration, tween::Ease::Linear, std::move(done));
}

void CoreGameView::ShowBubble() {
    if (!hintBubble) return;
    if (mBubbleFade.IsActive()) mBubbleFade.Kill();
    hintBubble->SetActive(true);
    // Starts from full transparency even when a hide was cut short, so the bubble always fades in
    // over the same half second.
    QuendraAPIExtension::TransparentChildren(hintBubble);
    FadeBubble(1, 0.5f, {});
}

void CoreGameView::HideBubble() {
    if (!hintBubble) return;
    engine::Weak<engine::GameObject> weak(hintBubble);
    // The object is switched off only after the 0.3 s fade; doing it at once would cut the fade
    // off.
    FadeBubble(0, 0.3f, [weak] {
        if (engine::GameObject* b = weak.get()) b->SetActive(false);
    });
}

void CoreGameView::TriggerHintGuide() {
    if (!mGameMgr->IsPlaying()) return;  // also keeps Win, StageChange and a won challenge out
    auto* p = Profile();
    // The count rises by one each time StopAddHandAnim ends the guide, so 0 and 1 let it through
    // and 2 stops it.
    if (!p || p->StageHintGuideCount() > 1) return;
    if (p->HintItemNum() < 1) return;
    if (mGameMgr->LeftAddTimes() <= 0) return;
    if (mGameMgr->IsAllGridEmpty()) return;
    // The guide is for a stuck board alone: a single clearable pair ends the matter here. The
    // board search comes last, after the simple checks have ruled out most calls.
    if (!mGameMgr->FindClearableGrids().empty()) return;
    // Entering this state also stops the game clocks and makes the undo button do nothing until
    // the guide is over.
    mGameMgr->SetGameState(GameState::HintGuideState);
    StopHandLoop(addHand, addHandSeq);
    SetActive(addHand, false);
    PlayHandLoop(hintHand, hintHandSeq);
}

// Moves the guide from its first step to its second: the hint hand goes, the bubble appears, and
// the add hand follows after a delay.
void CoreGameView::StopHintHandAnim() {
    StopHandLoop(hintHand, hintHandSeq);
    SetActive(hintHand, false);
    ShowBubble();
    mGameMgr->SetGameState(GameState::AddGuideState);
    // Drops an earlier wait, so at most one timer is left to bring up the add hand.
    mAddHandTimer.Dispose();
    mAddHandTimer = Delay(ADD_GUIDE_RECHECK, [weak = engine::Weak<CoreGameView>(this)] {
        CoreGameView* self = weak.get();
        // The player may have pressed the add button during the delay; the state is then no longer
        // AddGuideState and the hand must not appear.
        if (!self || self->mGameMgr->GameState() != GameState::AddGuideState) return;
        self->PlayHandLoop(self->addHand, self->addHandSeq);
    });
}

void CoreGameView::StopAddHandAnim() {
    StopHandLoop(addHand, addHandSeq);
    SetActive(addHand, false);
    HideBubble();
    // Back to Running, which restarts the clocks in Update and frees the undo button. The raised
    // count records that this round of the guide is done.
    mGameMgr->SetGameState(GameState::Running);
    if (auto* p = Profile()) p->SetStageHintGuideCount(p->StageHintGuideCount() + 1);
}

void CoreGameView::PlayAddBtnShowAnim() {
    if (addBtnAnim) addBtnAnim->Play("btn_show");
    const GameState s = mGameMgr->GameState();
    // During the guide the bubble is left to the guide's own steps, which show it after the hint
    // and hide it after the add.
    if (s != GameState::HintGuideState && s != GameState::AddGuideState) ShowBubble();
}

// ---------------------------------------------------------------- buttons and pause

void CoreGameView::OnAddRowsClick() {
    mGameMgr->SingleUseData().addTimes += 1;
    EventManager::Send(GameEvents::AddRows{});
    // The event may have lengthened the board beyond what fits, so scrolling is decided anew.
    UpdateScrollStateAfterAddRows();
    const GameState s = mGameMgr->GameState();
    if (s == GameState::HintGuideState || s == GameState::AddGuideState) {
        // Pressing add finishes both guide steps, even from the first one. The order counts: the
        // first call sets AddGuideState and starts the timer for the add hand, the second sets
        // Running, so the timer finds another state and shows nothing. Swapped, the guide would
        // stay open.
        StopHintHandAnim();
        StopAddHandAnim();
    } else {
        HideBubble();
    }
    // Not tied to the screen: the check runs even when the player has left.
    rx::Timer(ADD_GUIDE_RECHECK).Subscribe([] {
        if (auto* facade = GameFacade::Instance()) facade->SendNotification(NotiName::CHECK_HINT_GUIDE);
    });
}

void CoreGameView::OnUndoClick() {
    const GameState s = mGameMgr->GameState();
    // Checked before UseItem, so a press during the guide costs no undo item.
    if (s == GameState::HintGuideState || s == GameState::AddGuideState) return;
    if (ItemManager::Instance()->UseItem(ItemType::Undo)) {
        EventManager::Send(GameEvents::Undo{});
        // An undo can change the number of rows, so the board may have to be locked or released
        // for scrolling again.
        UpdateScrollStateAfterAddRows();
    }
}

void CoreGameView::OnHintClick() {
    // While a hint is still marked on the board, another press is ignored and no further item is
    // spent.
    if (mGameMgr->HasHintGrids()) return;
    if (ItemManager::Instance()->UseItem(ItemType::Hint)) EventManager::Send(GameEvents::Hint{});
    // The press itself moves the guide on to its add step, whatever UseItem returned.
    if (mGameMgr->GameState() == GameState::HintGuideState) StopHintHandAnim();
}

void CoreGameView::ClosePauseView() {
    // Until the opening banner ends the saved game is not on the board yet: leaving now would save
    // an empty board over it.
    if (mWaitingForBanner) return;
    // Despite the method's name, this opens the pause window. The running game is then saved by
    // the manager for its type: normal games through the undo manager, challenges through the
    // calendar manager.
    if (auto* ui = UIManager::Instance()) ui->OpenUIWindow(PauseView::kFullClassName, true);
    switch (mGameMgr->GameType()) {
        case GameType::Normal:
            QuendraGame::UndoManager::Instance()->Save();
            break;
        case GameType::Challenge:
            QuendraGame::CalendarChallengeManager::Instance()->Save(false);
            break;
        default:
            break;
    }
}

void CoreGameView::SetBottomVisible(bool visible) {
    if (bottomTrans) bottomTrans->gameObject()->SetActive(visible);
}

void CoreGameView::RegisterType() {
    // Binds the pointer members to string names. The compiler checks the pointers but not the
    // strings, so renaming a member leaves its string as it was.
    RegisterWindowType<CoreGameView>()
        .Field("hintBubble", &CoreGameView::hintBubble)
        .Field("hintHand", &CoreGameView::hintHand)
        .Field("addHand", &CoreGameView::addHand)
        .Field("gameRect", &CoreGameView::gameRect)
        .Field("gameRectTrans", &CoreGameView::gameRectTrans)
        .Field("bottomTrans", &CoreGameView::bottomTrans)
        .Field("bannerRefTrans", &CoreGameView::bannerRefTrans)
        .Field("itemNode", &CoreGameView::itemNode)
        .Field("addRows", &CoreGameView::addRows)
        .Field("pause", &CoreGameView::pause)
        .Field("undo", &CoreGameView::undo)
        .Field("hint", &CoreGameView::hint)
        .Field("stageText", &CoreGameView::stageText)
        .Field("addRowsDisable", &CoreGameView::addRowsDisable)
        .Field("addBtnAnim", &CoreGameView::addBtnAnim)
        .Field("addNumBg", &CoreGameView::addNumBg)
        .Field("undoAddBg", &CoreGameView::undoAddBg)
        .Field("undoNumBg", &CoreGameView::undoNumBg)
        .Field("hintAddBg", &CoreGameView::hintAddBg)
        .Field("hintNumBg", &CoreGameView::hintNumBg)
        .Field("addNumText", &CoreGameView::addNumText)
        .Field("undoNumText", &CoreGameView::undoNumText)
        .Field("hintNumText", &CoreGameView::hintNumText)
        .Field("scoreText", &CoreGameView::scoreText)
        .Field("challengeTargetNode", &CoreGameView::challengeTargetNode)
        .Field("targetSprite", &CoreGameView::targetSprite)
        .Field("targetGoal", &CoreGameView::targetGoal)
        .Field("challengeTargetScore", &CoreGameView::challengeTargetScore)
        .Field("breakRecordFlag", &CoreGameView::breakRecordFlag);
    UIWindowRegistry::RegisterMediator<CoreGameView, CoreGameViewMediator>();
}

}  // namespace Quendra::UI
