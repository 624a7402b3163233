#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ParticleSystem.h"
#include "platform/engine/ui/Text.h"
#include "progression/ItemType.h"

namespace Quendra::UI {

// One segment of the lucky wheel: its prize kind and count, and the highlight that slides in when it pays.
class WheelItem : public engine::Component {
public:
    ENGINE_COMPONENT(WheelItem)

    static constexpr int ORDER = 3;

    Parlow::Scripts::Game::ItemType itemType = Parlow::Scripts::Game::ItemType::None;
    engine::Text* countText = nullptr;
    engine::Image* glow = nullptr;
    engine::Image* fanImage = nullptr;
    engine::ParticleSystem* refreshPar = nullptr;
    engine::Canvas* bgCanvas = nullptr;
    engine::Canvas* maskCanvas = nullptr;
    engine::Canvas* textCanvas = nullptr;
    engine::Canvas* itemCanvas = nullptr;
    engine::Vector3 mPos;

    void Start() override;

    std::int32_t Count() const { return mCount; }
    // A rise by one from a count above 0 pops the text; any other change shows at once.
    void SetCount(std::int32_t count);
    void MoveFanImage();
    void UpdateSortingOrder() { ShiftOrders(ORDER); }
    void ResetSortingOrder() { ShiftOrders(-ORDER); }

    static void RegisterType();

private:
    void ShiftOrders(int by);
    std::int32_t mCount = 0;
};

}  // namespace Quendra::UI
