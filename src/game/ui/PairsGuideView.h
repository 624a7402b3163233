#pragma once
#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// A page of the tutorial's older steps: on to the next step, or leave the tutorial.
class PairsGuideView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.PairsGuideView")

    engine::Button* next = nullptr;
    engine::Button* skip = nullptr;

    void Awake() override;
    void SkinUpdate() override;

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
