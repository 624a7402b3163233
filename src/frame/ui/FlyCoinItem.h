#pragma once
#include "platform/engine/Object.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ParticleSystem.h"

namespace Quendra::UI {

// The drawing order of the flying-coin effect. Our engine has no trail renderer, so the trail part
// of the effect is left to the particles.
class FlyCoinItem : public engine::Component {
public:
    ENGINE_COMPONENT(FlyCoinItem)
    engine::Canvas* canvas = nullptr;
    engine::ParticleSystem* par1 = nullptr;

    void SetDefaultSorting();
    static void RegisterType();
};

}  // namespace Quendra::UI
