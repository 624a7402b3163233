#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace QuendraGame {

// What every board row does, the game's and the tutorial's: the component of a pooled row object,
// holding its cells left to right.
template <class Cell>
class BoardRow : public engine::Component {
public:
    std::vector<Cell*> row;

    // A cell built from its own template cannot name the row it sits in; the row names itself.
    void Awake() override {
        for (Cell* cell : row)
            if (cell && !cell->parentRef) cell->parentRef = gameObject();
    }
    // Resets every cell.
    void Reset() {
        for (Cell* cell : row)
            if (cell) cell->Reset();
    }
    // Cell i gets x = i and the given y.
    void InitXY(std::int32_t y) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (!row[i]) continue;
            row[i]->SetX(static_cast<std::int32_t>(i));
            row[i]->SetY(y);
        }
    }

protected:
    // Binds the cells for a row type's templates.
    template <class T>
    static void BindRow(engine::TypeBuilder<T>& type) {
        type.template Field<std::vector<Cell*>>("row", &BoardRow::row);
    }
};

}  // namespace QuendraGame
