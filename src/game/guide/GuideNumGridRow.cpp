#include "GuideNumGridRow.h"

#include "platform/engine/TypeRegistry.h"

namespace QuendraGame {

namespace {
struct Registrar {
    Registrar() { GuideNumGridRow::RegisterType(); }
} gRegistrar;
}  // namespace

void GuideNumGridRow::RegisterType() {
    engine::TypeRegistry::Instance().Register<GuideNumGridRow>("GuideNumGridRow").Field("row", &GuideNumGridRow::row);
}

void GuideNumGridRow::Awake() {
    for (GuideNumGrid* cell : row)
        if (cell && !cell->parentRef) cell->parentRef = gameObject();
}

void GuideNumGridRow::Reset() {
    for (GuideNumGrid* cell : row)
        if (cell) cell->Reset();
}

void GuideNumGridRow::InitXY(std::int32_t y) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (!row[i]) continue;
        row[i]->SetX(static_cast<std::int32_t>(i));
        row[i]->SetY(y);
    }
}

void GuideNumGridRow::StopTweens() {
    for (GuideNumGrid* cell : row)
        if (cell) cell->StopTweens();
}

}  // namespace QuendraGame
