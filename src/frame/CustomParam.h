#pragma once
#include "AnimationParam.h"
#include "MonoSingleton.h"

namespace Quendra {

// Application-wide parameters: the window animation records and the device flags. Placed in the
// first scene; its object survives scene loads.
class CustomParam : public MonoSingleton<CustomParam> {
public:
    ENGINE_COMPONENT(CustomParam)
    CustomParam();

    // Registers the component type so a scene can place it and set its records.
    static void RegisterType();

    void Awake() override;

    AnimationParam windowFadeToParam;
    AnimationParam windowZoomInParam;
    AnimationParam rewardComeoutAnimParam;
    AnimationParam postCardZoomInParam;
    bool isNotchScreen = false;
    bool fromNotificationClickLaunch = false;

    // The records a build without scene values uses.
    static AnimationParam DefaultWindowFadeToParam();
    static AnimationParam DefaultWindowZoomInParam();
    static AnimationParam DefaultRewardComeoutAnimParam();
    static AnimationParam DefaultPostCardZoomInParam();
};

}  // namespace Quendra
