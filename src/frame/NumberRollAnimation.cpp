/*
 * Rolls a number in a text once per frame until it reaches its end value, then disposes its own
 * subscriptions.
 */
#include "NumberRollAnimation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/rx/Timers.h"

namespace Quendra {

NumberRollAnimation::NumberRollAnimation(engine::Text* text, int start, int end, float duration)
    : mNumberText(text), mStartNum(start), mEndNum(end), mDuration(duration), mDirIsAdd(end >= start) {
    AddDisposable(mCurNum.Subscribe([this](int v) {
        if (engine::Text* t = mNumberText.get()) t->SetText(std::to_string(v));
    }));
    // Forced, so that a start equal to the property's initial 0 is still announced.
    mCurNum.SetValueAndForceNotify(start);
    StartRollNumber();
}

void NumberRollAnimation::StartRollNumber() {
    AddDisposable(rx::EveryUpdate().Subscribe([this](std::int64_t) {
        mElapsed += engine::Engine::Current().time().deltaTime;
        double span = static_cast<double>(mEndNum) - mStartNum;
        double progress = mDuration > 0 ? mElapsed / mDuration : 1.0;
        // From 10 to 0 over 2 seconds, 0.5 seconds give trunc(0.25 * -10) = -2, so 8 is shown.
        int v = static_cast<int>(mStartNum + std::trunc(progress * span));
        mCurNum.SetValue(mDirIsAdd ? std::min(v, mEndNum) : std::max(v, mEndNum));
        if (mCurNum.Value() == mEndNum) Dispose();
    }));
}

}  // namespace Quendra
