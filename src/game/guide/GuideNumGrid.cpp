/*
 * Handles one tutorial cell: its taps, its digit, its hints and its looping arrow. A pointer-down
 * goes to GameGuideManager::SelectGrid, and the manager is told when the cell is destroyed. A
 * value of -1 stands for an empty cell, and mCleared decides whether a digit is drawn as live or
 * as cleared. Tweens are ended before the parts they move are put back, since a running tween
 * would overwrite the restored state.
 */
#include "GuideNumGrid.h"

#include <algorithm>
#include <string>

#include "frame/ConstDefine.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/assets/AssetLoader.h"
#include "frame/assets/PoolManager.h"
#include "frame/ui/UIHelper.h"
#include "game/CellLook.h"
#include "game/guide/GameGuideManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiTweens.h"

namespace QuendraGame {

using Quendra::ConstDefine;

namespace {

struct Registrar {
    Registrar() { GuideNumGrid::RegisterType(); }
} gRegistrar;

// Tweens may be targeted at the component or at its transform, so both are searched.
void KillTweensOf(engine::Component* c) {
    if (!c) return;
    tween::KillAll(c);
    tween::KillAll(c->transform());
}

}  // namespace

void GuideNumGrid::RegisterType() {
    auto type = engine::TypeRegistry::Instance().Register<GuideNumGrid>("GuideNumGrid");
    BindParts(type);
    type.Field("gridBigHintBg", &GuideNumGrid::gridBigHintBg).Field("arrow", &GuideNumGrid::arrow);
}

void GuideNumGrid::Awake() {
    // Without a gridBg the cell gets no trigger and cannot be tapped.
    if (!gridBg) return;
    auto* trigger = gridBg->gameObject()->GetOrAddComponent<engine::EventTrigger>();
    engine::Weak<GuideNumGrid> self(this);
    // The trigger lives on a child of the cell, so the subscription ends with the cell.
    trigger->onPointerDown.Connect([self](const engine::PointerEventData&) {
        if (GuideNumGrid* cell = self.get()) GameGuideManager::Instance()->SelectGrid(cell);
    });
}

void GuideNumGrid::OnEnable() {
    auto* pools = Quendra::Pool::PoolManager::Instance();
    // While the pools are still loading, the cell keeps the look of its template.
    if (pools && pools->asyncLoading) return;
    if (gridBg) gridBg->SetColor(ConstDefine::LIGHTMODE_COLOR);
    auto atlas = Quendra::AssetLoader::LoadAsset<bundle::SpriteAtlasAsset>(Quendra::ParlowConst::Res::ATLAS_HOMEPAGE_W);
    if (!atlas || !gameObject()) return;
    for (engine::Image* image : gameObject()->GetComponentsInChildren<engine::Image>(true)) {
        if (!image->sprite()) continue;
        // Sprites are swapped by name; an image whose name the atlas lacks keeps the sprite it
        // has.
        if (auto same = atlas->GetSprite(image->sprite()->name)) image->SetSprite(same);
    }
}

void GuideNumGrid::OnDestroy() {
    if (auto* mgr = GameGuideManager::Existing()) mgr->ForgetGrid(this);
}

bool GuideNumGrid::IsHintShown() const { return gridHintBg && gridHintBg->gameObject()->activeSelf(); }
bool GuideNumGrid::IsDigitShown() const { return num && num->gameObject()->activeSelf(); }

void GuideNumGrid::SetValue(std::int32_t v) {
    value = v;
    if (v == -1) {
        ShowDigit(false);
        return;
    }
    ShowDigit(true);
    const auto& colours = ConstDefine::ADD_ROWS_COLOR;
    // Clamped at 0 because a negative count would turn into a huge unsigned index. The remainder
    // then wraps round the palette: with four colours, count 5 would pick index 1.
    const auto count = static_cast<std::size_t>(std::max(0, GameGuideManager::Instance()->CurrAddRowsCount()));
    mColor = colours[count % colours.size()];
    SetSpriteByColor(v);
}

void GuideNumGrid::InitWithGridData(const Quendra::NumGridData* gridData, std::int32_t row, std::int32_t column) {
    // When TakeGridData refuses the data, the display is left as it was.
    if (TakeGridData(gridData, row, column)) SetGrid();
}

void GuideNumGrid::SetGrid() {
    ShowDigit(value != -1);
    if (value == -1) return;
    if (mCleared)
        SetClearSprite(value, false);
    else
        SetSpriteByColor(value);
}

void GuideNumGrid::SetSpriteByColor(std::int32_t val) { CellLook::LiveDigit(num, val, Quendra::UI::UIHelper::IsDarkMode()); }

void GuideNumGrid::StopTweens() {
    KillTweensOf(this);
    KillTweensOf(num);
    KillTweensOf(selectedBg);
    KillTweensOf(arrow);
    // The handle is emptied as well, so ArrowLooping reports false afterwards.
    if (mArrowTween.IsActive()) mArrowTween.Kill();
    mArrowTween = {};
}

void GuideNumGrid::Reset() {
    // Must come first: a select or arrow tween still running would change the scales and sizes
    // restored below.
    StopTweens();
    ResetParts(Quendra::UI::UIHelper::IsDarkMode());
    if (num) num->transform()->SetLocalScale({NUM_SCALE, NUM_SCALE, 1});
    HideBigHintBorder();
    ShowImage(arrow, false);
    // With -1, SetValue hides the digit and returns before it asks the manager for a colour count.
    SetValue(-1);
}

void GuideNumGrid::HilightTips() {
    ShowImage(gridHintBg, true);
    // Highlighted again, the animation starts over instead of running beside the last one.
    if (num) tween::KillAll(num->transform());
    CellLook::PlaySelectAnim(num, selectAnimCurve);
}

void GuideNumGrid::HideTips() { ShowImage(gridHintBg, false); }

void GuideNumGrid::UnSelected() { HideSelection(); }

void GuideNumGrid::Clear(std::function<void()> callback) {
    // Set ahead of the effect, so code that checks the cell straight after this call already finds
    // it cleared.
    mCleared = true;
    engine::Weak<GuideNumGrid> self(this);
    CellLook::PlayClearEffect(this, selectedBg, [self, callback = std::move(callback)] {
        GuideNumGrid* cell = self.get();
        // A cell destroyed in the meantime skips the callback as well, so callers cannot count on
        // it running.
        if (!cell) return;
        cell->SetClearSprite(cell->value, true);
        if (callback) callback();
    });
}

void GuideNumGrid::ShowBigHintBorder() {
    if (!gridBigHintBg) return;
    ShowImage(gridBigHintBg, true);
    gridBigHintBg->transform()->SetSizeDelta(BIG_HINT_SHOWN);
}

// Puts the size back from 630 to 200 along with hiding the border, so the enlarged size lasts only
// while it is shown.
void GuideNumGrid::HideBigHintBorder() {
    if (!gridBigHintBg) return;
    ShowImage(gridBigHintBg, false);
    gridBigHintBg->transform()->SetSizeDelta(BIG_HINT_HIDDEN);
}

void GuideNumGrid::DiagonalArrowAnim() {
    if (!arrow) return;
    // Started again, the loop replaces the one before instead of running beside it.
    if (mArrowTween.IsActive()) mArrowTween.Kill();
    ShowImage(arrow, true);
    auto* rt = arrow->transform();
    // A loop stopped midway leaves the width somewhere between 180 and 268, so each start begins
    // from the short end. The arrow then grows for 0.8 seconds and shrinks for 0.8, its height
    // staying at 66.
    rt->SetSizeDelta(ARROW_SHORT);
    mArrowTween = tween::DOSizeDelta(rt, ARROW_LONG, 0.8f)
                      .SetEase(tween::Ease::Linear)
                      .SetLoops(-1, tween::LoopType::Yoyo)
                      .SetTarget(rt);
}

// With no loop running this simply hides the arrow.
void GuideNumGrid::StopDiagonalArrowAnim() {
    if (mArrowTween.IsActive()) mArrowTween.Kill();
    mArrowTween = {};
    ShowImage(arrow, false);
}

}  // namespace QuendraGame
