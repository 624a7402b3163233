#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/Singleton.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// The rolling score text and the staggered fade of a row of board cells.
class UIAnimationHelper : public Singleton<UIAnimationHelper> {
public:
    static constexpr float ROLL_FADE_STEP = 0.09f;

    // The sequence kept for an object, made (not auto-killed) on first request.
    tween::Sequence GetSeq(std::int64_t instanceId);

    // Rolls the text up by newNum over dur seconds, showing prefix + the number with "," groups.
    // It starts from where the text's previous roll ends while that roll is still running, else from the
    // number the text shows (prefix removed). None for a missing text or one that is not a number.
    tween::Tween TextRollAnim(engine::Text* text, std::int64_t newNum, float dur, const std::string& prefix = "");

    // Each cell's own fade starts i x 0.09 s after the first; missing cells keep their slot.
    template <class Grid>
    tween::Sequence RollFadeAnim(const std::vector<Grid*>& grids, std::function<void()> completedAction, bool isClearRow) {
        tween::Sequence seq = tween::Sequence::Create();
        for (std::size_t i = 0; i < grids.size(); ++i)
            if (grids[i]) seq.Insert(static_cast<float>(i) * ROLL_FADE_STEP, grids[i]->FadeAnim(isClearRow));
        if (completedAction) seq.OnComplete(std::move(completedAction));
        return seq;
    }

    // "{0:N0}": "," between groups of three, whatever the system language.
    static std::string FormatN0(std::int64_t value);
    // The inverse: digits with optional "," groups and sign; false when the text is not such a number.
    static bool ParseN0(const std::string& text, std::int64_t& out);

private:
    friend class Singleton<UIAnimationHelper>;
    UIAnimationHelper() = default;

    struct Roll {
        std::int64_t endValue = 0;
    };
    std::map<std::int64_t, tween::Sequence> mSeqDict;
    std::map<std::int64_t, Roll> mRolls;
};

}  // namespace Quendra::UI
