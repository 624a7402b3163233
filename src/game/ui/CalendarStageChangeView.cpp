/*
 * Plays the stage announcement as one tween sequence of three seconds: the caption grows in,
 * holds, then swells and fades. Opening the window writes the caption and builds the sequence; its
 * last callback closes the window and then sends the event that starts the next stage. A flag lets
 * the closing handler tell that close from one made elsewhere, and only the latter kills the
 * sequence.
 */
#include "CalendarStageChangeView.h"

#include <string>

#include "frame/ConstDefine.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameManager.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiTweens.h"

namespace Quendra::UI {

namespace {
void PlayWithChildren(engine::ParticleSystem* ps) {
    if (!ps || !ps->gameObject()) return;
    for (auto* p : ps->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Play();
}
}  // namespace

void CalendarStageChangeView::OnOpen() {
    UIWindowBase::OnOpen();
    if (mSeq.IsActive()) mSeq.Kill();
    if (!stageText) return;
    // The stage is read before the session raises it: after stage 4 the banner says 5.
    std::string caption = I18N::T("UI_MAIN_STAGE");
    const std::string next = std::to_string(QuendraGame::GameManager::Instance()->Stage() + 1);
    // Each search resumes behind the digits just put in, so they are not scanned again and the
    // loop ends. The 4 is the length of the mark: "Stage %n1%" at stage 4 becomes "Stage 5".
    for (auto at = caption.find("%n1%"); at != std::string::npos; at = caption.find("%n1%", at + next.size()))
        caption.replace(at, 4, next);
    stageText->SetText(caption);
    stageText->SetColor(ConstDefine::LIGHTMODE_BLUE_COLOR.WithAlpha(0));
    auto* rt = stageText->transform();
    rt->SetLocalScale({0, 0, 1});

    engine::Weak<CalendarStageChangeView> weak(this);
    mSeq = tween::Sequence::Create();
    mSeq.Append(tween::DOScale(rt, 1, 1).SetEase(tween::Ease::OutQuint));
    mSeq.Join(tween::DOFade(stageText, 1, 1).SetEase(tween::Ease::OutQuint));
    // Placed at an absolute time, 0.2 s into the growth, so it adds nothing to the length and the
    // hold still begins at 1 s.
    mSeq.InsertCallback(0.2f, [weak] {
        auto* self = weak.get();
        if (!self) return;
        PlayWithChildren(self->stagePar);
        if (auto* facade = GameFacade::Instance())
            facade->SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_STAGE_WIN));
    });
    mSeq.AppendInterval(1);
    mSeq.Append(tween::DOScale(rt, 1.5f, 1).SetEase(tween::Ease::OutCubic));
    mSeq.Join(tween::DOFade(stageText, 0, 1).SetEase(tween::Ease::OutCubic));
    mSeq.AppendCallback([weak] {
        if (auto* self = weak.get()) {
            // Without the flag, OnClose would kill the sequence while it is still running this
            // very callback.
            self->mFinishing = true;
            if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(self, false);
            self->mFinishing = false;
        }
        EventManager::Send(GameEvents::DiagonalStartNextStage{});
    });
    mSeq.SetTarget(this);
}

void CalendarStageChangeView::OnClose() {
    UIWindowBase::OnClose();
    if (!mFinishing && mSeq.IsActive()) mSeq.Kill();
}

void CalendarStageChangeView::RegisterType() {
    RegisterWindowType<CalendarStageChangeView>()
        .Field("stageText", &CalendarStageChangeView::stageText)
        .Field("stagePar", &CalendarStageChangeView::stagePar);
    UIWindowRegistry::RegisterMediator<CalendarStageChangeView, CalendarStageChangeViewMediator>();
}

}  // namespace Quendra::UI
