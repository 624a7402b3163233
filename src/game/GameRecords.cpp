#include "GameRecords.h"

#include <array>
#include <stdexcept>

#include "frame/ConstDefine.h"

namespace QuendraGame {

namespace {

// The colour a digit gets in the played mode; a cell of that colour needs no colour letter.
const std::array<int, 10>& UsualColors() {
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

// Live digit '1'..'9', cleared digit 'a'..'i', empty cell 'A'..'I' by colour; anything else within
// range as '~' value colour cleared, value '-' for -1.
bool EncodeCell(const NumGridData& d, std::string& out) {
    const int color = static_cast<int>(d.color);
    if (color < 0 || color > 8 || d.value < -1 || d.value > 9) return false;
    if (d.value >= 1 && color == UsualColor(d.value)) {
        out += static_cast<char>(d.cleared ? 'a' + d.value - 1 : '0' + d.value);
    } else if (d.value == -1 && !d.cleared) {
        out += static_cast<char>('A' + color);
    } else {
        out += '~';
        out += d.value == -1 ? '-' : static_cast<char>('0' + d.value);
        out += static_cast<char>('0' + color);
        out += d.cleared ? '1' : '0';
    }
    return true;
}

}  // namespace

bool EncodeGridRow(const std::vector<NumGridData>& row, std::string& out) {
    out.clear();
    for (const auto& d : row)
        if (!EncodeCell(d, out)) return false;
    return true;
}

bool DecodeGridRow(std::string_view text, std::vector<NumGridData>& out) {
    out.clear();
    out.reserve(text.size());
    const auto& usual = UsualColors();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '1' && c <= '9') {
            const int v = c - '0';
            out.emplace_back(v, static_cast<MTColor>(usual[static_cast<std::size_t>(v)]), false);
        } else if (c >= 'a' && c <= 'i') {
            const int v = c - 'a' + 1;
            out.emplace_back(v, static_cast<MTColor>(usual[static_cast<std::size_t>(v)]), true);
        } else if (c >= 'A' && c <= 'I') {
            out.emplace_back(-1, static_cast<MTColor>(c - 'A'), false);
        } else if (c == '~' && i + 3 < text.size()) {
            const char v = text[i + 1], col = text[i + 2], cl = text[i + 3];
            if (!(v == '-' || (v >= '0' && v <= '9')) || col < '0' || col > '8' || (cl != '0' && cl != '1')) return false;
            out.emplace_back(v == '-' ? -1 : v - '0', static_cast<MTColor>(col - '0'), cl == '1');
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
    if (text.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('/', start);
        std::vector<NumGridData> row;
        if (!DecodeGridRow(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), row))
            return false;
        out.push_back(std::move(row));
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

void to_json(nlohmann::json& j, const DiagonalModeSnapshot& s) {
    std::string all;
    nlohmann::json rows;
    if (EncodeGridRows(s.step, all)) {
        rows = all;
    } else {
        rows = nlohmann::json::array();
        std::string text;
        for (const auto& row : s.step) {
            if (EncodeGridRow(row, text))
                rows.push_back(text);
            else
                rows.push_back(row);
        }
    }
    j = nlohmann::json{{"score", s.score}, {"leftAddTimes", s.leftAddTimes}, {"step", std::move(rows)}};
}

void from_json(const nlohmann::json& j, DiagonalModeSnapshot& s) {
    s = DiagonalModeSnapshot();
    if (!j.is_object()) throw std::runtime_error("an undo step is not a record");
    if (auto it = j.find("score"); it != j.end()) s.score = it->get<std::int32_t>();
    if (auto it = j.find("leftAddTimes"); it != j.end()) s.leftAddTimes = it->get<std::int32_t>();
    auto it = j.find("step");
    if (it == j.end() || it->is_null()) return;
    if (it->is_string()) {
        if (!DecodeGridRows(it->get_ref<const std::string&>(), s.step))
            throw std::runtime_error("an undo step holds a malformed row");
        return;
    }
    if (!it->is_array()) throw std::runtime_error("the rows of an undo step are neither text nor list");
    s.step.reserve(it->size());
    for (const auto& row : *it) {
        std::vector<NumGridData> cells;
        if (row.is_string()) {
            if (!DecodeGridRow(row.get_ref<const std::string&>(), cells))
                throw std::runtime_error("an undo step holds a malformed row");
        } else if (row.is_array()) {
            cells = row.get<std::vector<NumGridData>>();
        } else {
            throw std::runtime_error("an undo step holds a row that is neither text nor list");
        }
        s.step.push_back(std::move(cells));
    }
}

void SaveWriteJson(std::string& out, const DiagonalModeSnapshot& s) {
    out += "{\"score\":";
    save::detail::AppendInt(out, s.score);
    out += ",\"leftAddTimes\":";
    save::detail::AppendInt(out, s.leftAddTimes);
    out += ",\"step\":";
    std::string text;
    if (EncodeGridRows(s.step, text)) {
        out += '"';
        out += text;  // only letters, digits, '~', '-' and '/': nothing to escape
        out += '"';
    } else {
        out += '[';
        for (std::size_t r = 0; r < s.step.size(); ++r) {
            if (r) out += ',';
            if (EncodeGridRow(s.step[r], text)) {
                out += '"';
                out += text;
                out += '"';
            } else {
                save::WriteJson(out, s.step[r]);
            }
        }
        out += ']';
    }
    out += '}';
}

}  // namespace QuendraGame
