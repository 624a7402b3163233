#pragma once
#include "frame/Singleton.h"

namespace Parlow::Scripts::Native {

// The device bridge. Only the notch question is here yet (asked by CustomParam when it wakes);
// the reminders, mail and permission come with the services.
class NativeManager : public Quendra::Singleton<NativeManager> {
public:
    bool IsNotchScreen();
    int IsNotchScreenCalls() const { return mIsNotchScreenCalls; }

private:
    friend class Quendra::Singleton<NativeManager>;
    NativeManager() = default;
    int mIsNotchScreenCalls = 0;
};

}  // namespace Parlow::Scripts::Native
