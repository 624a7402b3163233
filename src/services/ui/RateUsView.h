#pragma once
#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// Asks the player for a rating after a game: up-vote starts the store's review, either answer closes.
class RateUsView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.RateUsView")

    engine::Button* closeBtn = nullptr;
    engine::Button* downVoteBtn = nullptr;
    engine::Button* upVoteBtn = nullptr;
    engine::Text* desc = nullptr;
    engine::Text* title = nullptr;

    void Awake() override;
    void SkinUpdate() override;

    void CloseWithAnim();
    void OnUpVote();

    static void RegisterType();
};

class RateUsViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "RateUsViewMediator";
    explicit RateUsViewMediator(RateUsView* view);
    void OnRegister() override;

private:
    engine::Weak<RateUsView> mView;
};

}  // namespace Quendra::UI
