/*
 * Animates one pooled toast. Init must come before Show, because it undoes what the last use left
 * behind, and Show then waits, rises and fades on one tween sequence. That sequence also tells the
 * caller when the next toast may start, and hands the object back to the pool at its end.
 */
#include "CommonFloatTipsUI.h"

#include "UIWindowFields.h"
#include "frame/ParlowConst.h"
#include "frame/assets/PoolManager.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Shortcuts.h"

namespace Quendra::UI {

namespace {
// The tween may outlive the graphic, so both accessors go through a weak pointer.
tween::Tween FadeOut(engine::Graphic* g, float seconds) {
    engine::Weak<engine::Graphic> weak(g);
    return tween::To([weak] { return weak ? weak->color().a : 0.0f; },
                     [weak](float a) {
                         if (weak) weak->SetAlpha(a);
                     },
                     0.0f, seconds)
        .SetTarget(g);
}
}  // namespace

// The previous run ended with alpha 0 and a raised position; without this reset a reused toast
// would be invisible.
void CommonFloatTipsUI::Init(const std::string& msg) {
    if (msgBg) msgBg->SetColor(engine::Color::White());
    if (msgText) msgText->SetColor(engine::Color::White());
    transform()->SetLocalPosition({0, 0, 0});
    if (msgText) msgText->SetText(msg);
}

void CommonFloatTipsUI::Show(std::function<void()> callback) {
    engine::Weak<CommonFloatTipsUI> self(this);
    rx::Timer(START_DELAY)
        .Subscribe([self, callback] {
            CommonFloatTipsUI* t = self.get();
            if (!t) return;
            engine::RectTransform* rt = t->transform();
            tween::Sequence seq = tween::Sequence::Create();
            seq.Append(tween::DOMoveY(rt, rt->position().y + RISE_WORLD_UNITS, RISE_SECONDS));
            // Inserted at 0, the fades run alongside the rise: alpha reaches 0 after 0.8 s, while
            // the object stays out of the pool until the rise ends at 1.5 s.
            if (t->msgBg) seq.Insert(0, FadeOut(t->msgBg, FADE_SECONDS));
            if (t->msgText) seq.Insert(0, FadeOut(t->msgText, FADE_SECONDS));
            seq.InsertCallback(static_cast<float>(NEXT_AFTER), [callback] {
                if (callback) callback();
            });
            seq.OnComplete([self] {
                if (CommonFloatTipsUI* done = self.get())
                    Pool::PoolManager::Instance()->Return(ParlowConst::Res::PREFAB_COMMON_FLOAT_TIPS, done->gameObject());
            });
            t->mSeq = seq;
        })
        .AddTo(gameObject());
}

void CommonFloatTipsUI::RegisterType() {
    RegisterWindowType<CommonFloatTipsUI>()
        .Field("msgText", &CommonFloatTipsUI::msgText)
        .Field("msgBg", &CommonFloatTipsUI::msgBg);
}

}  // namespace Quendra::UI
