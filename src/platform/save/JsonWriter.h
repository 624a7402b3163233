/*
 * Appends C++ values as compact JSON text to a string the caller owns. WriteJson picks one form
 * per type at compile time and calls itself for the contents of optionals, pairs, maps and lists.
 * A record gets its SaveWriteJson from SAVE_DETAIL_WRITER, and its fields pass through WriteField
 * into WriteJson again. Nested calls add to the same string, so the order of calls is the order of
 * the text.
 */
#pragma once
#include <charconv>
#include <concepts>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

// Writes values straight to JSON text, in the form nlohmann-json reads back with from_json, without
// building a json tree first: for large records (an undo stack of boards) the tree's allocations
// cost several times the write itself.
namespace save {

namespace detail {

// Quoted and escaped; bytes that are not valid UTF-8 become U+FFFD.
void AppendString(std::string& out, std::string_view s);
void AppendFloat(std::string& out, float v);
void AppendDouble(std::string& out, double v);

template <class T>
void AppendInt(std::string& out, T v) {
    // The longest 64-bit number, -9223372036854775808, takes 20 characters, so the buffer cannot
    // run out and res.ec needs no check.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// Records declared with SAVE_RECORD write themselves field by field.
template <class T>
concept HasRecordWriter = requires(std::string& out, const T& v) { SaveWriteJson(out, v); };

// A type with its own to_json goes through nlohmann-json so its own stored form is kept.
template <class T>
concept HasOwnToJson = requires(nlohmann::json& j, const T& v) { to_json(j, v); };

template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

// A set has key_type but no mapped_type, so it is written as a list.
template <class T>
concept MapLike = requires(const T& m) {
    typename T::key_type;
    typename T::mapped_type;
    m.begin()->first;
    m.begin()->second;
};

template <class T>
struct IsOptionalValue : std::false_type {};
template <class T>
struct IsOptionalValue<std::optional<T>> : std::true_type {};

template <class T>
concept RangeLike = requires(const T& r) {
    std::begin(r);
    std::end(r);
};

}  // namespace detail

// The first branch that fits wins, so their order matters: bool is also integral, a string is also
// a range of characters, a map is also a range of pairs. With the range branch ahead of the text
// one, "ab" would be stored as [97,98].
template <class T>
void WriteJson(std::string& out, const T& v) {
    using D = std::remove_cvref_t<T>;
    // Asked before HasOwnToJson because SAVE_DETAIL_READER also gives records a to_json, which
    // parses the text of SaveWriteJson: that way would build the tree only to print it again.
    if constexpr (detail::HasRecordWriter<D>) {
        SaveWriteJson(out, v);
    } else if constexpr (detail::IsOptionalValue<D>::value) {
        if (v) WriteJson(out, *v);
        else out += "null";
    } else if constexpr (std::is_same_v<D, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_same_v<D, nlohmann::json>) {
        // The replace handler turns bad UTF-8 into U+FFFD; the default one would throw.
        out += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else if constexpr (detail::HasOwnToJson<D>) {
        out += nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else if constexpr (std::is_enum_v<D>) {
        // Stored as a number, so renumbering the enumerators changes what existing files mean.
        detail::AppendInt(out, static_cast<std::underlying_type_t<D>>(v));
    } else if constexpr (std::is_integral_v<D>) {
        detail::AppendInt(out, v);
    } else if constexpr (std::is_same_v<D, float>) {
        detail::AppendFloat(out, v);
    } else if constexpr (std::is_floating_point_v<D>) {
        detail::AppendDouble(out, static_cast<double>(v));
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        detail::AppendString(out, std::string_view(v));
    } else if constexpr (detail::IsPair<D>::value) {
        out += '[';
        WriteJson(out, v.first);
        out += ',';
        WriteJson(out, v.second);
        out += ']';
    } else if constexpr (detail::MapLike<D>) {
        // An object when the keys are text or whole numbers (written as text), else a list of
        // [key, value] pairs, as nlohmann-json writes them.
        using K = typename D::key_type;
        // bool is integral but takes the list form: a map of 3 to 7 becomes {"3":7}, a map of true
        // to 7 becomes [[true,7]].
        constexpr bool numberKeys = std::is_integral_v<K> && !std::is_same_v<K, bool>;
        constexpr bool textKeys = std::is_constructible_v<std::string, K> || numberKeys;
        out += textKeys ? '{' : '[';
        bool first = true;
        for (const auto& [key, value] : v) {
            if (!first) out += ',';
            first = false;
            if constexpr (numberKeys) {
                out += '"';
                detail::AppendInt(out, key);
                out += "\":";
                WriteJson(out, value);
            } else if constexpr (textKeys) {
                if constexpr (std::is_convertible_v<const typename D::key_type&, std::string_view>)
                    detail::AppendString(out, key);
                else
                    detail::AppendString(out, std::string(key));
                out += ':';
                WriteJson(out, value);
            } else {
                out += '[';
                WriteJson(out, key);
                out += ',';
                WriteJson(out, value);
                out += ']';
            }
        }
        out += textKeys ? '}' : ']';
    } else if constexpr (detail::RangeLike<D>) {
        out += '[';
        bool first = true;
        for (const auto& item : v) {
            if (!first) out += ',';
            first = false;
            WriteJson(out, item);
        }
        out += ']';
    } else {
        out += nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

namespace detail {

// The fields of one record share `first`, which puts a comma before each field but the first. The
// name goes in unescaped because SAVE_DETAIL_FIELD passes an identifier.
template <class T>
void WriteField(std::string& out, bool& first, const char* name, const T& value) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += name;
    out += "\":";
    WriteJson(out, value);
}

}  // namespace detail
}  // namespace save

#define SAVE_DETAIL_FIELD(field) ::save::detail::WriteField(save_out, save_first, #field, save_rec.field);
// The prefix is inline for a free function, or friend for one defined inside the class, which may
// then read private fields. With score 5 and stage 2 the text is {"score":5,"stage":2}.
#define SAVE_DETAIL_WRITER(prefix, Type, ...)                                    \
    prefix void SaveWriteJson(std::string& save_out, const Type& save_rec) {    \
        save_out += '{';                                                         \
        bool save_first = true;                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SAVE_DETAIL_FIELD, __VA_ARGS__)) \
        save_out += '}';                                                         \
    }
