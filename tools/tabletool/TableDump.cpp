/*
 * Turns a table set into text that can be compared line by line. Entries are sorted by key,
 * converted to JSON rows and gathered under their table's name, and the formatter then lays them
 * out without reordering anything.
 */
#include "TableDump.h"

#include <algorithm>
#include <vector>


namespace tabletool {

namespace {

template <class Dict>
nlohmann::ordered_json DumpDict(const Dict& dict) {
    // Sorting pointers leaves the dictionary's own order alone and copies no row for the sort.
    std::vector<const typename Dict::value_type*> entries;
    entries.reserve(dict.size());
    for (const auto& e : dict) entries.push_back(&e);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (auto* e : entries) rows.push_back(RowToJson(e->second));
    return rows;
}

}  // namespace

nlohmann::ordered_json DumpTables(const QuendraTable::Table& table) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
#define QUENDRA_DUMP_TABLE(Suffix, name, Row, Key, Dict) out[name] = DumpDict(table.Dict);
    QUENDRA_TABLES(QUENDRA_DUMP_TABLE)
#undef QUENDRA_DUMP_TABLE
    return out;
}

std::string FormatDump(const nlohmann::ordered_json& dump) {
    using nlohmann::ordered_json;
    // An indent of -1 keeps a value on one line, and the replace handler substitutes invalid UTF-8
    // where the default would throw.
    const auto str = [](const ordered_json& j) { return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace); };
    std::string text = "{\n";
    bool firstTable = true;
    for (const auto& [name, rows] : dump.items()) {
        if (!firstTable) text += ",\n";
        firstTable = false;
        text += "  " + str(ordered_json(name)) + ": [";
        bool firstRow = true;
        for (const auto& row : rows) {
            text += firstRow ? "\n    " : ",\n    ";
            firstRow = false;
            text += str(row);
        }
        // A table without rows closes on its own line as [].
        text += firstRow ? "]" : "\n  ]";
    }
    text += "\n}\n";
    return text;
}

}  // namespace tabletool
