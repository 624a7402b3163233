#pragma once
#include "AnimationTemplateBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "platform/rx/ReactiveProperty.h"

namespace Quendra {

// Counts a text from start to end over duration, one value per frame, truncating toward zero.
// Starts in its constructor; ends (and lets go of its subscriptions) when it reaches the end number.
class NumberRollAnimation : public AnimationTemplateBase {
public:
    NumberRollAnimation(engine::Text* text, int start, int end, float duration);
    NumberRollAnimation(const NumberRollAnimation&) = delete;
    NumberRollAnimation& operator=(const NumberRollAnimation&) = delete;

    void StartRollNumber();
    int CurNum() const { return mCurNum.Value(); }
    bool Done() const { return mDisposables.empty(); }

private:
    engine::Weak<engine::Text> mNumberText;
    int mStartNum;
    int mEndNum;
    float mDuration;
    bool mDirIsAdd;
    rx::ReactiveProperty<int> mCurNum{0};
    double mElapsed = 0;
};

}  // namespace Quendra
