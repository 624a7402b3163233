/*
 * Presents the tutorial on screen: builds a board from pooled rows, shows one numbered step at a
 * time with texts, dots, hands and arrows, and takes it all down on close. OnOpen registers the
 * rows with the manager, which holds the step number and the pairing rule; StartStep shows step 0,
 * and PresentAfterStep leads from a finished step to the next. The steps share grid1 and grid2,
 * set by PointAt and read later by LoopShowHand, and mPresentedStep, which silences delayed parts
 * of a step already left. Awake has to run before an arrow slides, because it records the rest
 * positions.
 */
#include "GameGuide.h"

#include <string>

#include "frame/CommonUtils.h"
#include "frame/ConstDefine.h"
#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/assets/PoolManager.h"
#include "frame/ui/UIAnimationHelper.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/guide/GameGuideManager.h"
#include "game/guide/GameGuideMediator.h"
#include "game/guide/GuideNumGrid.h"
#include "game/guide/GuideNumGridRow.h"
#include "platform/engine/Application.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/tween/Shortcuts.h"
#include "profile/UserProxy.h"
#include "services/GameLogManager.h"

namespace Quendra::UI {

using QuendraGame::GameGuideManager;
using QuendraGame::GuideNumGrid;
using QuendraGame::GuideNumGridRow;

namespace {

// Rows taken here can also go back through GameGuideManager::RemoveGridRows, so both places must
// use the same pool key.
constexpr const char* ROW_KEY = ParlowConst::Res::PREFAB_GUIDE_GRID_ROW;
// The hands sit below and right of what they point at, in world units.
constexpr engine::Vector3 CELL_HAND_OFFSET{1, -1, 0};
constexpr engine::Vector3 BUTTON_HAND_OFFSET{0.8f, -0.8f, 0};

Quendra::UserProxy* Profile() {
    auto* facade = GameFacade::Instance();
    return facade ? facade->UserProxy() : nullptr;
}

void SetShown(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}

void SetRgb(engine::Graphic* g, engine::Color c) {
    if (g) g->SetColor(c);
}

void GuideLog(const char* key) { Parlow::Scripts::Log::GameLogManager::Instance()->SendGuideLog(key); }

// The handle is emptied after the kill, so a later IsActive on it reports nothing running and a
// second call does no harm.
void KillSeq(tween::Sequence& s) {
    if (s.IsActive()) s.Kill();
    s = {};
}

}  // namespace

// ---------------------------------------------------------------- window

void GameGuide::Awake() {
    mGameGuideMgr = GameGuideManager::Instance();
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
    // The resting x is read once, before any slide has moved the arrows; StopShakeArrow puts them
    // back to it.
    for (engine::Image* a : {leftArrow, rightArrow, leftArrow1, rightArrow1})
        if (a) mArrowRest[a] = a->transform()->anchoredPosition().x;
}

void GameGuide::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    SetRgb(bgMask, dark ? ConstDefine::DARK_BG_COLOR : ConstDefine::LIGHT_BG_COLOR);
    SetRgb(skipText, dark ? engine::Color(0.66f, 0.60f, 0.82f) : engine::Color(0.43f, 0.39f, 0.43f));
    SetRgb(guideTitle, dark ? engine::Color(0.78f, 0.73f, 0.91f) : engine::Color::White());
    SetRgb(guideText, dark ? engine::Color(0.73f, 0.63f, 0.96f) : engine::Color(0.70f, 0.83f, 1.00f));
    SetRgb(arrow, dark ? engine::Color(0.35f, 0.19f, 0.72f) : engine::Color(0.28f, 0.59f, 1.00f));
    // Works on the list collected in Awake, which includes inactive children, so parts hidden at
    // the moment of a skin change are handed over as well.
    UIHelper::ChangeImages(allImages);
}

void GameGuide::OnOpen() {
    UIWindowBase::OnOpen();
    if (!mGameGuideMgr) mGameGuideMgr = GameGuideManager::Instance();
    // Matches no step, so a delayed part left from an earlier run is dropped until a step begins
    // again.
    mPresentedStep = -1;
    mAddRowsUsed = false;
    if (nextBtn) {
        engine::GameObject* next = nextBtn->gameObject();
        next->SetActive(false);
        next->SetActive(true);
        // Made transparent once shown again: only active parts take part in a fade.
        QuendraAPIExtension::TransparentChildren(next);
        // The button may be gone by the time the second is over, so the callback holds it weakly
        // and then does nothing.
        engine::Weak<engine::GameObject> weakNext(next);
        Delay(1.0, [this, weakNext] {
            if (engine::GameObject* n = weakNext.get()) {
                KillSeq(mNextFade);
                mNextFade = QuendraAPIExtension::FadeToChildren(n, 1, 1.0f, tween::Ease::Linear);
            }
        });
    }
    SetShown(skip, false);
    if (gameRect) gameRect->vertical = false;
    SendNotification(NotiName::PLAY_GAME_BG_MUSIC);
    // The rows must be in the manager's matrix before the calls below, which reach cells only
    // through it.
    InitRows(INIT_ROWS);
    if (addRowsText) addRowsText->SetText("4");
    for (const auto& row : mGameGuideMgr->GridMatrix())
        for (GuideNumGrid* cell : row)
            if (cell) cell->UnSelected();
    SetShown(addRows, false);
    SetShown(guideTitle, true);
    SetShown(guideText, true);
    // Puts digits on the board behind the welcome panel. Step0 writes the same list again when the
    // steps begin.
    mGameGuideMgr->InitGuideGridFromTop(ConstDefine::guide1List);
    auto* p = Profile();
    if (p && !p->PopGDPR())
        if (auto* ui = UIManager::Instance()) ui->OpenUIWindow(GDPR_VIEW, true);
}

void GameGuide::OnClose() {
    UIWindowBase::OnClose();
    StopHand();
    StopAllArrowShake();
    KillSeq(mNextFade);
    if (!mGameGuideMgr) return;
    // Rows still flashing out go back too, so nothing pooled dies with the window.
    for (auto& weak : mLeavingRows)
        if (GuideNumGridRow* row = weak.get()) ReturnRow(row);
    mLeavingRows.clear();
    // RemoveGridRows stops tweens and hands rows to the pool but does not reset them, so they are
    // reset first while the manager can still find them.
    for (std::size_t i = 0; i < mGameGuideMgr->GridMatrix().size(); ++i)
        if (GuideNumGridRow* row = mGameGuideMgr->GetRowView(i)) row->Reset();
    mGameGuideMgr->RemoveGridRows(0);
    grid1.reset();
    grid2.reset();
}

void GameGuide::CloseAndDestroy() {
    // Loops are stopped while the hands and arrows still exist, ahead of the destruction of the
    // objects they animate.
    StopAllArrowShake();
    StopHand();
    if (auto* ui = UIManager::Instance()) {
        ui->CloseUIWindow(this, false);
        ui->DestroyUI(this);
    }
}

// ---------------------------------------------------------------- board

engine::RectTransform* GameGuide::Content() const { return gameRect ? gameRect->content : nullptr; }

// Takes a row from the pool and places it at the bottom of the scroll content. Returns null when
// the pool, the content, the object or its row component is missing; AddRows then stops.
GuideNumGridRow* GameGuide::TakeRow() {
    auto* pools = Pool::PoolManager::Instance();
    engine::RectTransform* content = Content();
    if (!pools || !content) return nullptr;
    engine::GameObject* go = pools->Take(ROW_KEY);
    if (!go) return nullptr;
    auto* row = go->GetComponent<GuideNumGridRow>();
    if (!row) {
        std::fprintf(stderr, "GameGuide: the tutorial row template has no GuideNumGridRow\n");
        pools->Return(ROW_KEY, go);
        return nullptr;
    }
    go->SetParent(content->gameObject());
    // Sibling order must follow matrix order: AddGridRow appends at the end, so the view goes last
    // too.
    go->SetAsLastSibling();
    // A pooled object may carry the position and scale of its last use, so both are set afresh
    // under the new parent.
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    go->SetActive(true);
    return row;
}

void GameGuide::ReturnRow(GuideNumGridRow* row) {
    // Tweens stop before the reset, otherwise one still running could write over the values just
    // restored.
    row->StopTweens();
    row->Reset();
    if (auto* pools = Pool::PoolManager::Instance()) pools->Return(ROW_KEY, row->gameObject());
}

// Stops at the first row that can't be had, so the board may end up with fewer rows than asked
// for.
void GameGuide::AddRows(std::int32_t num) {
    for (std::int32_t i = 0; i < num; ++i) {
        GuideNumGridRow* row = TakeRow();
        if (!row) return;
        row->Reset();
        mGameGuideMgr->AddGridRow(row);
    }
}

// Adds first and trims afterwards. On an empty board 3 rows are added and none removed; with 3
// rows left over it grows to 6 and the last 3, the new ones, go back to the pool.
void GameGuide::InitRows(std::int32_t rowNum) {
    AddRows(rowNum);
    mGameGuideMgr->RemoveGridRows(rowNum);
}

// Called by way of the manager's notification while the full row is still in its matrix; the
// manager erases it afterwards. The fresh row is appended behind it, so the index of the full row
// does not shift.
void GameGuide::RelayoutMatrix(engine::GameObject* gridRow) {
    if (!gridRow) return;
    AddRows(1);
    SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_GAME_ROW_CLEAR_W));
    auto* row = gridRow->GetComponent<GuideNumGridRow>();
    if (!row) return;
    // From here on the window answers for the row, because the manager is about to forget it. The
    // entry lets OnClose return the row if the effect has not finished.
    mLeavingRows.emplace_back(row);
    engine::Weak<GameGuide> self(this);
    engine::Weak<GuideNumGridRow> weakRow(row);
    UIAnimationHelper::Instance()->RollFadeAnim(row->row, [self, weakRow] {
        GameGuide* w = self.get();
        GuideNumGridRow* r = weakRow.get();
        if (!w || !r) return;
        r->gameObject()->SetActive(false);
        // The entry goes before the row is returned, so OnClose can't hand the same row to the
        // pool twice. Entries whose row has died are dropped as well.
        std::erase_if(w->mLeavingRows, [r](const engine::Weak<GuideNumGridRow>& x) { return x.get() == r || !x; });
        w->ReturnRow(r);
    }, true);
}

// ---------------------------------------------------------------- presentation

void GameGuide::ShowPoint(std::int32_t index) {
    const bool dark = UIHelper::IsDarkMode();
    // An index outside the list simply leaves no dot marked as current.
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::Image* dot = points[i];
        if (!dot) continue;
        const bool current = static_cast<std::int32_t>(i) == index;
        if (auto s = current ? bigPointImage : smallPointImage) dot->SetSprite(s);
        if (current)
            dot->SetColor(dark ? engine::Color(0.60f, 0.49f, 0.83f) : engine::Color::White());
        else
            dot->SetColor(dark ? engine::Color(0.50f, 0.40f, 0.55f) : engine::Color(0.80f, 0.88f, 0.99f));
        // The two sprites may differ in size, so the dot is resized after the sprite is set.
        dot->SetNativeSize();
    }
}

// Builds a cycle of 2.5 seconds: 0.3 press, 0.2 release, 0.2 hold, 0.3 shrink and 1.5 rest. The
// position is fixed when the cycle is built, so a target that moves later is not followed. Without
// a hand the sequence comes back empty.
tween::Sequence GameGuide::HandCycle(engine::Image* hand, engine::Vector3 at) {
    tween::Sequence cycle = tween::Sequence::Create();
    if (!hand) return cycle;
    engine::Weak<engine::Image> weak(hand);
    auto* rt = hand->transform();
    // Scale and position are set at the start of each cycle because the previous one ended at
    // scale 0 with the hand hidden.
    cycle.AppendCallback([weak, at] {
        if (engine::Image* h = weak.get()) {
            h->gameObject()->SetActive(true);
            h->transform()->SetLocalScale({0.6f, 0.6f, 1});
            h->transform()->SetPosition(at);
        }
    });
    cycle.Append(tween::DOScale(rt, 0.4f, 0.3f).SetEase(tween::Ease::InCubic));
    cycle.Append(tween::DOScale(rt, 0.6f, 0.2f).SetEase(tween::Ease::OutCubic));
    cycle.AppendInterval(0.2f);
    cycle.Append(tween::DOScale(rt, 0.0f, 0.3f));
    cycle.AppendCallback([weak] {
        if (engine::Image* h = weak.get()) h->gameObject()->SetActive(false);
    });
    cycle.AppendInterval(1.5f);
    return cycle;
}

// Shows the two hands in turn, one full cycle after the other, so a round takes 5 seconds. It
// needs both cells from PointAt; if either is missing it returns and leaves a running loop as it
// is.
void GameGuide::LoopShowHand() {
    GuideNumGrid* a = grid1.get();
    GuideNumGrid* b = grid2.get();
    if (!a || !b) return;
    KillSeq(seq);
    // Layout has to be up to date before world positions are read, or the hands would be built for
    // stale places.
    engine::Canvas::ForceUpdateCanvases();
    seq = tween::Sequence::Create();
    seq.Append(HandCycle(hand1, a->transform()->position() + CELL_HAND_OFFSET));
    seq.Append(HandCycle(hand2, b->transform()->position() + CELL_HAND_OFFSET));
    seq.SetLoops(-1);
    seq.SetTarget(this);
}

// Ends both loops, over the cells and over the button. The hands are hidden here as well, since a
// cycle killed midway never reaches the callback that hides them.
void GameGuide::StopHand() {
    KillSeq(seq);
    KillSeq(seq1);
    for (engine::Image* h : {hand1, hand2}) {
        if (!h) continue;
        tween::KillAll(h->transform());
        h->gameObject()->SetActive(false);
    }
}

int GameGuide::RunningHandLoops() const { return (seq.IsActive() ? 1 : 0) + (seq1.IsActive() ? 1 : 0); }

// Slides the arrow from its resting x to the given x in one second, then jumps back and repeats.
// Despite its name, start is where the slide ends.
void GameGuide::ShakeArrow(engine::Image* shaken, float start) {
    if (!shaken) return;
    // Puts the arrow back to rest first, so a repeated call does not begin the slide from wherever
    // the old one had got to.
    StopShakeArrow(shaken);
    shaken->gameObject()->SetActive(true);
    mArrowShakes[shaken] = tween::DOAnchorPosX(shaken->transform(), start, 1.0f)
                               .SetEase(tween::Ease::Linear)
                               .SetLoops(-1, tween::LoopType::Restart)
                               .SetTarget(shaken->transform());
}

void GameGuide::StopShakeArrow(engine::Image* shaken) {
    if (!shaken) return;
    if (auto it = mArrowShakes.find(shaken); it != mArrowShakes.end()) {
        if (it->second.IsActive()) it->second.Kill();
        mArrowShakes.erase(it);
    }
    // Only x is restored, because the slide changes nothing else; y keeps its current value.
    if (auto rest = mArrowRest.find(shaken); rest != mArrowRest.end()) {
        auto* rt = shaken->transform();
        rt->SetAnchoredPosition({rest->second, rt->anchoredPosition().y});
    }
    shaken->gameObject()->SetActive(false);
}

void GameGuide::StopAllArrowShake() {
    for (engine::Image* a : {leftArrow, rightArrow, leftArrow1, rightArrow1}) StopShakeArrow(a);
}

// Looks the arrow up with find, so asking about an unknown one adds no entry.
bool GameGuide::IsArrowShaking(const engine::Image* shaken) const {
    auto it = mArrowShakes.find(shaken);
    return it != mArrowShakes.end() && it->second.IsActive();
}

void GameGuide::SetTexts(const char* titleKey, const char* desKey) {
    if (guideTitle) guideTitle->SetText(I18N::T(titleKey));
    if (guideText) guideText->SetText(I18N::T(desKey));
}

// Only records and highlights the cells; a hand appears when LoopShowHand runs afterwards. The
// coordinates are row then column and have to agree with the manager's list of tappable cells for
// the step. A cell outside the board becomes null, and LoopShowHand then does nothing.
void GameGuide::PointAt(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2) {
    GuideNumGrid* a = mGameGuideMgr->GetGrid(row1, col1);
    GuideNumGrid* b = mGameGuideMgr->GetGrid(row2, col2);
    grid1 = a;
    grid2 = b;
    if (a) a->HilightTips();
    if (b) b->HilightTips();
}

// Remembers the step at the time of the call, so BeginStep must come first. If Step0 asks for its
// hand in 0.2 seconds and Step1 begins sooner, the callback compares 1 with 0 and drops the part.
void GameGuide::DelayForStep(double secs, void (GameGuide::*part)()) {
    const std::int32_t step = mPresentedStep;
    Delay(secs, [this, step, part] {
        if (mPresentedStep == step) (this->*part)();
    });
}

void GameGuide::StartStep() {
    if (guideNode) guideNode->SetActive(true);
    if (welcomeNode) welcomeNode->SetActive(false);
    SetShown(skip, true);
    Step0();
}

// Fills the board before PointAt highlights, so the highlight lands on cells that already carry
// the step's digits.
void GameGuide::Step0() {
    BeginStep(0);
    StopHand();
    mGameGuideMgr->InitGuideGridFromTop(ConstDefine::guide1List);
    SetTexts("UI_TUTORIAL_STEP1_TITLE", "UI_TUTORIAL_STEP1_DES");
    ShowPoint(0);
    SetShown(guideText, true);
    PointAt(0, 2, 0, 3);
    GuideLog("GuideNew01_Step1");
    DelayForStep(0.2, &GameGuide::Step0Hand);
}

void GameGuide::Step0Hand() { LoopShowHand(); }

void GameGuide::Step1() {
    BeginStep(1);
    // The loop from step 0 would otherwise go on pointing at the old pair. No new loop starts
    // here; the highlight alone marks the cells.
    StopHand();
    PointAt(0, 0, 1, 0);
}

void GameGuide::Step2() {
    BeginStep(2);
    PointAt(1, 1, 1, 2);
}

void GameGuide::Step3() {
    BeginStep(3);
    SetTexts("UI_TUTORIAL_STEP2_TITLE", "UI_TUTORIAL_STEP2_DES");
    ShowPoint(1);
    PointAt(1, 3, 2, 4);
    GuideLog("GuideNew02_Step2");
}

void GameGuide::Step4() {
    BeginStep(4);
    SetTexts("UI_TUTORIAL_STEP3_TITLE", "UI_TUTORIAL_STEP3_DES");
    ShowPoint(2);
    // Cell (1,2) lies on the diagonal between (0,1) and (2,3) and was cleared as part of step 2's
    // pair. Its number is hidden while the diagonal arrow plays there.
    if (GuideNumGrid* across = mGameGuideMgr->GetGrid(1, 2)) {
        across->ShowBigHintBorder();
        if (across->num) across->num->gameObject()->SetActive(false);
        across->DiagonalArrowAnim();
    }
    PointAt(0, 1, 2, 3);
    GuideLog("GuideNew03_Step3");
    DelayForStep(0.2, &GameGuide::Step4Hand);
}

void GameGuide::Step4Hand() { LoopShowHand(); }

void GameGuide::Step5() {
    BeginStep(5);
    StopHand();
    // Undoes the border and arrow that Step4 put on this same cell; the two coordinates must stay
    // equal.
    if (GuideNumGrid* across = mGameGuideMgr->GetGrid(1, 2)) {
        across->HideBigHintBorder();
        across->StopDiagonalArrowAnim();
    }
    SetTexts("UI_TUTORIAL_STEP4_TITLE", "UI_TUTORIAL_STEP4_DES");
    // Works on the text SetTexts has just written, so it has to come after it.
    if (guideText && std::string(I18N::ColumnFor(engine::Application::SystemLanguage())) == "Ja")
        guideText->SetText(CommonUtils::NoBreakSpaces(guideText->text));
    ShowPoint(3);
    ShakeArrow(leftArrow, -561);
    ShakeArrow(rightArrow, 593);
    // The last cell of row 1 and the first of row 2 are neighbours when the board is read line by
    // line.
    PointAt(1, 4, 2, 0);
    GuideLog("GuideNew04_Step4");
}

void GameGuide::Step6() {
    BeginStep(6);
    StopShakeArrow(leftArrow);
    StopShakeArrow(rightArrow);
    GuideLog("GuideNew05_Step5");
    DelayForStep(0.6, &GameGuide::Step6Late);
}

void GameGuide::Step6Late() {
    SetTexts("UI_TUTORIAL_STEP5_TITLE", "UI_TUTORIAL_STEP5_DES");
    ShowPoint(4);
    // This step has no pair to tap, so the cells of step 5 are let go and LoopShowHand can't point
    // at them.
    grid1.reset();
    grid2.reset();
    SetShown(addRows, true);
    if (!addRows || !hand1) return;
    KillSeq(seq1);
    // The button may have been switched on only a moment ago, so layout is refreshed before its
    // position is read.
    engine::Canvas::ForceUpdateCanvases();
    seq1 = HandCycle(hand1, addRows->transform()->position() + BUTTON_HAND_OFFSET);
    seq1.SetLoops(-1);
    seq1.SetTarget(this);
}

void GameGuide::Step7() {
    BeginStep(7);
    StopHand();
    // Step6Late, which normally shows the button, is dropped if this step begins within its 0.6
    // seconds, so the button is shown here too.
    SetShown(addRows, true);
    DelayForStep(0.2, &GameGuide::Step7Late);
}

void GameGuide::Step7Late() {
    SetTexts("UI_TUTORIAL_STEP6_TITLE", "UI_TUTORIAL_STEP6_DES");
    ShowPoint(5);
    PointAt(1, 2, 2, 2);
    GuideLog("GuideNew06_Step6");
}

void GameGuide::Step8() {
    BeginStep(8);
    PointAt(1, 1, 2, 1);
}

// The arrows and the new pair wait 0.6 seconds; until then grid1 and grid2 still hold the cells of
// step 8.
void GameGuide::Step9() {
    BeginStep(9);
    DelayForStep(0.6, &GameGuide::Step9Late);
}

void GameGuide::Step9Late() {
    ShakeArrow(leftArrow1, -561);
    ShakeArrow(rightArrow1, 593);
    PointAt(0, 4, 1, 0);
}

// The last step opens the end window on top and leaves this one open; closing it is up to
// CloseAndDestroy.
void GameGuide::Step10() {
    BeginStep(10);
    StopShakeArrow(leftArrow1);
    StopShakeArrow(rightArrow1);
    if (auto* ui = UIManager::Instance()) ui->OpenUIWindow(GUIDE_GAME_WIN, false);
}

// Step 0 is not reached from here, as StartStep begins it. Values outside 0 to 9 change nothing.
void GameGuide::PresentAfterStep(std::int32_t finished) {
    switch (finished) {
        case 0: Step1(); break;
        case 1: Step2(); break;
        case 2: Step3(); break;
        case 3: Step4(); break;
        case 4: Step5(); break;
        case 5: Step6(); break;
        case 6: Step7(); break;
        case 7: Step8(); break;
        case 8: Step9(); break;
        case 9: Step10(); break;
        default: break;
    }
}

// The strings are the names under which the template's parts are bound to the members, so renaming
// one side alone breaks the binding.
void GameGuide::RegisterType() {
    RegisterWindowType<GameGuide>()
        .Field("guideTitle", &GameGuide::guideTitle)
        .Field("guideText", &GameGuide::guideText)
        .Field("points", &GameGuide::points)
        .Field("bigPointImage", &GameGuide::bigPointImage)
        .Field("smallPointImage", &GameGuide::smallPointImage)
        .Field("skip", &GameGuide::skip)
        .Field("skipText", &GameGuide::skipText)
        .Field("nextBtn", &GameGuide::nextBtn)
        .Field("addRows", &GameGuide::addRows)
        .Field("addRowsText", &GameGuide::addRowsText)
        .Field("hand1", &GameGuide::hand1)
        .Field("hand2", &GameGuide::hand2)
        .Field("leftArrow", &GameGuide::leftArrow)
        .Field("rightArrow", &GameGuide::rightArrow)
        .Field("leftArrow1", &GameGuide::leftArrow1)
        .Field("rightArrow1", &GameGuide::rightArrow1)
        .Field("arrow", &GameGuide::arrow)
        .Field("welcomeNode", &GameGuide::welcomeNode)
        .Field("guideNode", &GameGuide::guideNode)
        .Field("gameRect", &GameGuide::gameRect);
    UIWindowRegistry::RegisterMediator<GameGuide, GameGuideMediator>();
}

}  // namespace Quendra::UI
