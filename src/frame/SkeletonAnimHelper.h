#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/tween/Animator.h"

namespace Quendra {

// Plays named animations on the animator found on its object or under it, and reports the played
// animation's events by name and its end as "Complete". The animator's clips stand in for the
// skeletal animations of a phone build: events are times set on a clip.
class SkeletonAnimHelper : public engine::Component {
public:
    ENGINE_COMPONENT(SkeletonAnimHelper)

    // What Play started.
    struct TrackEntry {
        std::string animationName;
        bool loop = false;
    };

    void Awake() override;
    void OnDestroy() override;

    // None (and an error line) without an animator or without the named animation.
    std::optional<TrackEntry> Play(const std::string& animName, std::function<void(const std::string&)> animEvent = {},
                                   bool loop = false, bool clearTrack = true);
    engine::Animator* GetSkeletonAnimation() const { return mSkeletonAnim.get(); }

private:
    engine::Weak<engine::Animator> mSkeletonAnim;
    std::function<void(const std::string&)> mAnimEvent;
    bool mAnimEventAdded = false;
    std::string mCurrentAnimName;
    engine::Signal<>::Id mEventSlot = 0, mCompleteSlot = 0;
};

}  // namespace Quendra
