/*
 * Carries a strip with a title and a score from the left across the screen and runs a caller's
 * callback once it has gone. Opening only parks the strip outside the screen; the refresh brings
 * the score and callback, fills the texts and starts the slide, so an opened banner must also be
 * refreshed. The sequence's last step closes the window before calling back, while a close from
 * elsewhere kills the sequence and drops the callback.
 */
#include "ChallengeTargetBannerView.h"

#include <cstdio>
#include <string>

#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/assets/AssetLoader.h"
#include "frame/ui/UIAnimationHelper.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameManager.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/tween/Shortcuts.h"

namespace Quendra::UI {

namespace {
constexpr engine::Color kDarkText{199.0f / 255, 187.0f / 255, 210.0f / 255, 1};
constexpr engine::Color kLightTitle{248.0f / 255, 248.0f / 255, 252.0f / 255, 1};
constexpr engine::Color kLightScore{82.0f / 255, 120.0f / 255, 208.0f / 255, 1};

// Accepts either integer width, since any_cast matches the exact type and does not convert. The
// flag tells a real score of 0 from the 0 returned for another type or an empty value.
std::int64_t ScoreArg(const std::any& v, bool& ok) {
    ok = true;
    if (auto* i = std::any_cast<std::int32_t>(&v)) return *i;
    if (auto* l = std::any_cast<std::int64_t>(&v)) return *l;
    ok = false;
    return 0;
}
}  // namespace

void ChallengeTargetBannerView::Awake() {
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void ChallengeTargetBannerView::OnInit() {
    if (!bg) return;
    auto* canvas = QuendraAPIExtension::GetComponentExt<engine::Canvas>(bg->gameObject());
    QuendraAPIExtension::SetLayer(canvas, "PopUp", 1);
}

float ChallengeTargetBannerView::ScreenWidth() const {
    float w = 0;
    if (auto* ui = UIManager::Instance()) w = ui->GetRealGameSize().x;
    return w > 0 ? w : 1080.0f;
}

void ChallengeTargetBannerView::SetStripOffset(float x) {
    if (!bg) return;
    // Both edges get the same x, so the strip moves without changing its width; the y offsets are
    // written back as they were.
    bg->SetOffsetMin({x, bg->offsetMin().y});
    bg->SetOffsetMax({x, bg->offsetMax().y});
}

float ChallengeTargetBannerView::StripOffsetX() const { return bg ? bg->offsetMin().x : 0; }

void ChallengeTargetBannerView::OnOpen() {
    UIWindowBase::OnOpen();
    if (mSeq.IsActive()) mSeq.Kill();
    if (!bg) return;
    bg->SetAnchors({0, 0.5f}, {1, 0.5f});
    bg->SetSizeDelta({0, STRIP_HEIGHT});
    bg->SetAnchoredPosition({0, 0});
    // Parks the strip left of the screen at once, so nothing shows between opening and the
    // refresh: at width 1080 the offset is -1090.
    SetStripOffset(-OFFSCREEN_GAP - ScreenWidth());
}

void ChallengeTargetBannerView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    UIHelper::ChangeImages(allImages);
    const bool dark = UIHelper::IsDarkMode();
    if (bgImage)
        if (auto s = AssetLoader::LoadSprite(dark ? "tex_target_banner_bg_d" : "tex_target_banner_bg_l")) bgImage->SetSprite(s);
    if (scoreTitleText) scoreTitleText->SetColor(dark ? kDarkText : kLightTitle);
    if (scoreText) scoreText->SetColor(dark ? kDarkText : kLightScore);
}

void ChallengeTargetBannerView::OnRefresh(const UIObjs& args) {
    UIWindowBase::OnRefresh(args);
    bool ok = false;
    const std::int64_t score = args.empty() ? 0 : ScoreArg(args[0], ok);
    if (!ok) std::fprintf(stderr, "ChallengeTargetBannerView: the first argument is not a score\n");
    Callback callback;
    if (args.size() > 1) {
        // The stored type must be exactly Callback: a bare lambda does not match, is reported, and
        // the banner then plays with no callback.
        if (const auto* cb = std::any_cast<Callback>(&args[1]))
            callback = *cb;
        else
            std::fprintf(stderr, "ChallengeTargetBannerView: the callback is not a ChallengeTargetBannerView::Callback\n");
    }

    if (scoreText) scoreText->SetText(UIAnimationHelper::FormatN0(score));
    const auto type = QuendraGame::GameManager::Instance()->GameType();
    if (scoreTitleText)
        scoreTitleText->SetText(I18N::T(type == QuendraGame::GameType::Normal ? "UI_GAME_BEST_SCORE" : "UI_GAME_TARGET_SCORE"));
    SkinUpdate();

    if (auto* facade = GameFacade::Instance())
        facade->SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_GOAL_DISPLAY));

    if (mSeq.IsActive()) mSeq.Kill();
    if (!bg) {
        // With no strip to move, the callback runs inside this very call, so a caller must be
        // ready for it before refreshing.
        if (callback) callback();
        return;
    }
    const float w = ScreenWidth();
    SetStripOffset(-OFFSCREEN_GAP - w);
    engine::Weak<ChallengeTargetBannerView> weak(this);
    auto move = [weak](float to, float dur) {
        return tween::To([weak] { auto* s = weak.get(); return s ? s->StripOffsetX() : 0.0f; },
                         [weak](float x) {
                             if (auto* s = weak.get()) s->SetStripOffset(x);
                         },
                         to, dur)
            .SetEase(tween::Ease::Linear);
    };
    mSeq = tween::Sequence::Create();
    // In seconds: wait 0.2, slide in 0.25, hold 0.8, slide out 0.2, wait 0.3, so the callback
    // comes after 1.75. At width 1080 the offset runs from -1090 to 0 and on to 1090.
    mSeq.AppendInterval(0.2f);
    mSeq.Append(move(0, 0.25f));
    mSeq.AppendInterval(0.8f);
    mSeq.Append(move(w + OFFSCREEN_GAP, 0.2f));
    mSeq.AppendInterval(0.3f);
    mSeq.AppendCallback([weak, callback] {
        if (auto* self = weak.get()) {
            self->mFinishing = true;
            if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(self, false);
            self->mFinishing = false;
        }
        // Comes after the close, so whatever the callback starts does not begin under a banner
        // that is still open.
        if (callback) callback();
    });
    mSeq.SetTarget(this);
}

void ChallengeTargetBannerView::OnClose() {
    UIWindowBase::OnClose();
    if (!mFinishing && mSeq.IsActive()) mSeq.Kill();
}

void ChallengeTargetBannerView::RegisterType() {
    RegisterWindowType<ChallengeTargetBannerView>()
        .Field("bg", &ChallengeTargetBannerView::bg)
        .Field("bgImage", &ChallengeTargetBannerView::bgImage)
        .Field("scoreTitleText", &ChallengeTargetBannerView::scoreTitleText)
        .Field("scoreText", &ChallengeTargetBannerView::scoreText);
    UIWindowRegistry::RegisterMediator<ChallengeTargetBannerView, ChallengeTargetBannerViewMediator>();
}

}  // namespace Quendra::UI
