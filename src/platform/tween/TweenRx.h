#pragma once
// Tween completion as a stream. Header-only, so the tween library itself does not depend on rx;
// whoever includes this links both.
#include <vector>

#include "Tween.h"
#include "platform/rx/Observable.h"

namespace tween {

// On subscription the tween's OnComplete is replaced by one that emits the tween once and ends the
// stream. Disposing the subscription before that kills the tween without completing it. A missing or
// killed tween gives a stream that never emits.
inline rx::Observable<Tween> OnCompleteAsObservable(const Tween& t) {
    WeakTween weak(t);
    return rx::Observable<Tween>([weak](const rx::ObserverPtr<Tween>& down) {
        Tween tw = weak.Lock();
        if (!tw.IsActive()) return rx::Subscription{};
        auto done = std::make_shared<bool>(false);
        // Weak inside the tween's own callback, which the tween keeps.
        tw.OnComplete([weak, down, done] {
            if (*done) return;
            *done = true;
            down->Next(weak.Lock());
            down->Completed();
        });
        return rx::Subscription::Create([weak, done] {
            if (*done) return;
            *done = true;
            weak.Lock().Kill(false);
        });
    });
}

// Runs `done` once, after every given tween has completed; missing or killed entries are left out, and
// with none left it runs at once. Uses each tween's OnComplete.
inline rx::Subscription WhenAllComplete(const std::vector<Tween>& tweens, std::function<void()> done) {
    std::vector<rx::Observable<Tween>> streams;
    for (const auto& t : tweens)
        if (t.IsActive()) streams.push_back(OnCompleteAsObservable(t));
    return rx::WhenAll(streams).Subscribe([done] {
        if (done) done();
    });
}

}  // namespace tween
