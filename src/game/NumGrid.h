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

class GameManager;

// One board cell: a component of a cell object inside a row object. The images, the text, the row
// reference and the curve come with the cell's template. A pointer-down on gridBg is a tap on the cell.
class NumGrid : public engine::Component {
public:
    ENGINE_COMPONENT(NumGrid)

    engine::Image* gridBg = nullptr;
    engine::Image* gridHintBg = nullptr;
    engine::Text* num = nullptr;
    engine::GameObject* parentRef = nullptr;
    engine::Image* selectedBg = nullptr;
    tween::AnimationCurve selectAnimCurve;

    void Awake() override;

    // ---- state
    std::int32_t Value() const { return value; }
    // -1 hides the digit; any other value shows it and refreshes its colour.
    void SetValue(std::int32_t v);
    std::int32_t X() const { return x; }
    void SetX(std::int32_t v) { x = v; }
    std::int32_t Y() const { return y; }
    void SetY(std::int32_t v) { y = v; }
    bool Cleared() const { return mCleared; }
    void SetCleared(bool c) { mCleared = c; }
    bool IsSelected() const { return mIsSelected; }
    Quendra::MTColor Color() const { return mColor; }
    void SetColor(Quendra::MTColor c) { mColor = c; }
    // A digit that is neither cleared nor empty.
    bool IsLive() const { return !mCleared && value != -1; }
    // The saved form of the cell: value, colour index, cleared.
    Quendra::NumGridData ToGridData() const { return {value, mColor, mCleared}; }

    // ---- display
    void RefreshNumColor();
    void SetSpriteByColor(std::int32_t val);
    void SetClearSprite(std::int32_t val, bool animFade);
    void SetGrid();
    void InitWithGridData(const Quendra::NumGridData* data, std::int32_t y, std::int32_t x);
    // The colour index is recomputed, not taken from data.
    void ApplyNumGridData(const Quendra::NumGridData* data, std::int32_t y, std::int32_t x);
    // Marks the cell cleared at once and plays the clear effect; callback runs when the effect starts.
    void Clear(std::function<void()> callback = {});
    void Reset();
    void Selected();
    void UnSelected();
    void ResetState();
    void HilightTips();
    void PlaySelectAnim();
    bool IsHintState() const;
    tween::Tween Shake();
    void StopShake();
    // The first of the two fades of the added-rows roll; none for a clear cell unless isClearRow.
    tween::Tween FadeAnim(bool isClearRow);
    void StopFadeAnim();
    void SkinUpdate() {}

    static void RegisterType();

private:
    void ShowDigit(bool on);
    void ShowImage(engine::Image* image, bool on);

    Quendra::MTColor mColor = Quendra::MTColor::yellow;
    tween::Tween mShakeTween;
    std::int32_t value = -1;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool mCleared = false;
    bool mIsSelected = false;
    GameManager* mGameMgr = nullptr;
};

}  // namespace QuendraGame
