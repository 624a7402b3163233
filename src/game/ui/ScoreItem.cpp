/*
 * Fills and animates a floating score label. Init sets the text and hue, PlayFlyAnim then runs a
 * single tween sequence of 1.9 seconds, and Stop ends it. The sequence handle is the only state,
 * so a label has at most one flight at a time.
 */
#include "ScoreItem.h"

#include <string>

#include "frame/QuendraAPIExtension.h"
#include "frame/ui/UIHelper.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/tween/Shortcuts.h"

namespace QuendraGame {

namespace {
constexpr engine::Color kDarkColor{16.0f / 255, 255.0f / 255, 235.0f / 255, 1};
constexpr engine::Color kLightColor{40.0f / 255, 84.0f / 255, 181.0f / 255, 1};
}  // namespace

void ScoreItem::Init(std::int32_t score) {
    if (!scoreText) return;
    scoreText->SetText("+" + std::to_string(score));
    engine::Color c = Quendra::UI::UIHelper::IsDarkMode() ? kDarkColor : kLightColor;
    // The label starts transparent; only the hue changes here.
    scoreText->SetColor(c.WithAlpha(scoreText->color().a));
}

void ScoreItem::PlayFlyAnim(std::function<void()> onDone) {
    Stop();
    auto* rt = transform();
    engine::GameObject* go = gameObject();
    if (!rt || !go) return;
    // Read at the start of the flight, so the label must be placed before the call. From y = 2 it
    // rises to 2.6 in 0.4 s, holds for 0.5 s, then drifts to 2.95 in 1 s. Without a transform or
    // an object no flight starts and onDone is not called.
    float y = rt->position().y;
    tween::Sequence seq = tween::Sequence::Create();
    seq.Append(Quendra::QuendraAPIExtension::FadeToChildren(go, 1, 0.4f, tween::Ease::OutCubic));
    // Join runs a tween beside the appended one, so fade, rise and growth share the first 0.4 s.
    seq.Join(tween::DOMoveY(rt, y + RISE, 0.4f).SetEase(tween::Ease::OutCubic));
    seq.Join(tween::DOScale(rt, GROWTH, 0.4f));
    seq.AppendInterval(0.5f);
    seq.Append(tween::DOMoveY(rt, y + RISE + DRIFT, 1).SetEase(tween::Ease::OutCubic));
    seq.Join(Quendra::QuendraAPIExtension::FadeToChildren(go, 0, 1, tween::Ease::OutCirc));
    seq.SetTarget(this);
    if (onDone) seq.OnComplete(std::move(onDone));
    mFly = seq;
}

void ScoreItem::Stop() {
    if (mFly.IsActive()) mFly.Kill();
    mFly = {};
}

void ScoreItem::RegisterType() {
    engine::TypeRegistry::Instance().Register<ScoreItem>("ScoreItem").Field("scoreText", &ScoreItem::scoreText);
}

}  // namespace QuendraGame
