/*
 * Tracks where a read stands in a saved value and turns refusals into log lines, next to the
 * number checks that the ReadValue template calls. A check that refuses a value calls Fail, which
 * stores the reason and the full path; the caller that gives the value up then calls Report with
 * the outcome. Between the two, path guards may already have popped their parts, so the stored
 * path can be deeper than the current one.
 */
#include "Record.h"

#include <charconv>
#include <cstdio>

#include "platform/engine/Log.h"

namespace save {

namespace {

// Past this many lines one load only counts its refusals: a board of bad cells must not flood stderr.
constexpr std::size_t kShownLines = 20;

// 15 digits show 0.1 as 0.1 and 1000000 without an exponent.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

Reader::Reader(std::string file, std::string key) : mFile(std::move(file)) { mPath.push_back(std::move(key)); }

// With 25 refusals, 20 lines were written and this one accounts for the other 5.
Reader::~Reader() {
    if (mRefusals > kShownLines)
        engine::LogError("save: ", mFile, ": ", mPath.front(), ": ", mRefusals - kShownLines, " more refused values not shown");
}

// The path is copied now because the guards shorten it as the callers return.
bool Reader::Fail(std::string why) {
    mWhy = std::move(why);
    mFailPath = Path();
    return false;
}

void Reader::Report(std::string_view outcome) {
    if (++mRefusals > kShownLines) return;
    const std::string here = Path();
    // For a bad fourth item of field cells under key data, the failure is at data.cells[3] but
    // data.cells keeps its default, so both are named.
    if (here == mFailPath) engine::LogError("save: ", mFile, ": ", mFailPath, " ", mWhy, "; ", outcome);
    else engine::LogError("save: ", mFile, ": ", mFailPath, " ", mWhy, "; ", here, " ", outcome);
}

Reader::Part Reader::Field(std::string_view name) {
    mPath.push_back("." + std::string(name));
    return Part(*this);
}

Reader::Part Reader::Index(std::size_t i) {
    mPath.push_back("[" + std::to_string(i) + "]");
    return Part(*this);
}

Reader::Part Reader::Key(std::string_view key) {
    mPath.push_back("[" + nlohmann::json(std::string(key)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "]");
    return Part(*this);
}

std::string Reader::Path() const {
    std::string p;
    for (const auto& part : mPath) p += part;
    return p;
}

std::string KindOf(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "true or false";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "a record";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "a whole number";
        default: return "unknown";
    }
}

std::string Shown(const nlohmann::json& j) {
    if (j.is_array() || j.is_object()) return KindOf(j);
    std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

namespace detail {

// An unset `also` is NaN, which equals nothing. With BetweenOr(0, 10, -1), 12 gives "is 12,
// outside 0..10 or -1".
bool CheckRule(Reader& r, const nlohmann::json& j, double v, const Rule& rule) {
    if (rule.Allows(v)) return true;
    std::string range = Number(rule.lo) + ".." + Number(rule.hi);
    if (!std::isnan(rule.also)) range += " or " + Number(rule.also);
    return r.Fail("is " + Shown(j) + ", outside " + range);
}

bool ReadWhole(Reader& r, const nlohmann::json& j, __int128 lo, __int128 hi, __int128& out) {
    __int128 v = 0;
    // is_number_integer is true for unsigned numbers too, so this test comes first; otherwise
    // values above the signed 64-bit maximum would turn negative.
    if (j.is_number_unsigned()) {
        v = j.get<std::uint64_t>();
    } else if (j.is_number_integer()) {
        v = j.get<std::int64_t>();
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // Must precede the cast, which is undefined for values __int128 cannot hold.
        if (!std::isfinite(d) || std::fabs(d) >= 0x1p100) return r.Fail("is " + Shown(j) + ", out of range for its type");
        if (d != std::trunc(d)) return r.Fail("is " + Shown(j) + ", not a whole number");
        v = static_cast<__int128>(d);
    } else {
        return r.Fail("is " + KindOf(j) + ", not a number");
    }
    if (v < lo || v > hi) return r.Fail("is " + Shown(j) + ", out of range for its type");
    out = v;
    return true;
}

bool ReadReal(Reader& r, const nlohmann::json& j, double maxMagnitude, double& out) {
    if (!j.is_number()) return r.Fail("is " + KindOf(j) + ", not a number");
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > maxMagnitude) return r.Fail("is " + Shown(j) + ", out of range for its type");
    out = d;
    return true;
}

bool KeyNumber(std::string_view key, nlohmann::json& out) {
    long long v = 0;
    const char* end = key.data() + key.size();
    auto res = std::from_chars(key.data(), end, v);
    // from_chars stops at the first character that does not fit, so "12a" is caught by the end
    // check and an overflow by ec.
    if (key.empty() || res.ec != std::errc() || res.ptr != end) return false;
    out = v;
    return true;
}

const Rule& FindRule(std::span<const FieldRule> rules, std::string_view name) {
    // Static, so the returned reference outlives the call.
    static const Rule none;
    for (const auto& f : rules)
        if (name == f.name) return f.rule;
    return none;
}

}  // namespace detail

}  // namespace save
