#pragma once
#include <cstdint>
#include <functional>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// Slides the best score (normal games) or the target (challenges, event levels) across the screen when
// a game opens, then closes and runs its callback. Refreshed with (int32 score, Callback).
class ChallengeTargetBannerView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.ChallengeTargetBannerView")

    // The one callback type the banner takes, so the game it stands before always starts.
    using Callback = std::function<void()>;

    engine::RectTransform* bg = nullptr;
    engine::Image* bgImage = nullptr;
    engine::Text* scoreTitleText = nullptr;
    engine::Text* scoreText = nullptr;

    static constexpr float STRIP_HEIGHT = 470;
    static constexpr float OFFSCREEN_GAP = 10;

    void Awake() override;
    void OnInit() override;
    void OnOpen() override;
    // Closed from outside (the game left or restarted): the rest of the banner, callback included, never runs.
    void OnClose() override;
    void OnRefresh(const UIObjs& args) override;
    void OnBackPressed() override {}
    void SkinUpdate() override;

    // The strip's horizontal offset (both edges), for checks of where it is.
    float StripOffsetX() const;
    bool IsPlaying() const { return mSeq.IsActive(); }

    static void RegisterType();

private:
    float ScreenWidth() const;
    void SetStripOffset(float x);
    tween::Sequence mSeq;
    bool mFinishing = false;  // the sequence's own last step is closing the banner
};

class ChallengeTargetBannerViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "ChallengeTargetBannerViewMediator";
    explicit ChallengeTargetBannerViewMediator(ChallengeTargetBannerView* view) : mvc::Mediator(NAME, view) {}
};

}  // namespace Quendra::UI
