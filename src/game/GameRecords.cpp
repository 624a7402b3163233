/*
 * Packs board rows into short text and reads them back, from text or from JSON lists. Writing
 * tries one text for the whole board and falls back to a list, in which a row that cannot be
 * packed is stored as cell records. Reading builds a local board, checks its size and every cell,
 * and assigns it last, so a failed read leaves the caller's rows as they were. Both directions
 * take a digit's usual colour from the same table, so changing that table changes the colours of
 * boards already stored.
 */
#include "GameRecords.h"

#include <array>
#include <limits>
#include <stdexcept>

#include "frame/ConstDefine.h"

namespace QuendraGame {

namespace {

// The colour a digit gets in the played mode; a cell of that colour needs no colour letter.
const std::array<int, 10>& UsualColors() {
    // Built once, on first use. Digits without an entry keep -1, which is no valid colour, and
    // entries outside 0 to 9 are ignored.
    static const std::array<int, 10> colors = [] {
        std::array<int, 10> c{};
        c.fill(-1);
        for (const auto& [digit, color] : Quendra::ConstDefine::NUM_COLOR_DICT)
            if (digit >= 0 && digit <= 9) c[static_cast<std::size_t>(digit)] = static_cast<int>(color);
        return c;
    }();
    return colors;
}

int UsualColor(std::int32_t value) {
    return value >= 0 && value <= 9 ? UsualColors()[static_cast<std::size_t>(value)] : -1;
}

// Allows colours 0 to 8 with a value of -1 or 1 to 9; 0 is refused. These are the ranges the
// letters below can express.
bool ValidCell(const NumGridData& d) {
    const int color = static_cast<int>(d.color);
    return color >= 0 && color <= 8 && (d.value == -1 || (d.value >= 1 && d.value <= 9));
}

// Live digit '1'..'9', cleared digit 'a'..'i', empty cell 'A'..'I' by colour; any other valid cell
// as '~' value colour cleared, value '-' for -1.
bool EncodeCell(const NumGridData& d, std::string& out) {
    if (!ValidCell(d)) return false;
    const int color = static_cast<int>(d.color);
    // Digit 5 in its usual colour becomes '5' when live and 'e' when cleared.
    if (d.value >= 1 && color == UsualColor(d.value)) {
        out += static_cast<char>(d.cleared ? 'a' + d.value - 1 : '0' + d.value);
    } else if (d.value == -1 && !d.cleared) {
        // An empty cell of colour 2 becomes 'C'.
        out += static_cast<char>('A' + color);
    } else {
        // If 3 is not the usual colour of 5, a cleared 5 in colour 3 becomes "~531". A cleared
        // empty cell of colour 0 becomes "~-01".
        out += '~';
        out += d.value == -1 ? '-' : static_cast<char>('0' + d.value);
        out += static_cast<char>('0' + color);
        out += d.cleared ? '1' : '0';
    }
    return true;
}

}  // namespace

// On false, out holds the text of the cells before the refused one and must not be used.
bool EncodeGridRow(const std::vector<NumGridData>& row, std::string& out) {
    out.clear();
    for (const auto& d : row)
        if (!EncodeCell(d, out)) return false;
    return true;
}

// Each letter yields at most one cell, so the reserved size suffices. On false, out keeps the
// cells read so far.
bool DecodeGridRow(std::string_view text, std::vector<NumGridData>& out) {
    out.clear();
    out.reserve(text.size());
    const auto& usual = UsualColors();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '1' && c <= '9') {
            const int v = c - '0';
            // A digit without a usual colour gets -1 here; SaveReadValue refuses it later through
            // ValidCell.
            out.emplace_back(v, static_cast<MTColor>(usual[static_cast<std::size_t>(v)]), false);
        } else if (c >= 'a' && c <= 'i') {
            const int v = c - 'a' + 1;
            out.emplace_back(v, static_cast<MTColor>(usual[static_cast<std::size_t>(v)]), true);
        } else if (c >= 'A' && c <= 'I') {
            out.emplace_back(-1, static_cast<MTColor>(c - 'A'), false);
        } else if (c == '~' && i + 3 < text.size()) {
            // The length test above guarantees three more letters; a '~' too near the end falls
            // through to the refusal.
            const char v = text[i + 1], col = text[i + 2], cl = text[i + 3];
            if (!(v == '-' || (v >= '1' && v <= '9')) || col < '0' || col > '8' || (cl != '0' && cl != '1')) return false;
            out.emplace_back(v == '-' ? -1 : v - '0', static_cast<MTColor>(col - '0'), cl == '1');
            // Together with the loop's own step this passes all four letters.
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

bool EncodeGridRows(const GridRows& rows, std::string& out) {
    out.clear();
    if (rows.size() == 1 && rows[0].empty()) return false;  // would read back as no row at all
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!EncodeGridRow(rows[r], text)) return false;
        if (r) out += '/';
        out += text;
    }
    return true;
}

bool DecodeGridRows(std::string_view text, GridRows& out) {
    out.clear();
    // Without this an empty text would give one empty row, not an empty board.
    if (text.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('/', start);
        std::vector<NumGridData> row;
        // "12/3" is cut into "12" and "3". A slash at the end gives a last row without cells, so
        // empty rows survive the round trip.
        if (!DecodeGridRow(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), row))
            return false;
        out.push_back(std::move(row));
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

void SaveWriteJson(std::string& out, const PackedRows& rows) {
    std::string text;
    if (EncodeGridRows(rows, text)) {
        out += '"';
        out += text;  // only letters, digits, '~', '-' and '/': nothing to escape
        out += '"';
        return;
    }
    out += '[';
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r) out += ',';
        // Decided row by row, so one odd cell turns only its own row into records. A board of one
        // empty row arrives here too and is written as a list with one empty text.
        if (EncodeGridRow(rows[r], text)) {
            out += '"';
            out += text;
            out += '"';
        } else {
            save::WriteJson(out, rows[r]);
        }
    }
    out += ']';
}

bool SaveReadValue(save::Reader& r, const nlohmann::json& j, PackedRows& rows, const save::Rule& rule) {
    GridRows read;
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        // A cell takes at most four letters, a row one slash more.
        const std::size_t most = rule.maxItems < kMaxBoardRows * 16 && rule.maxItemsEach < 64
                                     ? rule.maxItems * (rule.maxItemsEach * 4 + 1)
                                     : std::numeric_limits<std::size_t>::max();
        // For kBoardRule the limit is 2048 x (9 x 4 + 1) = 75776 letters, tested before any cell
        // is built. Rules with larger limits get no bound here, which keeps the product from
        // overflowing; the counts below still apply.
        if (text.size() > most)
            return r.Fail("is a text of " + std::to_string(text.size()) + " letters, longer than a board can be");
        if (!DecodeGridRows(text, read)) return r.Fail("holds a malformed cell");
    } else if (j.is_array()) {
        if (j.size() > rule.maxItems)
            return r.Fail("holds " + std::to_string(j.size()) + " rows, more than " + std::to_string(rule.maxItems));
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Named so that it lives to the end of this pass; a temporary would be gone before the
            // reads below.
            auto part = r.Index(i);
            std::vector<NumGridData> cells;
            if (j[i].is_string()) {
                if (!DecodeGridRow(j[i].get_ref<const std::string&>(), cells)) return r.Fail("holds a malformed cell");
            } else if (!save::ReadValue(r, j[i], cells, rule.Items())) {
                return false;
            }
            read.push_back(std::move(cells));
        }
    } else {
        return r.Fail("is " + save::KindOf(j) + ", neither a text nor a list of rows");
    }
    // Needed for text as well: the length limit still lets through many short rows, such as a long
    // run of slashes.
    if (read.size() > rule.maxItems)
        return r.Fail("holds " + std::to_string(read.size()) + " rows, more than " + std::to_string(rule.maxItems));
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i].size() > rule.maxItemsEach) {
            auto part = r.Index(i);
            return r.Fail("holds " + std::to_string(read[i].size()) + " cells, more than " + std::to_string(rule.maxItemsEach));
        }
        // Checks cells from all forms, since records and usual colours have not been tested
        // against ValidCell before.
        for (std::size_t c = 0; c < read[i].size(); ++c) {
            if (ValidCell(read[i][c])) continue;
            auto row = r.Index(i);
            auto cell = r.Index(c);
            return r.Fail("is not a cell (value " + std::to_string(read[i][c].value) + ", colour " +
                          std::to_string(static_cast<int>(read[i][c].color)) + ")");
        }
    }
    rows = PackedRows(std::move(read));
    return true;
}

}  // namespace QuendraGame
