#pragma once
#include <cstdint>
#include <functional>

#include "frame/NumGridData.h"
#include "game/BoardCell.h"
#include "platform/tween/Tween.h"

namespace QuendraGame {

class GameManager;

// One board cell: a component of a cell object inside a row object. The images, the text, the row
// reference and the curve come with the cell's template. A pointer-down on gridBg is a tap on the cell.
class NumGrid : public BoardCell {
public:
    ENGINE_COMPONENT(NumGrid)

    // A new game cell stands at the top-left corner until its row places it.
    NumGrid() { x = y = 0; }

    void Awake() override;

    // ---- state
    // -1 hides the digit; any other value shows it and refreshes its colour.
    void SetValue(std::int32_t v);
    void SetCleared(bool c) { mCleared = c; }
    void SetColor(Quendra::MTColor c) { mColor = c; }
    // The saved form of the cell: value, colour index, cleared.
    Quendra::NumGridData ToGridData() const { return {value, mColor, mCleared}; }

    // ---- display
    void RefreshNumColor();
    void SetSpriteByColor(std::int32_t val);
    void SetGrid();
    void InitWithGridData(const Quendra::NumGridData* data, std::int32_t y, std::int32_t x);
    // The colour index is recomputed, not taken from data.
    void ApplyNumGridData(const Quendra::NumGridData* data, std::int32_t y, std::int32_t x);
    // Marks the cell cleared at once and plays the clear effect; callback runs when the effect starts.
    void Clear(std::function<void()> callback = {});
    void Reset();
    void UnSelected();
    void ResetState();
    void HilightTips();
    void PlaySelectAnim();
    bool IsHintState() const;
    tween::Tween Shake();
    void StopShake();
    void StopFadeAnim();
    void SkinUpdate() {}

    static void RegisterType();

private:
    tween::Tween mShakeTween;
    GameManager* mGameMgr = nullptr;
};

}  // namespace QuendraGame
