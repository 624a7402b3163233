/*
 * Makes the row component known to the engine's type registry and runs two passes over its cells,
 * stopping animations or emptying values; null cells are skipped.
 */
#include "NumGridRow.h"

#include "platform/engine/TypeRegistry.h"

namespace QuendraGame {

namespace {
// Its constructor runs at static initialisation, so registration needs no explicit call.
struct Registrar {
    Registrar() { NumGridRow::RegisterType(); }
} gRegistrar;
}  // namespace

void NumGridRow::RegisterType() {
    auto type = engine::TypeRegistry::Instance().Register<NumGridRow>("NumGridRow");
    BindRow(type);
}

void NumGridRow::StopTweens() {
    for (NumGrid* cell : row) {
        if (!cell) continue;
        tween::KillAll(cell->transform());
        tween::KillAll(cell);
        if (cell->num) {
            tween::KillAll(cell->num->transform());
            tween::KillAll(cell->num);
        }
        cell->StopFadeAnim();
    }
}

void NumGridRow::ResetGridValue() {
    for (NumGrid* cell : row)
        if (cell) cell->SetValue(-1);
}

}  // namespace QuendraGame
