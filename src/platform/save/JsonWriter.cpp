/*
 * Appends JSON strings and numbers to a growing output string. String bytes that need no change
 * are copied in runs, broken where an escape or a replacement is needed, so the string's contents
 * come out as valid UTF-8 whatever the input. Numbers are written as the shortest text that reads
 * back to the same value, and kept recognizable as floating point.
 */
#include "JsonWriter.h"

#include <cmath>

namespace save::detail {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not valid.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    const std::size_t left = s.size() - i;
    auto cont = [&](std::size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        // The bound is tested first, so a sequence cut off by the end of the string is invalid and
        // not read past.
        return k < left && b(i + k) >= lo && b(i + k) <= hi;
    };
    // C0 and C1 could only start overlong forms. The narrower second bytes below serve similar
    // ends: after E0 and F0 they exclude overlong forms, after ED the surrogates, and after F4
    // values above U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

void FinishNumber(std::string& out, const char* begin, const char* end) {
    // "3" becomes "3.0", while "0.5" and "1e+20" stay as they are.
    out.append(begin, end);
    // Keeps the number a float when read back, as nlohmann-json writes it.
    for (const char* p = begin; p != end; ++p)
        if (*p == '.' || *p == 'e' || *p == 'E') return;
    out += ".0";
}

// The shortest text that reads back as v; null for what JSON cannot hold.
template <class F>
void AppendShortest(std::string& out, F v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of
    // room.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    FinishNumber(out, buf, res.ptr);
}

}  // namespace

void AppendString(std::string& out, std::string_view s) {
    static const char* kHex = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;  // start of the bytes copied as they are
    std::size_t i = 0;
    // Must run before an escape is added and before i moves on, or the pending bytes would be lost
    // or misplaced.
    auto flush = [&] { out.append(s.data() + run, i - run); };
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (std::size_t n = Utf8Length(s, i)) {
                i += n;
                continue;
            }
            flush();
            out += "\xEF\xBF\xBD";
            // Skips one byte, so each bad byte gets its own U+FFFD: E2 82 followed by "A" gives
            // two of them and then "A".
            run = ++i;
            continue;
        }
        flush();
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
        run = ++i;
    }
    flush();
    out += '"';
}

// Stays a float on the way down: 0.1f gives "0.1", but widened to double it would give
// "0.10000000149011612".
void AppendFloat(std::string& out, float v) { AppendShortest(out, v); }

void AppendDouble(std::string& out, double v) { AppendShortest(out, v); }

}  // namespace save::detail
