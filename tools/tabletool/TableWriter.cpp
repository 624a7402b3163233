/*
 * Serialises a table set into one byte buffer, the header first and then the tables in list order.
 */
#include "TableWriter.h"

namespace tabletool {

std::vector<std::uint8_t> WriteTableFile(const QuendraTable::Table& table) {
    TableWriter w;
    w.WriteHeader();
#define QUENDRA_WRITE_TABLE(Suffix, name, Row, Key, Dict) w.WriteTable(name, table.Dict);
    QUENDRA_TABLES(QUENDRA_WRITE_TABLE)
#undef QUENDRA_WRITE_TABLE
    return w.Take();
}

}  // namespace tabletool
