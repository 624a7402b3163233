/*
 * Reads a folder of JSON and CSV files into a table set. LoadSources collects the files, sorts
 * them, derives a table name from each path and calls the matching entry of Loaders, which goes on
 * to LoadCsv or LoadJson. Both build a row field by field through the schema and hand it to
 * AddRow, which guards the key. Problems go into one shared list and reading continues where it
 * can, so after a failure the table set may be partly filled and should not be used as complete.
 */
#include "TableSource.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tables/TableSchema.h"

namespace tabletool {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A single forward scan in which i is the next unread byte and line the current line number.
// Records are appended as they finish, so those before a malformed one stay in the list when this
// returns false.
bool ParseCsv(std::string_view text, std::vector<CsvRecord>& records, std::string& error) {
    std::size_t i = 0, line = 1;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // a byte-order mark some editors add
    while (i < text.size()) {
        CsvRecord rec;
        // Kept from the start of the record, because a quoted cell can move the line counter on
        // before the record ends.
        rec.line = line;
        std::string cell;
        bool endOfRecord = false;
        while (!endOfRecord) {
            cell.clear();
            // A quote has a meaning only as the first character of a cell; in a cell such as ab"c
            // it is taken as plain text.
            if (i < text.size() && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        error = "line " + std::to_string(rec.line) + ": unterminated quoted cell";
                        return false;
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        // Two quotes in a row stand for one, and a single quote ends the cell:
                        // "a""b" is read as a"b.
                        if (i < text.size() && text[i] == '"') {
                            cell += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    // A line break inside quotes belongs to the cell, but it must still be counted
                    // or later error lines would be too low.
                    if (c == '\n') ++line;
                    cell += c;
                }
                // Steps over the CR of a CR LF ending, so the check below sees the LF.
                if (i < text.size() && text[i] == '\r') ++i;
                if (i < text.size() && text[i] != ',' && text[i] != '\n') {
                    error = "line " + std::to_string(line) + ": text after a closing quote";
                    return false;
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\n') cell += text[i++];
                // The loop above stops only at a comma or LF, so the CR of a CR LF ending has
                // landed in the cell and is removed here.
                if (!cell.empty() && cell.back() == '\r') cell.pop_back();
            }
            rec.cells.push_back(cell);
            // The end of the text closes a record just as LF does, so the last line needs no line
            // break. After a final comma the loop runs once more and adds an empty cell: "a,"
            // gives two cells.
            if (i >= text.size()) {
                endOfRecord = true;
            } else if (text[i] == ',') {
                ++i;
            } else {  // '\n'
                ++i;
                ++line;
                endOfRecord = true;
            }
        }
        // A line holding just a pair of quotes also ends up as one empty cell and is skipped like
        // an empty line.
        const bool blank = rec.cells.size() == 1 && rec.cells[0].empty();
        if (!blank) records.push_back(std::move(rec));
    }
    return true;
}

namespace {

bool ParseInt(std::string_view text, std::int32_t& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return false;
    // from_chars skips no blanks, hence the trimming above, and it stops at the first character it
    // can't use. Requiring the end of the text refuses "12x", though out then already holds 12, so
    // callers must go by the result. A value outside 32 bits, such as 2147483648, fails through
    // ec.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// Sets one field from CSV text (an empty cell keeps the default).
template <class Row>
bool SetFromText(Row& row, std::string_view name, std::string_view text, std::string& err) {
    bool found = false, ok = true;
    // The visitor is called for the schema's fields and can't end the walk, so found makes the
    // calls after a match return at once.
    QuendraTable::ForEachField<Row>([&](const auto& field) {
        if (found || name != field.name) return;
        found = true;
        using M = typename std::decay_t<decltype(field)>::Member;
        auto& member = row.*field.member;
        if constexpr (std::is_same_v<M, std::string>) {
            member = std::string(text);
        } else if constexpr (std::is_same_v<M, std::int32_t>) {
            // Returning with ok still true is what makes an empty cell valid and leaves the
            // field's default in place.
            if (text.empty()) return;
            if (!ParseInt(text, member)) {
                err = std::string(name) + ": not a 32-bit integer: \"" + std::string(text) + "\"";
                ok = false;
            }
        } else {
            member.clear();
            std::size_t at = 0;
            while (at < text.size()) {
                // Neighbouring separators produce empty items, which are skipped: "1, 2;;3" gives
                // 1, 2 and 3. An empty cell gives an empty list.
                const std::size_t end = text.find_first_of(" \t,;", at);
                const std::string_view item = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
                at = end == std::string_view::npos ? text.size() : end + 1;
                if (item.empty()) continue;
                std::int32_t v = 0;
                if (!ParseInt(item, v)) {
                    err = std::string(name) + ": not a list of 32-bit integers: \"" + std::string(text) + "\"";
                    ok = false;
                    return;
                }
                member.push_back(v);
            }
        }
    });
    if (!found) {
        err = "unknown field \"" + std::string(name) + "\"";
        return false;
    }
    return ok;
}

bool JsonInt(const Json& v, std::int32_t& out) {
    // Numbers written with a fraction or exponent are stored as floating point and refused, even
    // 1.0.
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared before any signed conversion; read as signed,
    // 18446744073709551615 would turn into -1 and pass the range check.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > 0x7FFFFFFFu) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    const auto s = v.get<std::int64_t>();
    if (s < INT32_MIN || s > INT32_MAX) return false;
    out = static_cast<std::int32_t>(s);
    return true;
}

// The JSON counterpart of SetFromText. Types must match exactly: the string "5" is not accepted
// for an integer field, and a null is an error rather than a default.
template <class Row>
bool SetFromJson(Row& row, std::string_view name, const Json& value, std::string& err) {
    bool found = false, ok = true;
    QuendraTable::ForEachField<Row>([&](const auto& field) {
        if (found || name != field.name) return;
        found = true;
        using M = typename std::decay_t<decltype(field)>::Member;
        auto& member = row.*field.member;
        if constexpr (std::is_same_v<M, std::string>) {
            if (!value.is_string()) {
                err = std::string(name) + ": expected a string";
                ok = false;
                return;
            }
            member = value.get<std::string>();
        } else if constexpr (std::is_same_v<M, std::int32_t>) {
            if (!JsonInt(value, member)) {
                err = std::string(name) + ": expected a 32-bit integer";
                ok = false;
            }
        } else {
            member.clear();
            if (!value.is_array()) {
                err = std::string(name) + ": expected an array of integers";
                ok = false;
                return;
            }
            for (const auto& e : value) {
                std::int32_t v = 0;
                if (!JsonInt(e, v)) {
                    err = std::string(name) + ": expected an array of 32-bit integers";
                    ok = false;
                    return;
                }
                member.push_back(v);
            }
        }
    });
    if (!found) {
        err = "unknown field \"" + std::string(name) + "\"";
        return false;
    }
    return ok;
}

template <class Row>
const char* KeyFieldName() {
    // The first field of a row's schema serves as its key, so the order of fields there matters to
    // the object form of JSON sources.
    return std::get<0>(QuendraTable::Schema<Row>::fields).name;
}

template <class Key>
std::string KeyText(const Key& key) {
    if constexpr (std::is_same_v<Key, std::string>) return "\"" + key + "\"";
    else return std::to_string(key);
}

template <class Dict, class Row>
void AddRow(Dict& dict, Row&& row, const std::string& where, std::vector<std::string>& errors) {
    // The key is a value of its own, so it stays valid when the row is moved into the dictionary
    // below.
    auto key = QuendraTable::KeyOf(row);
    // The dictionary belongs to the whole table, so this also catches a key repeated in another
    // file. The row added first stays.
    if (dict.ContainsKey(key)) {
        errors.push_back(where + ": key " + KeyText(key) + " given twice");
        return;
    }
    dict.Set(std::move(key), std::move(row));
}

// The JSON reader keeps the last of two equal keys of an object; a source that names a key twice is
// a mistake to report, as the CSV reader reports a repeated column.
bool RepeatedKeys(const std::string& text, const std::string& shown, std::vector<std::string>& errors) {
    // One set of names per object that is currently open, innermost last. The same name in two
    // rows is therefore fine, while {"a": 1, "a": 2} is reported.
    std::vector<std::set<std::string>> open;
    bool repeated = false;
    Json::parser_callback_t check = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) open.emplace_back();
        else if (event == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
        else if (event == Json::parse_event_t::key && !open.empty()) {
            const std::string key = parsed.get<std::string>();
            if (!open.back().insert(key).second) {
                errors.push_back(shown + ": key \"" + key + "\" given twice in one object");
                repeated = true;
            }
        }
        // Returning true keeps the value; the callback only watches the parse and filters nothing.
        return true;
    };
    try {
        const Json checked = Json::parse(text, check);
        (void)checked;
    } catch (const std::exception&) {
        return false;  // the real parse reports it
    }
    return repeated;
}

template <class Row, class Dict>
void LoadJson(const std::string& text, const std::string& shown, Dict& dict, std::vector<std::string>& errors) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        errors.push_back(shown + ": " + e.what());
        return;
    }
    if (RepeatedKeys(text, shown, errors)) return;
    const auto readRow = [&](const Json& obj, Row& row, const std::string& where) {
        if (!obj.is_object()) {
            errors.push_back(where + ": a row must be an object");
            return false;
        }
        // The loop goes on after a bad field so that the row's other mistakes are listed in the
        // same run.
        bool ok = true;
        for (const auto& [name, value] : obj.items()) {
            std::string err;
            if (!SetFromJson(row, name, value, err)) {
                errors.push_back(where + ": " + err);
                ok = false;
            }
        }
        return ok;
    };
    if (doc.is_array()) {
        std::size_t n = 0;
        for (const auto& obj : doc) {
            // The number is raised before use, so rows count from 1 in messages.
            const std::string where = shown + ": row " + std::to_string(++n);
            Row row;
            if (readRow(obj, row, where)) AddRow(dict, std::move(row), where, errors);
        }
    } else if (doc.is_object()) {
        for (const auto& [key, obj] : doc.items()) {
            const std::string where = shown + ": \"" + key + "\"";
            Row row;
            std::string err;
            // A member name is always text, so it is converted like a CSV cell: "12" becomes 12
            // for an integer key, and "x" is an error.
            if (!SetFromText(row, KeyFieldName<Row>(), key, err)) {
                errors.push_back(where + ": key: " + err);
                continue;
            }
            // A repeated key field would overwrite the key just set from the member name. A value
            // that is no object passes this test and is reported by readRow.
            if (obj.is_object() && obj.contains(KeyFieldName<Row>())) {
                errors.push_back(where + ": the key is given as the member name; \"" + KeyFieldName<Row>() + "\" must not repeat it");
                continue;
            }
            if (readRow(obj, row, where)) AddRow(dict, std::move(row), where, errors);
        }
    } else {
        errors.push_back(shown + ": expected an array of rows or an object of rows by key");
    }
}

template <class Row, class Dict>
void LoadCsv(const std::string& text, const std::string& shown, Dict& dict, std::vector<std::string>& errors) {
    std::vector<CsvRecord> records;
    std::string err;
    if (!ParseCsv(text, records, err)) {
        errors.push_back(shown + ": " + err);
        return;
    }
    if (records.empty()) {
        errors.push_back(shown + ": no header line");
        return;
    }
    const auto& header = records[0].cells;
    std::set<std::string> seen;
    bool headerOk = true;
    // Setting a name with empty text tests only whether the field exists, as an empty cell is
    // valid for strings, integers and lists alike.
    for (const auto& name : header) {
        Row probe;
        if (!seen.insert(name).second) {
            errors.push_back(shown + ":" + std::to_string(records[0].line) + ": column \"" + name + "\" given twice");
            headerOk = false;
        } else if (!SetFromText(probe, name, "", err)) {
            errors.push_back(shown + ":" + std::to_string(records[0].line) + ": " + err);
            headerOk = false;
        }
    }
    // With a bad header the same mistake would come back for row after row, so no data is read.
    if (!headerOk) return;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const auto& rec = records[r];
        const std::string where = shown + ":" + std::to_string(rec.line);
        // Short rows are not padded, because a missing cell could shift values into the wrong
        // columns. To leave a field at its default, the cell is left empty or the column omitted.
        if (rec.cells.size() != header.size()) {
            errors.push_back(where + ": " + std::to_string(rec.cells.size()) + " cells for " + std::to_string(header.size()) + " columns");
            continue;
        }
        Row row;
        bool ok = true;
        for (std::size_t c = 0; c < header.size(); ++c) {
            if (!SetFromText(row, header[c], rec.cells[c], err)) {
                errors.push_back(where + ": " + err);
                ok = false;
            }
        }
        if (ok) AddRow(dict, std::move(row), where, errors);
    }
}

using LoadFn = void (*)(QuendraTable::Table&, const std::string& text, const std::string& shown, bool csv,
                        std::vector<std::string>& errors);

// Maps a table name to the function that fills that table. The lambdas capture nothing, so they
// convert to plain function pointers; the map is built on the first call.
const std::map<std::string, LoadFn>& Loaders() {
    static const std::map<std::string, LoadFn> loaders = {
#define QUENDRA_SOURCE_LOADER(Suffix, name, Row, Key, Dict)                                                     \
    {name, [](QuendraTable::Table& t, const std::string& text, const std::string& shown, bool csv,             \
              std::vector<std::string>& errors) {                                                              \
         if (csv) LoadCsv<QuendraTable::Tab_##Suffix>(text, shown, t.Dict, errors);                            \
         else LoadJson<QuendraTable::Tab_##Suffix>(text, shown, t.Dict, errors);                               \
     }},
        QUENDRA_TABLES(QUENDRA_SOURCE_LOADER)
#undef QUENDRA_SOURCE_LOADER
    };
    return loaders;
}

}  // namespace

bool LoadSources(const fs::path& dir, QuendraTable::Table& table, std::vector<std::string>& errors) {
    // The caller's list may already hold entries, so success means that this call added none.
    const std::size_t before = errors.size();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir.string() + ": not a folder");
        return false;
    }
    std::vector<fs::path> files;
    // With an error code the walk doesn't throw on an unreadable folder: it ends, the reason is
    // reported below, and the files found so far are still loaded.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const auto ext = it->path().extension();
        if (ext == ".json" || ext == ".csv") files.push_back(it->path());
    }
    if (ec) errors.push_back(dir.string() + ": " + ec.message());
    // Folder order is unspecified. Sorting fixes which of two rows with the same key is kept and
    // the order of the messages.
    std::sort(files.begin(), files.end());
    const auto& loaders = Loaders();
    for (const auto& file : files) {
        const std::string shown = fs::relative(file, dir, ec).generic_string();
        const std::string folder = file.parent_path().filename().string();
        std::string name = file.stem().string();
        if (file.parent_path() != dir && loaders.count(folder)) name = folder;
        auto loader = loaders.find(name);
        if (loader == loaders.end()) {
            errors.push_back(shown + ": \"" + name + "\" is not a table name");
            continue;
        }
        // Binary mode keeps line endings as stored, leaving CR LF to ParseCsv.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            errors.push_back(shown + ": cannot read");
            continue;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        loader->second(table, text, shown, file.extension() == ".csv", errors);
    }
    return errors.size() == before;
}

}  // namespace tabletool
