/*
 * Runs one board cell: it passes taps to the game manager and keeps the digit's look in line with
 * the cell's value, row, cleared flag and game mode. Value and data setters end in a redraw, which
 * draws either a live digit or a cleared one depending on mCleared. Clearing sets that flag at
 * once but changes the digit only when the effect calls back. Reset stops running tweens before it
 * restores scale and position.
 */
#include "NumGrid.h"

#include <string>

#include "frame/ConstDefine.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/assets/AssetLoader.h"
#include "game/CellLook.h"
#include "game/GameManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiTweens.h"
#include "profile/UserProxy.h"

namespace QuendraGame {

using Quendra::ConstDefine;
using Quendra::MTColor;

namespace {

bool DarkMode() {
    auto* facade = Quendra::GameFacade::Instance();
    auto* user = facade ? facade->UserProxy() : nullptr;
    return user && user->DarkMode();
}

// Without a manager the mode is None, which colours by row and hides a digit once it is cleared.
GameMode ModeOf(const GameManager* mgr) { return mgr ? mgr->GameMode() : GameMode::None; }

// The constructor runs during static initialisation, so the cell type is registered without an
// explicit call.
struct Registrar {
    Registrar() { NumGrid::RegisterType(); }
} gRegistrar;

}  // namespace

void NumGrid::RegisterType() {
    auto type = engine::TypeRegistry::Instance().Register<NumGrid>("NumGrid");
    BindParts(type);
}

void NumGrid::Awake() {
    mGameMgr = GameManager::Instance();
    // A cell without a background gets no tap handler but still has its manager set.
    if (!gridBg) return;
    auto* trigger = gridBg->gameObject()->GetOrAddComponent<engine::EventTrigger>();
    engine::Weak<NumGrid> self(this);
    // The trigger lives on a child of the cell, so the subscription ends with the cell.
    trigger->onPointerDown.Connect([self](const engine::PointerEventData&) {
        if (NumGrid* cell = self.get()) GameManager::Instance()->SelectGrid(cell);
    });
}

// A cell still marked cleared shows its digit but keeps its old colour and sprite, since
// RefreshNumColor returns early. Drop the flag first when reusing a cell.
void NumGrid::SetValue(std::int32_t v) {
    value = v;
    if (v == -1) {
        ShowDigit(false);
        return;
    }
    ShowDigit(true);
    RefreshNumColor();
}

// Dynamic, Survival and Diagonal modes colour by digit; the others colour by row, so y must be set
// before the call.
void NumGrid::RefreshNumColor() {
    if (value == -1 || mCleared) return;
    const GameMode mode = ModeOf(mGameMgr);
    if (mode == GameMode::Dynamic || mode == GameMode::Survival || mode == GameMode::Diagonal) {
        // A value without an entry keeps the colour index it had.
        auto it = ConstDefine::NUM_COLOR_DICT.find(value);
        if (it != ConstDefine::NUM_COLOR_DICT.end()) mColor = it->second;
    } else {
        const auto& area = ConstDefine::ROW_AREA;
        // Stops at the first limit above y. If the limits were 3 and 6, row 4 would give i = 1 and
        // row 8 would give 2; the modulo keeps i inside the colour list.
        std::size_t i = 0;
        while (i < area.size() && !(y < area[i])) ++i;
        mColor = ConstDefine::ADD_ROWS_COLOR[i % ConstDefine::ADD_ROWS_COLOR.size()];
    }
    SetSpriteByColor(value);
}

void NumGrid::SetSpriteByColor(std::int32_t val) { CellLook::LiveDigit(num, val, DarkMode()); }

void NumGrid::SetGrid() {
    ShowDigit(value != -1);
    if (value == -1) return;
    if (mCleared)
        SetClearSprite(value, false);
    else
        RefreshNumColor();
}

void NumGrid::InitWithGridData(const Quendra::NumGridData* data, std::int32_t row, std::int32_t column) {
    if (TakeGridData(data, row, column)) SetGrid();
}

void NumGrid::ApplyNumGridData(const Quendra::NumGridData* data, std::int32_t row, std::int32_t column) {
    if (!data) return;
    // This call still sees the old row and cleared flag, so the branch at the end has to draw
    // again once the new ones are stored.
    SetValue(data->value);
    x = column;
    y = row;
    mCleared = data->cleared;
    if (mCleared)
        SetClearSprite(value, false);
    else
        RefreshNumColor();
}

void NumGrid::Clear(std::function<void()> callback) {
    mCleared = true;
    // The cell may be gone before the effect calls back. The weak reference then ends the handler
    // early, and the caller's callback does not run either.
    engine::Weak<NumGrid> self(this);
    CellLook::PlayClearEffect(this, selectedBg, [self, callback = std::move(callback)] {
        NumGrid* cell = self.get();
        if (!cell) return;
        // The mode is read when the effect calls back, not when Clear is called.
        const GameMode mode = ModeOf(cell->mGameMgr);
        if (mode == GameMode::Survival || mode == GameMode::None)
            cell->ShowDigit(false);
        else
            cell->SetClearSprite(cell->value, true);
        if (callback) callback();
    });
}

void NumGrid::Reset() {
    // Tweens must stop first, or one still running would overwrite the scale and position set
    // below.
    tween::KillAll(transform());
    tween::KillAll(this);
    if (num) {
        tween::KillAll(num->transform());
        tween::KillAll(num);
    }
    mShakeTween = tween::Tween();
    transform()->SetLocalScale({1, 1, 1});
    if (num) {
        num->transform()->SetLocalScale({0.9f, 0.9f, 1});
        num->transform()->SetAnchoredPosition({0, 0});
    }
    ResetParts(DarkMode());
    SetValue(-1);
}

void NumGrid::UnSelected() {
    HideSelection();
    // Only Survival restores the digit's resting scale here; in other modes its tweens run on.
    if (ModeOf(mGameMgr) == GameMode::Survival && num) {
        tween::KillAll(num->transform());
        num->transform()->SetLocalScale({0.9f, 0.9f, 1});
    }
}

// Changes the flags only; what is on screen stays until the next redraw.
void NumGrid::ResetState() {
    mCleared = false;
    mIsSelected = false;
}

// The hint image doubles as the hint state that IsHintState reads. The cell does not count as
// selected through this call.
void NumGrid::HilightTips() {
    ShowImage(gridHintBg, true);
    PlaySelectAnim();
}

void NumGrid::PlaySelectAnim() { CellLook::PlaySelectAnim(num, selectAnimCurve); }

bool NumGrid::IsHintState() const { return gridHintBg && gridHintBg->gameObject()->activeSelf(); }

// The handle is kept so that StopShake can end the tween; without a digit image the caller gets an
// empty one.
tween::Tween NumGrid::Shake() {
    if (!num) return {};
    mShakeTween = tween::DOPunchAnchorPos(num->transform(), {15, 0}, 0.5f, 15, 1);
    return mShakeTween;
}

void NumGrid::StopShake() {
    if (mShakeTween && mShakeTween.IsActive()) {
        mShakeTween.Kill();
        mShakeTween = tween::Tween();
        // A shake stopped half-way leaves the digit off centre, so it is put back.
        if (num) num->transform()->SetAnchoredPosition({0, 0});
    }
    // Runs whether or not a shake was active.
    if (mIsSelected) UnSelected();
}

void NumGrid::StopFadeAnim() {
    if (selectedBg) tween::KillAll(selectedBg);
}

}  // namespace QuendraGame
