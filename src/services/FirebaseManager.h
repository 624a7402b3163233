#pragma once
#include "frame/MonoSingleton.h"

namespace Quendra {

// The analytics relay. For now only its start is here: Init clears the ready flag and is recorded;
// the event queue and the service check come with the services.
class FirebaseManager : public MonoSingleton<FirebaseManager> {
public:
    ENGINE_COMPONENT(FirebaseManager)
    void Init() override;
    int InitCount() const { return mInitCount; }

    bool isFirebaseInitSucceed = false;

private:
    int mInitCount = 0;
};

}  // namespace Quendra
