#pragma once
#include <functional>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// The completed card with its reward; collecting closes it, then the map goes on.
class CompleteCardRewardView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.CompleteCardRewardView")

    engine::Image* cardImage = nullptr;
    engine::Button* collectBtn = nullptr;
    std::function<void()> mCloseCallback;

    void Awake() override;
    void OnOpen() override;
    // Arguments: [close callback].
    void OnRefresh(const UIObjs& args) override;
    void SkinUpdate() override;
    // The reward is there to be collected: the back key does nothing.
    void OnBackPressed() override {}
    void ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) override;

    // Acts once per opening.
    void OnCollectClick();

    static void RegisterType();

private:
    bool mCollected = false;
};

class CompleteCardRewardViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "CompleteCardRewardViewMediator";
    explicit CompleteCardRewardViewMediator(CompleteCardRewardView* view);
    void OnRegister() override;

private:
    engine::Weak<CompleteCardRewardView> mView;
};

}  // namespace Quendra::UI
