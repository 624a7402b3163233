/*
 * Forwards one animator's clip signals to the callback of the latest Play. Awake must have found
 * the animator, which is held weakly; the first successful Play connects two handlers, and
 * OnDestroy disconnects them.
 */
#include "SkeletonAnimHelper.h"

#include "platform/engine/Log.h"

namespace Quendra {

void SkeletonAnimHelper::Awake() {
    if (gameObject()) mSkeletonAnim = engine::Weak<engine::Animator>(gameObject()->GetComponentInChildren<engine::Animator>(true));
    if (!mSkeletonAnim.get())
        engine::LogError("SkeletonAnimHelper: no skeletal animation data on '", gameObject() ? gameObject()->Path() : "?", "'");
}

std::optional<SkeletonAnimHelper::TrackEntry> SkeletonAnimHelper::Play(const std::string& animName,
                                                                       std::function<void(const std::string&)> animEvent,
                                                                       bool loop, bool clearTrack) {
    engine::Animator* anim = mSkeletonAnim.get();
    if (!anim) {
        engine::LogError("SkeletonAnimHelper: no skeletal animation to play '", animName, "'");
        return std::nullopt;
    }
    // Replaced before the animator is touched, so whatever it reports from here on is matched
    // against the new clip.
    mCurrentAnimName = animName;
    mAnimEvent = std::move(animEvent);
    if (clearTrack) anim->Stop();
    if (!anim->Play(animName, loop ? -1 : 1)) return std::nullopt;
    // Connected once per helper: the handlers read the current name and callback at each event, so
    // later Plays need no new connection and events never arrive twice.
    if (!mAnimEventAdded) {
        mAnimEventAdded = true;
        engine::Weak<SkeletonAnimHelper> self(this);
        mEventSlot = anim->OnClipEvent().Connect([self](const std::string& clip, const std::string& event) {
            // Null once the helper is gone; the name test drops events of clips other than the
            // last one requested.
            SkeletonAnimHelper* h = self.get();
            if (h && clip == h->mCurrentAnimName && h->mAnimEvent) h->mAnimEvent(event);
        });
        mCompleteSlot = anim->OnClipComplete().Connect([self](const std::string& clip) {
            SkeletonAnimHelper* h = self.get();
            if (h && clip == h->mCurrentAnimName && h->mAnimEvent) h->mAnimEvent("Complete");
        });
    }
    return TrackEntry{animName, loop};
}

void SkeletonAnimHelper::OnDestroy() {
    // The slot ids mean something only after connecting, and the animator may already have been
    // destroyed.
    if (engine::Animator* anim = mSkeletonAnim.get(); mAnimEventAdded && anim) {
        anim->OnClipEvent().Disconnect(mEventSlot);
        anim->OnClipComplete().Disconnect(mCompleteSlot);
    }
    mAnimEventAdded = false;
}

}  // namespace Quendra
