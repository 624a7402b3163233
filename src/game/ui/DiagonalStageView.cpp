/*
 * Shows the window between two stages: the bonus, the progress within the current part and three
 * milestone boxes, one of which opens with a reward when its stage is reached. OnRefresh stores
 * the stage and draws the state before the win, then the end of the enter animation starts a timed
 * chain that fills the bar, opens a box if due and finally reveals the continue button. Delayed
 * callbacks carry the value of mShowing they started with and give up if it has changed, so
 * nothing from an earlier showing reaches a later one. Continuing sends the next-stage event and
 * closes the window.
 */
#include "DiagonalStageView.h"

#include <algorithm>
#include <string>

#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/assets/AssetLoader.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameManager.h"
#include "game/UndoManager.h"
#include "game/ui/ModesShared.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiTweens.h"
#include "profile/UserProxy.h"
#include "progression/ChapRewardUI.h"
#include "progression/RewardDataWrapper.h"
#include "services/GameLogManager.h"
#include "services/NativeManager.h"

namespace Quendra::UI {

namespace {

using Parlow::Scripts::Game::ItemType;
using Parlow::Scripts::Game::RewardDataWrapper;

constexpr float kAfterEnter = 0.5f;
constexpr float kBarFill = 1;
constexpr float kBoxOpenAt = 1.5f;
constexpr float kBoxFade = 0.5f;
constexpr float kContinueAtMilestone = 3.5f;
constexpr float kContinueOtherwise = 2;
constexpr float kCaptionFade = 1;

struct PartLook {
    engine::Color bar, panelLight, panelDark;
};
// Part 1 blue, part 2 violet, part 3 gold.
constexpr PartLook kLooks[DiagonalStageView::PARTS] = {
    {{0.32f, 0.44f, 0.78f, 1}, {1, 1, 1, 1}, {0.14f, 0.07f, 0.29f, 1}},
    {{0.60f, 0.31f, 0.93f, 1}, {0.97f, 0.94f, 1, 1}, {0.20f, 0.08f, 0.36f, 1}},
    {{0.95f, 0.66f, 0.13f, 1}, {1, 0.97f, 0.9f, 1}, {0.25f, 0.12f, 0.20f, 1}},
};

// What a box gives, plus the position string that is passed on to the reward window.
struct MilestoneReward {
    ItemType type;
    std::uint16_t count;
    const char* pos;
};
// Indexed by box, in the same order as Milestones, so the two must be changed together.
constexpr MilestoneReward kRewards[3] = {
    {ItemType::Hint, 2, "diagonal_reward1"},
    {ItemType::Undo, 6, "diagonal_reward2"},
    {ItemType::Hint, 5, "diagonal_reward3"},
};

void SetShown(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}

// Gives null for an index outside the list, so a template with fewer than three boxes or labels is
// simply drawn without them.
template <class T>
T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : nullptr;
}

// The search resumes after the inserted value, so a value that itself contains the key is not
// replaced again.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

}  // namespace

// Parts count from 1. Stage STAGES_PER_PART is still part 1 and the one after it starts part 2;
// stages past the end stay in the last part, and stages below 1 count as part 1. The result is
// therefore a valid index into kLooks once 1 is subtracted.
std::int32_t DiagonalStageView::PartOf(std::int32_t stage) {
    if (stage < 1) return 1;
    return std::min<std::int32_t>((stage - 1) / STAGES_PER_PART + 1, PARTS);
}

// The stages at which the part's three boxes open, counted on from the end of the previous part:
// part 1 gives 5, 15 and STAGES_PER_PART.
std::array<std::int32_t, 3> DiagonalStageView::Milestones(std::int32_t part) {
    const std::int32_t base = STAGES_PER_PART * (part - 1);
    return {base + 5, base + 15, base + STAGES_PER_PART};
}

void DiagonalStageView::SkinUpdate() {
    ModesPanelWindow::SkinUpdate();
    ApplyPart();
}

// Draws what depends on the part alone: colours, milestone numbers, box sprites and the turning
// light. It runs on a skin change as well as on a refresh, so it has to be repeatable and must not
// touch which boxes are open.
void DiagonalStageView::ApplyPart() {
    const std::int32_t part = PartOf(mStage);
    const PartLook& look = kLooks[part - 1];
    if (bg) bg->SetColor(UIHelper::IsDarkMode() ? look.panelDark : look.panelLight);
    if (progressBar) progressBar->SetColor(look.bar);
    const auto marks = Milestones(part);
    for (int i = 0; i < 3; ++i) {
        if (engine::Text* t = At(milestoneText, i)) t->SetText(std::to_string(marks[static_cast<std::size_t>(i)]));
        // Part 2, first box, gives "tex_stage2_box_1", to which "_close" or "_open" is added.
        const std::string name = "tex_stage" + std::to_string(part) + "_box_" + std::to_string(i + 1);
        if (engine::Image* c = At(boxClose, i)) c->SetSprite(AssetLoader::LoadSprite(name + "_close", ATLAS_STAGE));
        if (engine::Image* o = At(boxOpen, i)) o->SetSprite(AssetLoader::LoadSprite(name + "_open", ATLAS_STAGE));
    }
    SetShown(topLight, part >= 2);
    if (part >= 2)
        StartLight();
    else if (mLight.IsActive())
        mLight.Kill();
}

void DiagonalStageView::StartLight() {
    // A light that is already turning is left alone, so repeated calls neither stack tweens nor
    // make it jump back to zero.
    if (mLight.IsActive() || !topLight) return;
    auto* rt = topLight->transform();
    rt->SetLocalEulerZ(0);
    // Half a turn each 6 s, at an even pace, for as long as the window shows.
    mLight = tween::DOLocalRotateZ(rt, 360, 2 * LIGHT_HALF_TURN_SECONDS)
                 .SetRelative(true)
                 .SetEase(tween::Ease::Linear)
                 .SetLoops(-1, tween::LoopType::Incremental);
}

void DiagonalStageView::SetBoxOpen(int box, bool open) {
    engine::Image* c = At(boxClose, box);
    engine::Image* o = At(boxOpen, box);
    SetShown(c, !open);
    SetShown(o, open);
    // Alpha goes back to 1 on both images because the fades in OpenMilestone leave the closed one
    // transparent, and it would stay invisible when shown again.
    if (c) c->SetColor(c->color().WithAlpha(1));
    if (o) o->SetColor(o->color().WithAlpha(1));
}

// A box still fading in does not count as open; the 0.99 limit leaves room for float rounding at
// the end of the fade.
bool DiagonalStageView::BoxShownOpen(int box) const {
    engine::Image* o = At(boxOpen, box);
    return o && o->gameObject()->activeSelf() && o->color().a > 0.99f;
}

void DiagonalStageView::OnOpen() {
    ModesPanelWindow::OnOpen();
    // A new number makes callbacks still pending from an earlier showing give up. Clearing
    // mContinued lets the continue button work once more.
    ++mShowing;
    mContinued = false;
    if (mSeq.IsActive()) mSeq.Kill();
    // Hidden rather than transparent: the enter animation makes every text opaque.
    SetShown(continueBtn, false);
    SetShown(continueText, false);
    Parlow::Scripts::Log::GameLogManager::Instance()->SendPopupLog("ShowStageChange");
    QuendraGame::UndoManager::Instance()->ClearSave();
    if (stagePar && stagePar->gameObject())
        for (auto* p : stagePar->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Play();
}

void DiagonalStageView::OnClose() {
    ModesPanelWindow::OnClose();
    // The reward and the continue button belong to this showing only.
    ++mShowing;
    // The fades of OpenMilestone and ShowContinue run in sequences of their own that this kill
    // does not reach; their callbacks stop themselves by comparing mShowing.
    if (mSeq.IsActive()) mSeq.Kill();
    if (mLight.IsActive()) mLight.Kill();
}

void DiagonalStageView::OnRefresh(const UIObjs& args) {
    if (!args.empty()) {
        // The first argument must hold exactly an int32. With any other type, or no arguments, the
        // previous stage is kept.
        if (const auto* n = std::any_cast<std::int32_t>(&args[0])) mStage = std::max<std::int32_t>(*n, 1);
    }
    // Must follow the assignment of mStage, since the part is worked out from it.
    ApplyPart();
    SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_STAGE_WIN));
    if (title) title->SetText(Replace(I18N::T("UI_STAGE_TITLE"), "%n1%", std::to_string(mStage)));
    // Widened to 64 bits before multiplying, so a high stage cannot overflow the product.
    if (bonusText) bonusText->SetText("+" + std::to_string(static_cast<std::int64_t>(mStage) * BONUS_PER_STAGE));
    if (progressBar)
        progressBar->SetFillAmount(static_cast<float>((mStage - 1) % STAGES_PER_PART) / STAGES_PER_PART);
    const auto marks = Milestones(PartOf(mStage));
    // A stage that is itself a milestone still shows its box closed, because OpenMilestone opens
    // it later. Stage 5 shows three closed boxes, stage 6 shows the first one open.
    if (mStage <= marks[0]) {
        for (int i = 0; i < 3; ++i) SetBoxOpen(i, false);
    } else if (mStage <= marks[1]) {
        SetBoxOpen(0, true);
        SetBoxOpen(1, false);
        SetBoxOpen(2, false);
    } else if (mStage <= marks[2]) {
        SetBoxOpen(0, true);
        SetBoxOpen(1, true);
        SetBoxOpen(2, false);
    }
}

// Waits 0.5 s after the enter animation before anything moves. A chain still in mSeq is killed
// first, so two can't run side by side.
void DiagonalStageView::OnCompleteEnterAnim() {
    ModesPanelWindow::OnCompleteEnterAnim();
    if (mSeq.IsActive()) mSeq.Kill();
    engine::Weak<DiagonalStageView> weak(this);
    mSeq = tween::Sequence::Create();
    mSeq.AppendInterval(kAfterEnter);
    mSeq.AppendCallback([weak, showing = mShowing] {
        if (auto* self = weak.get(); self && self->mShowing == showing) self->RunAfterEnter();
    });
    mSeq.SetTarget(this);
}

void DiagonalStageView::RunAfterEnter() {
    // The stage is read now, so a refresh just after opening counts.
    const std::int32_t stage = mStage;
    // At the last stage of a part the remainder is 0, and filling to it would run the bar
    // backwards, so the tween is left out.
    if (stage % STAGES_PER_PART != 0 && progressBar)
        tween::DOFillAmount(progressBar, static_cast<float>(stage % STAGES_PER_PART) / STAGES_PER_PART, kBarFill)
            .SetTarget(this);
    const auto marks = Milestones(PartOf(stage));
    const auto hit = std::find(marks.begin(), marks.end(), stage);
    const bool milestone = hit != marks.end();
    engine::Weak<DiagonalStageView> weak(this);
    mSeq = tween::Sequence::Create();
    if (milestone) {
        // The position among the milestones is the box index: stage 15 is the second mark of part
        // 1, so box 1 opens.
        const int box = static_cast<int>(hit - marks.begin());
        mSeq.InsertCallback(kBoxOpenAt, [weak, box, showing = mShowing] {
            if (auto* self = weak.get(); self && self->mShowing == showing) self->OpenMilestone(box);
        });
    }
    // Added to the 0.5 s wait before this method, the caption starts 4 s after the enter animation
    // at a milestone and 2.5 s after it otherwise.
    mSeq.InsertCallback(milestone ? kContinueAtMilestone : kContinueOtherwise, [weak, showing = mShowing] {
        if (auto* self = weak.get(); self && self->mShowing == showing) self->ShowContinue();
    });
    mSeq.SetTarget(this);
}

// Crossfades one box in two steps, closed image out and then open image in, and asks for the
// reward window once both are done. The box must be 0 to 2, as it indexes kRewards unchecked.
void DiagonalStageView::OpenMilestone(int box) {
    engine::Image* c = At(boxClose, box);
    engine::Image* o = At(boxOpen, box);
    if (o) {
        // Made transparent before it is activated, so the open box does not flash at full strength
        // ahead of its fade.
        o->SetColor(o->color().WithAlpha(0));
        SetShown(o, true);
    }
    engine::Weak<DiagonalStageView> weak(this);
    auto open = tween::Sequence::Create();
    if (c) open.Append(tween::DOFade(c, 0, kBoxFade));
    if (o) open.Append(tween::DOFade(o, 1, kBoxFade));
    open.AppendCallback([weak, box, showing = mShowing] {
        auto* self = weak.get();
        if (!self || self->mShowing != showing) return;
        // Settles the final state after the fades: the closed image is hidden and gets its alpha
        // back for the next showing.
        self->SetBoxOpen(box, true);
        const MilestoneReward& r = kRewards[box];
        if (auto* ui = UIManager::Instance())
            if (UIWindowBase* reward = ui->OpenUIWindow(ChapRewardUI::kFullClassName, true))
                reward->Refresh({RewardDataWrapper({{r.type, r.count}}, true), std::string(r.pos)});
    });
    open.SetTarget(this);
}

// Fades the caption in and activates the button only afterwards, so a tap during the 1 s fade
// cannot continue. Without a caption the button follows at once.
void DiagonalStageView::ShowContinue() {
    if (mStage == 2) {
        auto* facade = GameFacade::Instance();
        auto* p = facade ? facade->UserProxy() : nullptr;
        // The notification permission is asked for at stage 2 only, and only while no more than
        // two stages are passed. PopNoti is set before the request, so a later pass through here
        // does not ask again while it stays set.
        if (p && p->PassStageNum() <= 2 && !p->PopNoti()) {
            p->SetPopNoti(true);
            Parlow::Scripts::Native::NativeManager::Instance()->RequestNotificationPermissionOnAndroid13();
        }
    }
    engine::Weak<DiagonalStageView> weak(this);
    auto show = tween::Sequence::Create();
    if (continueText) {
        continueText->SetColor(continueText->color().WithAlpha(0));
        SetShown(continueText, true);
        show.Append(tween::DOFade(continueText, 1, kCaptionFade));
    }
    show.AppendCallback([weak, showing = mShowing] {
        if (auto* self = weak.get(); self && self->mShowing == showing) SetShown(self->continueBtn, true);
    });
    show.SetTarget(this);
}

void DiagonalStageView::OnContinueClick() {
    // A second tap while the window is closing would otherwise start the next stage twice; the
    // flag is cleared in OnOpen.
    if (mContinued) return;
    mContinued = true;
    EventManager::Send(GameEvents::DiagonalStartNextStage{});
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

// Ties the template's field names to the members and pairs the window with its mediator. A new
// template field needs a line here too.
void DiagonalStageView::RegisterType() {
    RegisterWindowType<DiagonalStageView>()
        .Field("bg", &DiagonalStageView::bg)
        .Field("title", &DiagonalStageView::title)
        .Field("bonusText", &DiagonalStageView::bonusText)
        .Field("progressBar", &DiagonalStageView::progressBar)
        .Field("topLight", &DiagonalStageView::topLight)
        .Field("boxClose", &DiagonalStageView::boxClose)
        .Field("boxOpen", &DiagonalStageView::boxOpen)
        .Field("milestoneText", &DiagonalStageView::milestoneText)
        .Field("continueText", &DiagonalStageView::continueText)
        .Field("continueBtn", &DiagonalStageView::continueBtn)
        .Field("stagePar", &DiagonalStageView::stagePar);
    UIWindowRegistry::RegisterMediator<DiagonalStageView, DiagonalStageViewMediator>();
}

// The click can be bound this early because the button stays hidden until ShowContinue has
// finished its fade.
void DiagonalStageViewMediator::OnRegister() {
    DiagonalStageView* view = mView.get();
    if (!view) return;
    BindClick(view, view->continueBtn, &DiagonalStageView::OnContinueClick);
}

}  // namespace Quendra::UI
