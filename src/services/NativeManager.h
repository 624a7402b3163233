#pragma once
#include "frame/Singleton.h"

namespace Parlow::Scripts::Native {

// The device bridge. Only the notch question is here yet (asked by CustomParam when it wakes);
// the reminders, mail and permission come with the services.
class NativeManager : public Quendra::Singleton<NativeManager> {
public:
    bool IsNotchScreen();
    int IsNotchScreenCalls() const { return mIsNotchScreenCalls; }
    // Asked after a won game; counted until the platform bridge comes.
    void RequestNotificationPermissionOnAndroid13() { ++mPermissionRequests; }
    int PermissionRequests() const { return mPermissionRequests; }

private:
    friend class Quendra::Singleton<NativeManager>;
    NativeManager() = default;
    int mIsNotchScreenCalls = 0;
    int mPermissionRequests = 0;
};

}  // namespace Parlow::Scripts::Native
