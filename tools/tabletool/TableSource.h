#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tables/Table.h"

namespace tabletool {

// The readable sources of the table file, under one folder:
// - "<table>.json": an array of row objects by field name, or (any table) an object mapping each
//   row's key to an object of its other fields;
// - "<table>.csv": a header line of field names, then one row per line; a list field is one cell of
//   numbers separated by blanks or commas;
// - a folder "<table>/" of such files, all merged into that table (so texts can be split by window).
// Files in other folders are taken by their own name (e.g. "events/beer20240902.csv"). Other file
// types are ignored. A key given twice, an unknown field or a value of the wrong type is an error.
// Returns false when anything was wrong; every problem is listed in errors.
bool LoadSources(const std::filesystem::path& dir, QuendraTable::Table& table, std::vector<std::string>& errors);

struct CsvRecord {
    std::size_t line = 0;  // 1-based line where the record starts
    std::vector<std::string> cells;
};
// RFC 4180 records: quoted cells may hold commas, quotes ("") and line breaks; CR LF or LF endings;
// blank lines are skipped.
bool ParseCsv(std::string_view text, std::vector<CsvRecord>& records, std::string& error);

}  // namespace tabletool
