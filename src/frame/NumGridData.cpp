/*
 * Reads one board row from saved JSON. The row is built aside and moved into place at the end, so
 * a refused one leaves the caller's cells untouched.
 */
#include "NumGridData.h"

namespace Quendra {

bool SaveReadValue(save::Reader& r, const nlohmann::json& j, std::vector<NumGridData>& row, const save::Rule& rule) {
    if (!j.is_array()) return r.Fail("is " + save::KindOf(j) + ", not a row of cells");
    if (j.size() > rule.maxItems)
        return r.Fail("holds " + std::to_string(j.size()) + " cells, more than " + std::to_string(rule.maxItems));
    std::vector<NumGridData> cells;
    cells.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto part = r.Index(i);
        NumGridData cell;
        if (!save::ReadValue(r, j[i], cell)) {
            if (r.Strict()) return false;
            r.Report("emptied");
            // The failed read may have filled some fields already; the reset guarantees value -1.
            cell = NumGridData();
        }
        cells.push_back(cell);
    }
    row = std::move(cells);
    return true;
}

}  // namespace Quendra
