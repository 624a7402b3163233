#pragma once
#include <cstddef>
#include <cstdint>

#include "tables/Table.h"

namespace tables_fuzz {

// One fuzz input: read it as a whole table file. A format error is the only way out allowed; any
// other exception, a crash or a sanitizer report is a bug. Returns whether the file read.
inline bool ReadTableBytes(const std::uint8_t* data, std::size_t size) {
    QuendraTable::TableStream stream(data, size);
    QuendraTable::TableReader reader(stream);
    QuendraTable::Table table;
    try {
        table.Deserialize(reader);
    } catch (const QuendraTable::TableException&) {
        return false;
    }
    // Touch what was read, so the rows are really there.
    std::size_t rows = 0;
    for (const auto& [key, row] : table.GetI18n()) rows += row.En.size() + key.size();
    for (const auto& [key, row] : table.GetGenStageRandomPool()) rows += row.LevelData.size() + std::size_t(key != 0);
    return rows != std::size_t(-1);
}

}  // namespace tables_fuzz
