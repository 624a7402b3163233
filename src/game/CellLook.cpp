/*
 * Draws the looks of a cell from the parts passed in and keeps no state of its own. Missing images
 * and texts are tolerated throughout, so a template may leave parts out. Effects that outlast the
 * call hold their objects weakly and check them again in each callback.
 */
#include "CellLook.h"

#include <string>

#include "frame/ConstDefine.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/assets/AssetLoader.h"
#include "frame/ui/UIHelper.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiTweens.h"

namespace QuendraGame::CellLook {

using Quendra::ConstDefine;

void Show(engine::Component* part, bool on) {
    // Compares the object's own active flag first, so repeated calls do not toggle it needlessly.
    if (part && part->gameObject()->activeSelf() != on) part->gameObject()->SetActive(on);
}

void LiveDigit(engine::Text* num, std::int32_t val, bool dark) {
    // For an empty cell the old text and colour stay; hiding the digit is up to the caller.
    if (val == -1 || !num) return;
    num->SetText(std::to_string(val));
    num->SetColor(dark ? ConstDefine::DARK_GRID_NUM_COLOR : engine::Color::Black());
}

void ClearedDigit(engine::Text* num, std::int32_t val, bool animFade) {
    if (val == -1 || !num) return;
    num->SetText(std::to_string(val));
    // The text changes at once in either case; only the colour takes 0.25 seconds to reach grey.
    if (animFade)
        tween::DOColor(num, ConstDefine::GRAY_COLOR_W, 0.25f).SetEase(tween::Ease::Linear);
    else
        num->SetColor(ConstDefine::GRAY_COLOR_W);
}

// Shrinks the digit to 0.55 in 0.15 seconds, then grows it to 0.9 in 0.2, so it rests slightly
// below full size after 0.35 seconds. The curve shapes only the second part.
void PlaySelectAnim(engine::Text* num, const tween::AnimationCurve& curve) {
    if (!num) return;
    auto* rt = num->transform();
    tween::Sequence seq = tween::Sequence::Create();
    seq.Append(tween::DOScale(rt, engine::Vector3{0.55f, 0.55f, 1}, 0.15f).SetEase(tween::Ease::InCubic));
    tween::Tween back = tween::DOScale(rt, engine::Vector3{0.9f, 0.9f, 1}, 0.2f);
    if (!curve.empty()) back.SetEase(curve);
    seq.Append(back);
    seq.SetTarget(rt);
}

void SkinBackgrounds(engine::Image* selectedBg, engine::Image* hintBg, bool dark) {
    for (engine::Image* image : {selectedBg, hintBg}) {
        if (!image || !image->sprite()) continue;
        const std::string wanted = Quendra::UI::UIHelper::SkinSpriteName(image->sprite()->name, dark);
        // The sprite already fits the skin, so no load is needed.
        if (wanted == image->sprite()->name) continue;
        // When the load fails the old sprite stays, rather than leaving the image blank.
        if (auto sprite = Quendra::AssetLoader::LoadSprite(wanted)) image->SetSprite(sprite);
    }
}

void ShowSelection(engine::Image* selectedBg, engine::Image* hintBg) {
    if (selectedBg) {
        Show(selectedBg, true);
        // A flash or clear effect may have left the alpha at 0, and activating the object alone
        // would not make it visible.
        selectedBg->SetAlpha(1);
    }
    Show(hintBg, false);
}

void PlayClearEffect(engine::Component* owner, engine::Image* selectedBg, std::function<void()> onStart) {
    engine::Weak<engine::Component> self(owner);
    tween::Sequence seq = tween::Sequence::Create();
    if (selectedBg) seq.Append(tween::DOFade(selectedBg, 0, 0.3f).SetEase(tween::Ease::Linear));
    seq.SetTarget(owner);
    // The sound and then onStart run as the effect begins, not when the fade is over. Both are
    // skipped if the owner is gone by then.
    seq.OnStart([self, onStart = std::move(onStart)] {
        if (!self.get()) return;
        if (auto* facade = Quendra::GameFacade::Instance())
            facade->SendNotification(Quendra::NotiName::PLAY_SOUND,
                                     std::string(Quendra::ParlowConst::Res::SND_GAME_NUM_CLEAR_W));
        if (onStart) onStart();
    });
}

// Fades in for 0.3 seconds and out for another 0.3. Only the first half is returned: the second is
// created when the first completes, so a caller waiting on or killing the returned tween deals
// with the fade-in alone.
tween::Tween SelectionFlash(engine::Image* selectedBg, std::function<bool()> keepShown) {
    if (!selectedBg) return {};
    engine::Weak<engine::Image> image(selectedBg);
    // Always from 0, whatever alpha the image had.
    tween::Tween first = tween::To([] { return 0.0f; },
                                   [image](float a) {
                                       if (engine::Image* i = image.get()) i->SetAlpha(a);
                                   },
                                   1.0f, 0.3f)
                             .SetEase(tween::Ease::Linear)
                             .SetTarget(selectedBg);
    // Activation waits for the tween to start, so a flash queued behind a delay does not show its
    // background early.
    first.OnStart([image] {
        if (engine::Image* i = image.get()) {
            Show(i, true);
            i->SetAlpha(0);
        }
    });
    first.OnComplete([image, keepShown = std::move(keepShown)] {
        engine::Image* i = image.get();
        if (!i) return;
        tween::DOFade(i, 0, 0.3f).SetEase(tween::Ease::Linear).OnComplete([image, keepShown] {
            engine::Image* j = image.get();
            // keepShown is asked at the very end, so it reflects the state at that moment; without
            // one the image is always hidden.
            if (j && !(keepShown && keepShown())) Show(j, false);
        });
    });
    return first;
}

}  // namespace QuendraGame::CellLook
