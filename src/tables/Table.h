#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "tables/TableDict.h"
#include "tables/TableRows.h"

namespace QuendraTable {

// How a key is passed to a lookup: text keys as views, so a literal needs no copy.
template <class Key>
using KeyParam = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

// The in-memory form of one table file: one key-to-row dictionary per table, filled in one pass.
// Read-only once filled; the dictionaries are never replaced, only filled or cleared.
class Table {
public:
    Table() = default;

    // Reads a whole file from a reader at its start. A format error ends the read at once; tables read
    // before it stay, of the table being read nothing is stored.
    void Deserialize(TableReader& reader);
    void ResetData();

    // True for the 93 names a file may hold (exact, case-sensitive).
    static bool IsTableName(std::string_view name);

#define QUENDRA_TABLE_MEMBER(Suffix, name, Row, Key, Dict) TableDict<Key, Tab_##Suffix> Dict;
    QUENDRA_TABLES(QUENDRA_TABLE_MEMBER)
#undef QUENDRA_TABLE_MEMBER

    // Get<Suffix>: the dictionary itself; Get<Suffix>ByID: the row under the key, or null.
#define QUENDRA_TABLE_GETTERS(Suffix, name, Row, Key, Dict)                  \
    const TableDict<Key, Tab_##Suffix>& Get##Suffix() const { return Dict; } \
    const Tab_##Suffix* Get##Suffix##ByID(KeyParam<Key> key) const { return Dict.Find(key); }
    QUENDRA_TABLES(QUENDRA_TABLE_GETTERS)
#undef QUENDRA_TABLE_GETTERS
};

}  // namespace QuendraTable
