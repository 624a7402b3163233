#include "NumGridRow.h"

#include "platform/engine/TypeRegistry.h"

namespace QuendraGame {

namespace {
struct Registrar {
    Registrar() { NumGridRow::RegisterType(); }
} gRegistrar;
}  // namespace

void NumGridRow::RegisterType() {
    engine::TypeRegistry::Instance().Register<NumGridRow>("NumGridRow").Field("row", &NumGridRow::row);
}

void NumGridRow::Awake() {
    for (NumGrid* cell : row)
        if (cell && !cell->parentRef) cell->parentRef = gameObject();
}

void NumGridRow::Reset() {
    for (NumGrid* cell : row)
        if (cell) cell->Reset();
}

void NumGridRow::InitXY(std::int32_t y) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (!row[i]) continue;
        row[i]->SetX(static_cast<std::int32_t>(i));
        row[i]->SetY(y);
    }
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
