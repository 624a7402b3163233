#pragma once
#include <cstdint>
#include <functional>

#include "frame/NumGridData.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Tween.h"

namespace QuendraGame {

// One cell of the tutorial board: a component of a cell object inside a tutorial row. Its images, text,
// row reference and curve come with the cell template. A pointer-down on gridBg is a tap on the cell.
class GuideNumGrid : public engine::Component {
public:
    ENGINE_COMPONENT(GuideNumGrid)

    engine::Image* gridBg = nullptr;
    engine::Image* gridHintBg = nullptr;
    engine::Image* gridBigHintBg = nullptr;
    engine::Text* num = nullptr;
    engine::Image* selectedBg = nullptr;
    engine::Image* arrow = nullptr;
    engine::GameObject* parentRef = nullptr;
    tween::AnimationCurve selectAnimCurve;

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
    std::int32_t Value() const { return value; }
    // -1 hides the digit; a digit shows it with the colour of the current added-rows count.
    void SetValue(std::int32_t v);
    std::int32_t X() const { return x; }
    void SetX(std::int32_t v) { x = v; }
    std::int32_t Y() const { return y; }
    void SetY(std::int32_t v) { y = v; }
    bool Cleared() const { return mCleared; }
    bool IsSelected() const { return mIsSelected; }
    Quendra::MTColor Color() const { return mColor; }
    // Neither cleared nor empty.
    bool IsLive() const { return !mCleared && value != -1; }
    // Cleared or empty: nothing blocks a pair across it.
    bool IsClear() const { return mCleared || value == -1; }

    // ---- display
    void InitWithGridData(const Quendra::NumGridData* gridData, std::int32_t row, std::int32_t column);
    void SetGrid();
    void SetSpriteByColor(std::int32_t val);
    void SetClearSprite(std::int32_t val, bool animFade);
    void Reset();
    void HilightTips();
    void HideTips();
    void Selected();
    void UnSelected();
    // Marks the cell cleared at once; the callback runs when the clear effect starts.
    void Clear(std::function<void()> callback = {});
    // A flash of the selection background; none for a clear cell unless isClearRow.
    tween::Tween FadeAnim(bool isClearRow);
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
    void ShowDigit(bool on);
    static void ShowImage(engine::Image* image, bool on);

    std::int32_t value = -1;
    std::int32_t x = -1;
    std::int32_t y = -1;
    bool mCleared = false;
    bool mIsSelected = false;
    Quendra::MTColor mColor = Quendra::MTColor::yellow;
    tween::Tween mArrowTween;
};

}  // namespace QuendraGame
