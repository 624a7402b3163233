#pragma once
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "tables/Table.h"
#include "tables/TableSchema.h"

namespace tabletool {

// One row as a JSON object of its fields by name, lists as arrays.
template <class Row>
nlohmann::ordered_json RowToJson(const Row& row) {
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    QuendraTable::ForEachField<Row>([&](const auto& field) { obj[field.name] = row.*field.member; });
    return obj;
}

// Every table by its file name, each the array of its rows in ascending key order.
nlohmann::ordered_json DumpTables(const QuendraTable::Table& table);

// The dump as text: one table per block, one row per line.
std::string FormatDump(const nlohmann::ordered_json& dump);

}  // namespace tabletool
