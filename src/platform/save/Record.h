#pragma once
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "JsonWriter.h"

// Saved records: one declaration gives a record its writer and its reader.
//
//   SAVE_RECORD(DiagonalModeData, matrixData, score, time, stageTime, stage, leftAddTimes)
//   SAVE_RULES(DiagonalModeData, (score, save::Between(0, kMaxScore)), (stage, save::Between(0, kMaxStage)))
//   SAVE_ENUM(MTColor, yellow, darkyellow)
//
// Fields are stored by their names. Reading keeps one policy: a field that is missing, of the wrong
// kind or out of range (for its type, or for its rule) keeps its default with one stderr line naming
// the file and the field, and the rest of the record is kept. Numbers are never wrapped, rounded or
// cut: 3e9 does not go into a 32-bit count, 2.5 not into a whole number, 1e30 not into a 64-bit stamp.
// Each SAVE_RULES entry names a field of the record; a rule on a list bounds its length and applies
// its number range to each item.

namespace save {

// What a saved number or list must keep beyond its type's own range.
struct Rule {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    // One more number allowed outside [lo, hi]; NaN: none.
    double also = std::numeric_limits<double>::quiet_NaN();
    std::size_t maxItems = std::numeric_limits<std::size_t>::max();
    // For a list of lists: the length of each inner list.
    std::size_t maxItemsEach = std::numeric_limits<std::size_t>::max();

    bool Allows(double v) const { return (v >= lo && v <= hi) || v == also; }
    // The rule each item of a list is read with.
    Rule Items() const {
        Rule r = *this;
        r.maxItems = maxItemsEach;
        r.maxItemsEach = std::numeric_limits<std::size_t>::max();
        return r;
    }
};

constexpr Rule Between(double lo, double hi) {
    Rule r;
    r.lo = lo;
    r.hi = hi;
    return r;
}
constexpr Rule BetweenOr(double lo, double hi, double also) {
    Rule r = Between(lo, hi);
    r.also = also;
    return r;
}
constexpr Rule MaxItems(std::size_t n, std::size_t each = std::numeric_limits<std::size_t>::max()) {
    Rule r;
    r.maxItems = n;
    r.maxItemsEach = each;
    return r;
}

struct FieldRule {
    const char* name;
    Rule rule;
};

// The enumerators a saved enum may hold: every value from first to last.
struct EnumRange {
    long long first;
    long long last;
};

// Where values are read from, for the one line a refused value writes. A read that fails records
// why and where; whoever gives up the value (a field keeping its default, a map dropping an entry,
// a key using its default) writes the line.
class Reader {
public:
    // file: shown in every line; key: the first part of every field path.
    Reader(std::string file, std::string key);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Records why the value at the current path is refused; always false.
    bool Fail(std::string why);
    // Writes the line of the last failure; `outcome` says what happens instead ("keeping its default").
    void Report(std::string_view outcome);
    // Lines written (or, past the limit, counted) so far.
    std::size_t Refusals() const { return mRefusals; }
    const std::string& LastWhy() const { return mWhy; }
    const std::string& LastPath() const { return mFailPath; }

    // While strict, a refused field fails its whole record instead of keeping its default.
    bool Strict() const { return mStrict; }
    void SetStrict(bool on) { mStrict = on; }

    // Path parts, pushed for the lifetime of the returned guard.
    class Part {
    public:
        explicit Part(Reader& r) : mReader(&r) {}
        Part(Part&& o) noexcept : mReader(std::exchange(o.mReader, nullptr)) {}
        Part(const Part&) = delete;
        ~Part() {
            if (mReader) mReader->mPath.pop_back();
        }

    private:
        Reader* mReader;
    };
    [[nodiscard]] Part Field(std::string_view name);
    [[nodiscard]] Part Index(std::size_t i);
    [[nodiscard]] Part Key(std::string_view key);
    std::string Path() const;

    // For the record readers' lookup of rules, which must find declarations made after the record.
    template <class T>
    static const T* Tag() {
        return nullptr;
    }

private:
    std::string mFile;
    std::vector<std::string> mPath;
    std::string mWhy, mFailPath;
    std::size_t mRefusals = 0;
    bool mStrict = false;
};

// "a text", "a list", ...: how a refused value is described.
std::string KindOf(const nlohmann::json& j);
// The value as it stood, shortened.
std::string Shown(const nlohmann::json& j);

template <class T>
std::span<const FieldRule> SaveRules(const T*) {
    return {};
}

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept HasRecordReader = requires(Reader& r, const nlohmann::json& j, T& v) { SaveReadJson(r, j, v); };
template <class T>
concept HasValueReader = requires(Reader& r, const nlohmann::json& j, T& v, const Rule& rule) {
    { SaveReadValue(r, j, v, rule) } -> std::same_as<bool>;
};
template <class T>
concept HasEnumRange = requires(T v) {
    { SaveEnumRange(v) } -> std::same_as<EnumRange>;
};
template <class T>
concept ListLike = requires(T& v, typename T::value_type item) {
    v.push_back(std::move(item));
    v.reserve(1);
};

bool CheckRule(Reader& r, const nlohmann::json& j, double v, const Rule& rule);
// A whole number within [lo, hi] (its type's range), exactly; false (and why) otherwise.
bool ReadWhole(Reader& r, const nlohmann::json& j, __int128 lo, __int128 hi, __int128& out);
bool ReadReal(Reader& r, const nlohmann::json& j, double maxMagnitude, double& out);
// A map key stored as text that must be a whole number.
bool KeyNumber(std::string_view key, nlohmann::json& out);

}  // namespace detail

// Reads j into out; false (out untouched, the reason kept in r) when the value is refused.
template <class T>
bool ReadValue(Reader& r, const nlohmann::json& j, T& out, const Rule& rule = {}) {
    using D = std::remove_cvref_t<T>;
    if constexpr (detail::HasValueReader<D>) {
        return SaveReadValue(r, j, out, rule);
    } else if constexpr (detail::HasRecordReader<D>) {
        D tmp{};
        if (!SaveReadJson(r, j, tmp)) return false;
        out = std::move(tmp);
        return true;
    } else if constexpr (std::is_same_v<D, nlohmann::json>) {
        out = j;
        return true;
    } else if constexpr (std::is_same_v<D, bool>) {
        if (!j.is_boolean()) return r.Fail("is " + KindOf(j) + ", not true or false");
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<D>) {
        static_assert(detail::HasEnumRange<D>, "a saved enum needs SAVE_ENUM");
        const EnumRange range = SaveEnumRange(D{});
        __int128 v = 0;
        if (!detail::ReadWhole(r, j, range.first, range.last, v)) return false;
        if (!detail::CheckRule(r, j, static_cast<double>(v), rule)) return false;
        out = static_cast<D>(static_cast<long long>(v));
        return true;
    } else if constexpr (std::is_integral_v<D>) {
        __int128 v = 0;
        if (!detail::ReadWhole(r, j, std::numeric_limits<D>::min(), std::numeric_limits<D>::max(), v)) return false;
        if (!detail::CheckRule(r, j, static_cast<double>(v), rule)) return false;
        out = static_cast<D>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<D>) {
        double v = 0;
        if (!detail::ReadReal(r, j, static_cast<double>(std::numeric_limits<D>::max()), v)) return false;
        if (!detail::CheckRule(r, j, v, rule)) return false;
        out = static_cast<D>(v);
        return true;
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (!j.is_string()) return r.Fail("is " + KindOf(j) + ", not a text");
        out = j.get<std::string>();
        return true;
    } else if constexpr (detail::IsOptional<D>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename D::value_type tmp{};
        if (!ReadValue(r, j, tmp, rule)) return false;
        out = std::move(tmp);
        return true;
    } else if constexpr (detail::MapLike<D>) {
        using K = typename D::key_type;
        using V = typename D::mapped_type;
        constexpr bool textKeys = std::is_same_v<K, std::string>;
        if (!(j.is_object() || (!textKeys && j.is_array())))
            return r.Fail("is " + KindOf(j) + (textKeys ? ", not a record of entries" : ", not a map"));
        if (j.size() > rule.maxItems)
            return r.Fail("holds " + std::to_string(j.size()) + " entries, more than " + std::to_string(rule.maxItems));
        D tmp;
        auto entry = [&](std::string_view shownKey, const nlohmann::json& keyJson, const nlohmann::json& value) {
            auto part = r.Key(shownKey);
            K key{};
            if constexpr (textKeys) {
                key = keyJson.get<std::string>();
            } else if (!ReadValue(r, keyJson, key)) {
                r.Report("entry dropped");
                return;
            }
            V v{};
            if (!ReadValue(r, value, v, rule.Items())) {
                r.Report("entry dropped");
                return;
            }
            tmp[std::move(key)] = std::move(v);
        };
        if (j.is_object()) {
            for (const auto& [k, v] : j.items()) {
                nlohmann::json keyJson = k;
                if constexpr (!textKeys) {
                    if (!detail::KeyNumber(k, keyJson)) {
                        auto part = r.Key(k);
                        r.Fail("has a key that is not a whole number");
                        r.Report("entry dropped");
                        continue;
                    }
                }
                entry(k, keyJson, v);
            }
        } else {
            for (std::size_t i = 0; i < j.size(); ++i) {
                const nlohmann::json& pair = j[i];
                if (!pair.is_array() || pair.size() != 2) {
                    auto part = r.Index(i);
                    r.Fail("is " + KindOf(pair) + ", not a [key, value] pair");
                    r.Report("entry dropped");
                    continue;
                }
                entry(Shown(pair[0]), pair[0], pair[1]);
            }
        }
        out = std::move(tmp);
        return true;
    } else if constexpr (detail::ListLike<D>) {
        if (!j.is_array()) return r.Fail("is " + KindOf(j) + ", not a list");
        if (j.size() > rule.maxItems)
            return r.Fail("holds " + std::to_string(j.size()) + " items, more than " + std::to_string(rule.maxItems));
        D tmp;
        tmp.reserve(j.size());
        const Rule each = rule.Items();
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto part = r.Index(i);
            typename D::value_type v{};
            if (!ReadValue(r, j[i], v, each)) return false;
            tmp.push_back(std::move(v));
        }
        out = std::move(tmp);
        return true;
    } else {
        static_assert(sizeof(D) == 0, "no saved form for this type: declare it with SAVE_RECORD");
        return false;
    }
}

namespace detail {

const Rule& FindRule(std::span<const FieldRule> rules, std::string_view name);

// One field of a record: false only when the reader is strict and the field was refused.
template <class T>
bool ReadField(Reader& r, const nlohmann::json& j, const char* name, T& field, std::span<const FieldRule> rules) {
    auto part = r.Field(name);
    auto it = j.find(name);
    const bool ok = it == j.end() ? r.Fail("is missing") : ReadValue(r, *it, field, FindRule(rules, name));
    if (ok) return true;
    if (r.Strict()) return false;
    r.Report("keeping its default");
    return true;
}

}  // namespace detail

// The record, or its default when it is refused (one line, naming key and file).
template <class T>
T ReadOr(Reader& r, const nlohmann::json& j, T defaultValue) {
    T out = defaultValue;
    if (!ReadValue(r, j, out)) {
        r.Report("using the default");
        return defaultValue;
    }
    return out;
}

}  // namespace save

// A record with private fields uses SAVE_RECORD_INTRUSIVE inside the class.
#define SAVE_RECORD(Type, ...)                    \
    SAVE_DETAIL_WRITER(inline, Type, __VA_ARGS__) \
    SAVE_DETAIL_READER(inline, Type, __VA_ARGS__)
#define SAVE_RECORD_INTRUSIVE(Type, ...)          \
    SAVE_DETAIL_WRITER(friend, Type, __VA_ARGS__) \
    SAVE_DETAIL_READER(friend, Type, __VA_ARGS__)

#define SAVE_DETAIL_READ_FIELD(field) \
    if (!::save::detail::ReadField(save_r, save_j, #field, save_rec.field, save_rules)) return false;
#define SAVE_DETAIL_READER(prefix, Type, ...)                                                              \
    template <class SaveReader>                                                                            \
    prefix bool SaveReadJson(SaveReader& save_r, const nlohmann::json& save_j, Type& save_rec) {           \
        using ::save::SaveRules;                                                                           \
        if (!save_j.is_object()) return save_r.Fail("is " + ::save::KindOf(save_j) + ", not a record");    \
        const std::span<const ::save::FieldRule> save_rules = SaveRules(save_r.template Tag<Type>());      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SAVE_DETAIL_READ_FIELD, __VA_ARGS__))                     \
        return true;                                                                                       \
    }                                                                                                      \
    prefix void to_json(nlohmann::json& save_j, const Type& save_rec) {                                    \
        std::string save_text;                                                                             \
        SaveWriteJson(save_text, save_rec);                                                                \
        save_j = nlohmann::json::parse(save_text);                                                         \
    }                                                                                                      \
    prefix void from_json(const nlohmann::json& save_j, Type& save_rec) {                                  \
        ::save::Reader save_r("(in memory)", #Type);                                                        \
        save_rec = ::save::ReadOr(save_r, save_j, Type{});                                                 \
    }

#define SAVE_DETAIL_RULE_CHECK(pair) SAVE_DETAIL_RULE_CHECK2 pair
#define SAVE_DETAIL_RULE_CHECK2(field, rule) static_assert(sizeof(&SaveRuleOwner::field) > 0, #field);
#define SAVE_DETAIL_RULE(pair) SAVE_DETAIL_RULE2 pair
#define SAVE_DETAIL_RULE2(field, rule) ::save::FieldRule{#field, rule},

// Rules for fields of a record declared with SAVE_RECORD: (field, rule) pairs.
#define SAVE_RULES(Type, ...)                                                                \
    inline std::span<const ::save::FieldRule> SaveRules(const Type*) {                       \
        using SaveRuleOwner = Type;                                                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SAVE_DETAIL_RULE_CHECK, __VA_ARGS__))       \
        static const ::save::FieldRule save_rules[] = {                                      \
            NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SAVE_DETAIL_RULE, __VA_ARGS__))};       \
        return save_rules;                                                                   \
    }

// The enumerators a saved enum may hold, first to last.
#define SAVE_ENUM(Type, first, last)                                                                    \
    constexpr ::save::EnumRange SaveEnumRange(Type) {                                                   \
        return {static_cast<long long>(Type::first), static_cast<long long>(Type::last)};               \
    }
