#pragma once
#include "frame/MonoSingleton.h"

namespace Quendra {

// The social-network relay. For now only its start is here: Init is recorded so the start-up chain
// can be checked; the relay itself (activation, held-back events) comes with the services.
class FacebookManager : public MonoSingleton<FacebookManager> {
public:
    ENGINE_COMPONENT(FacebookManager)
    void Init() override;
    int InitCount() const { return mInitCount; }

private:
    int mInitCount = 0;
};

}  // namespace Quendra
