#pragma once
#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/ParticleSystem.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// Announces the next stage after a cleared board, then closes and starts it (DiagonalStartNextStage).
class CalendarStageChangeView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.CalendarStageChangeView")

    engine::Text* stageText = nullptr;
    engine::ParticleSystem* stagePar = nullptr;

    void OnOpen() override;
    // Closed from outside (the game left or restarted): the rest of the banner, callback included, never runs.
    void OnClose() override;
    void OnBackPressed() override {}
    bool IsPlaying() const { return mSeq.IsActive(); }

    static void RegisterType();

private:
    tween::Sequence mSeq;
    bool mFinishing = false;  // the sequence's own last step is closing the banner
};

class CalendarStageChangeViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "CalendarStageChangeViewMediator";
    explicit CalendarStageChangeViewMediator(CalendarStageChangeView* view) : mvc::Mediator(NAME, view) {}
};

}  // namespace Quendra::UI
