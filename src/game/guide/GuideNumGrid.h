#pragma once
#include <cstdint>
#include <functional>

#include "frame/NumGridData.h"
#include "game/BoardCell.h"
#include "platform/tween/Tween.h"

namespace QuendraGame {

// One cell of the tutorial board: a component of a cell object inside a tutorial row. Its images, text,
// row reference and curve come with the cell template. A pointer-down on gridBg is a tap on the cell.
class GuideNumGrid : public BoardCell {
public:
    ENGINE_COMPONENT(GuideNumGrid)

    engine::Image* gridBigHintBg = nullptr;
    engine::Image* arrow = nullptr;

    static constexpr float NUM_SCALE = 0.9f;
    static constexpr engine::Vector2 BIG_HINT_SHOWN{630, 630};
    static constexpr engine::Vector2 BIG_HINT_HIDDEN{200, 200};
    static constexpr engine::Vector2 ARROW_SHORT{180, 66};
    static constexpr engine::Vector2 ARROW_LONG{268, 66};

    void Awake() override;
    void OnEnable() override;
    // Leaves the tutorial board, so the board never holds a destroyed cell.
    void OnDestroy() override;

    // ---- state
    // -1 hides the digit; a digit shows it with the colour of the current added-rows count.
    void SetValue(std::int32_t v);

    // ---- display
    void InitWithGridData(const Quendra::NumGridData* gridData, std::int32_t row, std::int32_t column);
    void SetGrid();
    void SetSpriteByColor(std::int32_t val);
    void Reset();
    void HilightTips();
    void HideTips();
    void UnSelected();
    // Marks the cell cleared at once; the callback runs when the clear effect starts.
    void Clear(std::function<void()> callback = {});
    void ShowBigHintBorder();
    void HideBigHintBorder();
    void DiagonalArrowAnim();
    void StopDiagonalArrowAnim();
    bool ArrowLooping() const { return mArrowTween.IsActive(); }
    bool IsHintShown() const;
    bool IsDigitShown() const;
    // Ends every tween of the cell and its parts.
    void StopTweens();

    static void RegisterType();

private:
    tween::Tween mArrowTween;
};

}  // namespace QuendraGame
