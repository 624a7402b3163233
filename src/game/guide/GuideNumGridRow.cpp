/*
 * Registers the tutorial's row component when the program loads, and stops a row's tweens by
 * asking each cell in turn, skipping empty slots.
 */
#include "GuideNumGridRow.h"

#include "platform/engine/TypeRegistry.h"

namespace QuendraGame {

namespace {
struct Registrar {
    Registrar() { GuideNumGridRow::RegisterType(); }
} gRegistrar;
}  // namespace

void GuideNumGridRow::RegisterType() {
    auto type = engine::TypeRegistry::Instance().Register<GuideNumGridRow>("GuideNumGridRow");
    BindRow(type);
}

void GuideNumGridRow::StopTweens() {
    for (GuideNumGrid* cell : row)
        if (cell) cell->StopTweens();
}

}  // namespace QuendraGame
