#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "frame/NumGridData.h"
#include "game/CellLook.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Tween.h"

namespace QuendraGame {

// What every board cell holds, the game's and the tutorial's: the parts its template binds by name,
// the digit's state and the looks that do not depend on the board. Each cell type adds its own rules.
class BoardCell : public engine::Component {
public:
    engine::Image* gridBg = nullptr;
    engine::Image* gridHintBg = nullptr;
    engine::Text* num = nullptr;
    engine::GameObject* parentRef = nullptr;
    engine::Image* selectedBg = nullptr;
    tween::AnimationCurve selectAnimCurve;

    // ---- state
    std::int32_t Value() const { return value; }
    std::int32_t X() const { return x; }
    void SetX(std::int32_t v) { x = v; }
    std::int32_t Y() const { return y; }
    void SetY(std::int32_t v) { y = v; }
    bool Cleared() const { return mCleared; }
    bool IsSelected() const { return mIsSelected; }
    Quendra::MTColor Color() const { return mColor; }
    // A digit that is neither cleared nor empty.
    bool IsLive() const { return !mCleared && value != -1; }
    // Cleared or empty: nothing blocks a pair across it.
    bool IsClear() const { return mCleared || value == -1; }

    // ---- display
    void SetClearSprite(std::int32_t val, bool animFade) { CellLook::ClearedDigit(num, val, animFade); }
    void Selected();
    // A flash of the selection background; none for a clear cell unless isClearRow.
    tween::Tween FadeAnim(bool isClearRow);

protected:
    // Binds the parts above for a cell type's templates, under the names the templates use.
    template <class T>
    static void BindParts(engine::TypeBuilder<T>& type) {
        type.template Field<engine::Image*>("gridBg", &BoardCell::gridBg)
            .template Field<engine::Image*>("gridHintBg", &BoardCell::gridHintBg)
            .template Field<engine::Text*>("num", &BoardCell::num)
            .template Field<engine::GameObject*>("parentRef", &BoardCell::parentRef)
            .template Field<engine::Image*>("selectedBg", &BoardCell::selectedBg)
            .Setter("selectAnimCurve", [](T& g, const nlohmann::json& v, engine::FieldContext& ctx) {
                std::string why;
                if (!tween::AnimationCurve::FromJson(v, g.selectAnimCurve, &why))
                    ctx.Error("field 'selectAnimCurve': " + why);
            });
    }

    void ShowDigit(bool on) { CellLook::Show(num, on); }
    static void ShowImage(engine::Image* image, bool on) { CellLook::Show(image, on); }
    // Takes the saved state and the place; false, and nothing taken, without data.
    bool TakeGridData(const Quendra::NumGridData* data, std::int32_t row, std::int32_t column);
    // The backgrounds in the skin's looks, the grid shown, the digit and the rest hidden; the cell
    // unplaced and neither cleared nor selected.
    void ResetParts(bool dark);
    // Hides the selection and the hint.
    void HideSelection();

    std::int32_t value = -1;
    std::int32_t x = -1;
    std::int32_t y = -1;
    bool mCleared = false;
    bool mIsSelected = false;
    Quendra::MTColor mColor = Quendra::MTColor::yellow;
};

}  // namespace QuendraGame
