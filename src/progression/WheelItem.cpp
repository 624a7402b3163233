/*
 * Animates one wheel segment: its count label and the highlight that plays on a win. Start saves
 * the highlight's resting place, which MoveFanImage needs to begin again from the same spot. Both
 * animations kill running tweens and reset what those had changed before they start, and their
 * callbacks hold weak references because the objects can be gone when a tween ends.
 */
#include "WheelItem.h"

#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiTweens.h"

namespace Quendra::UI {

void WheelItem::Start() {
    if (fanImage) mPos = fanImage->transform()->anchoredPosition3D();
}

// mCount changes at once, even without a label; the text may follow later. From 3 to 4 the old
// "x3" grows to 1.2 over 0.5 s, turns into "x4" at its largest and shrinks back in 0.1 s. From 0
// to 1, or from 3 to 5, the text is set directly.
void WheelItem::SetCount(std::int32_t count) {
    const std::int32_t old = mCount;
    mCount = count;
    if (!countText) return;
    const std::string label = "x" + std::to_string(count);
    auto* rt = countText->transform();
    tween::KillAll(rt);
    rt->SetLocalScale({1, 1, 1});
    if (old != 0 && count == old + 1) {
        engine::Weak<engine::Text> text(countText);
        tween::DOScale(rt, 1.2f, 0.5f).SetEase(tween::Ease::OutBack).OnComplete([text, label] {
            engine::Text* t = text.get();
            if (!t) return;
            t->SetText(label);
            tween::DOScale(t->transform(), 1.0f, 0.1f).SetEase(tween::Ease::InBack);
        });
    } else {
        countText->SetText(label);
    }
}

void WheelItem::MoveFanImage() {
    if (!fanImage) return;
    auto* rt = fanImage->transform();
    tween::KillAll(rt);
    // The slide runs on the transform and the fade on the image, so both are cleared.
    tween::KillAll(fanImage);
    rt->SetAnchoredPosition3D(mPos);
    fanImage->SetAlpha(1);
    fanImage->gameObject()->SetActive(true);
    if (refreshPar) refreshPar->gameObject()->SetActive(false);
    engine::Weak<engine::Image> fan(fanImage);
    engine::Weak<engine::ParticleSystem> par(refreshPar);
    tween::DOAnchorPosY(rt, 0, 0.5f).SetEase(tween::Ease::OutQuint).OnComplete([fan, par] {
        if (engine::ParticleSystem* p = par.get()) p->gameObject()->SetActive(false);
        engine::Image* f = fan.get();
        if (!f) return;
        tween::DOFade(f, 0, 0.2f).OnComplete([fan] {
            if (engine::Image* g = fan.get()) g->gameObject()->SetActive(false);
        });
    });
    if (refreshPar)
        rx::Timer(0.01).Subscribe([par] {
            if (engine::ParticleSystem* p = par.get()) {
                p->gameObject()->SetActive(true);
                p->Play();
            }
        }).AddTo(gameObject());
}

// The shift is relative, so raising and resetting must pair up: an order of 10 goes to 13 and
// back, but two raises in a row leave 16.
void WheelItem::ShiftOrders(int by) {
    for (engine::Canvas* c : {bgCanvas, maskCanvas, textCanvas, itemCanvas})
        if (c) c->sortingOrder += by;
}

void WheelItem::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<WheelItem>("WheelItem")
        .Field("itemType", &WheelItem::itemType)
        .Field("countText", &WheelItem::countText)
        .Field("glow", &WheelItem::glow)
        .Field("fanImage", &WheelItem::fanImage)
        .Field("refreshPar", &WheelItem::refreshPar)
        .Field("bgCanvas", &WheelItem::bgCanvas)
        .Field("maskCanvas", &WheelItem::maskCanvas)
        .Field("textCanvas", &WheelItem::textCanvas)
        .Field("itemCanvas", &WheelItem::itemCanvas);
}

}  // namespace Quendra::UI
