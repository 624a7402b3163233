#pragma once
#include "game/ui/ModesShared.h"
#include "platform/engine/ui/Button.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// A page of the tutorial's older steps: on to the next step, or leave the tutorial.
class PairsGuideView : public ModesPanelWindow {
public:
    QUENDRA_WINDOW("Quendra.UI.PairsGuideView")

    engine::Button* next = nullptr;
    engine::Button* skip = nullptr;


    void OnNextClick();
    void OnSkipClick();

    static void RegisterType();
};

class PairsGuideViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "PairsGuideViewMediator";
    explicit PairsGuideViewMediator(PairsGuideView* view) : mvc::Mediator(NAME, view), mView(view) {}
    void OnRegister() override;

private:
    engine::Weak<PairsGuideView> mView;
};

}  // namespace Quendra::UI
