#include "tables/Table.h"

#include <unordered_map>

namespace QuendraTable {

namespace {

// Reads one table's rows and stores them. The rows gather in a dictionary of their own first, so a
// format error in the middle leaves the table's dictionary as it was, and duplicate keys within the
// table cost one row each, not one row per duplicate.
template <class Dict, class Row>
void ReadTableRows(TableReader& reader, Dict& dict) {
    Dict rows;
    reader.ReadStructs<Row>([&rows](Row&& row) {
        auto key = KeyOf(row);
        rows.Set(std::move(key), std::move(row));
    });
    if (dict.empty()) {
        dict = std::move(rows);
        return;
    }
    for (const auto& [key, row] : rows) dict.Set(key, row);
}

using ReadFn = void (*)(Table&, TableReader&);

const std::unordered_map<std::string_view, ReadFn>& Readers() {
    static const std::unordered_map<std::string_view, ReadFn> readers = {
#define QUENDRA_TABLE_READER(Suffix, name, Row, Key, Dict) \
    {name, [](Table& t, TableReader& r) { ReadTableRows<decltype(t.Dict), Tab_##Suffix>(r, t.Dict); }},
        QUENDRA_TABLES(QUENDRA_TABLE_READER)
#undef QUENDRA_TABLE_READER
    };
    return readers;
}

}  // namespace

bool Table::IsTableName(std::string_view name) { return Readers().count(name) != 0; }

void Table::Deserialize(TableReader& reader) {
    reader.ReadHeader();
    const auto& readers = Readers();
    std::uint32_t tag = 0;
    while (reader.ReadTag(tag)) {
        // Any other top-level word passes alone; whatever follows it is read as the next tag.
        if (tag != TableTag) continue;
        std::string name;
        reader.ReadString(name);
        auto it = readers.find(name);
        if (it == readers.end()) {
            reader.SkipFiled(TableTag);
            continue;
        }
        it->second(*this, reader);
    }
}

void Table::ResetData() {
#define QUENDRA_TABLE_CLEAR(Suffix, name, Row, Key, Dict) Dict.Clear();
    QUENDRA_TABLES(QUENDRA_TABLE_CLEAR)
#undef QUENDRA_TABLE_CLEAR
}

}  // namespace QuendraTable
