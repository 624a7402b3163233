/*
 * Checks the writer that turns values straight into JSON text, using nlohmann-json as the
 * reference. Text produces the output, and ExpectSameAsLibrary parses it and compares it with the
 * library's own conversion of the same value. Exact text is compared where the parsed form would
 * hide a difference, such as field order. The last test goes the other way and runs hand-written
 * files through SaveFile, which has to find the keys and values in text it did not write.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "SaveFixture.h"
#include "platform/save/JsonWriter.h"

namespace wr {

enum class Mode { Classic, Dynamic, Survival, Diagonal };
// The macro gets the first and last enumerator, so those between them, such as Survival in the
// Board check, are covered without being listed.
SAVE_ENUM(Mode, Classic, Diagonal)
enum Plain { kZero, kOne };
enum class Named { Low, High };
// This enum is stored as text, so the writer has to follow the type's own conversion: High becomes
// "high", while kOne of Plain becomes 1.
NLOHMANN_JSON_SERIALIZE_ENUM(Named, {{Named::Low, "low"}, {Named::High, "high"}})

struct Cell {
    int value = -1;
    bool cleared = false;
    int colorIndex = 0;
};
SAVE_RECORD(Cell, value, cleared, colorIndex)

struct Board {
    std::vector<std::vector<Cell>> matrixData;
    float stageTime = 0;
    std::map<Mode, int> perMode;
};
SAVE_RECORD(Board, matrixData, stageTime, perMode)

class Secret {
public:
    Secret() = default;
    explicit Secret(int v) : mV(v) {}
    // Placed inside the class so that the generated code can reach the private mV.
    SAVE_RECORD_INTRUSIVE(Secret, mV)

private:
    int mV = 0;
};

struct Custom {
    int a = 0;
};
// Custom has no record macro, only this conversion, which is found through the namespace of its
// argument; the writer has to fall back on it.
inline void to_json(nlohmann::json& j, const Custom& c) { j = {{"custom", c.a}}; }

}  // namespace wr

namespace {

template <class T>
std::string Text(const T& v) {
    std::string out;
    save::WriteJson(out, v);
    return out;
}

// The direct text must read back as exactly what nlohmann-json itself would store.
template <class T>
void ExpectSameAsLibrary(const T& v) {
    const std::string text = Text(v);
    // The last argument turns exceptions off, so bad text gives a discarded value and the failure
    // message can show it.
    nlohmann::json mine = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(mine.is_discarded()) << text;
    // Values are compared, not text, so key order and number spelling do not matter. Whole and
    // fractional numbers of equal value also compare equal here; FloatsKeepTheirValueAndKind
    // checks the kind.
    EXPECT_EQ(mine, nlohmann::json(v)) << text;
}

}  // namespace

TEST(JsonWriter, ReadsBackAsTheLibrarysOwnEncoding) {
    using namespace wr;
    ExpectSameAsLibrary(0);
    ExpectSameAsLibrary(std::numeric_limits<std::int64_t>::min());
    ExpectSameAsLibrary(std::numeric_limits<std::uint64_t>::max());
    ExpectSameAsLibrary(std::uint16_t{65535});
    // An int8_t is a character type in C++, but it has to come out as the number -7.
    ExpectSameAsLibrary(std::int8_t{-7});
    ExpectSameAsLibrary(true);
    ExpectSameAsLibrary(2.0);
    ExpectSameAsLibrary(-0.0);
    ExpectSameAsLibrary(1e300);
    ExpectSameAsLibrary(0.1);
    ExpectSameAsLibrary(std::string("plain"));
    // The literal is 31 characters long up to "nul"; the appended zero byte is part of the string,
    // so the writer must escape it and not stop there.
    ExpectSameAsLibrary(std::string("quote\" back\\ nl\n tab\t bell\x07 nul", 31) + std::string(1, '\0'));
    ExpectSameAsLibrary(std::string("\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 caf\xC3\xA9"));
    ExpectSameAsLibrary(Mode::Diagonal);
    ExpectSameAsLibrary(kOne);
    ExpectSameAsLibrary(Named::High);
    ExpectSameAsLibrary(std::vector<int>{});
    // The elements of vector<bool> are proxy objects, not real bools, and still have to be written
    // as true and false.
    ExpectSameAsLibrary(std::vector<bool>{true, false});
    ExpectSameAsLibrary(std::array<int, 3>{1, 2, 3});
    ExpectSameAsLibrary(std::set<std::string>{"b", "a"});
    ExpectSameAsLibrary(std::pair<int, std::string>{1, "x"});
    ExpectSameAsLibrary(std::map<std::string, int>{{"a\"b", 1}, {"", 2}});
    ExpectSameAsLibrary(std::unordered_map<std::string, int>{{"x", 1}, {"y", 2}});
    // Whole-number keys are written as text keys, as the profile's wheel weights are stored.
    EXPECT_EQ(Text(std::map<int, int>{{3, 30}, {-1, 10}}), R"({"-1":10,"3":30})");
    ExpectSameAsLibrary(std::map<Mode, std::vector<int>>{{Mode::Classic, {}}, {Mode::Diagonal, {1}}});
    ExpectSameAsLibrary(Cell{9, true, 2});
    ExpectSameAsLibrary(Board{{{{1, false, 0}}, {}}, 12.5f, {{Mode::Survival, 4}}});
    ExpectSameAsLibrary(Secret(5));
    ExpectSameAsLibrary(Custom{3});
    ExpectSameAsLibrary(nlohmann::json{{"any", {1, "two", nullptr}}});
}

TEST(JsonWriter, FloatsKeepTheirValueAndKind) {
    // The last two are the smallest normal and the largest finite float. 2.0f must keep a fraction
    // or exponent in its text, or it would parse as a whole number.
    for (float f : {0.1f, 33.5f, 2.0f, -0.0f, 1e20f, 1.17549435e-38f, 3.40282347e+38f}) {
        SCOPED_TRACE(f);
        const nlohmann::json j = nlohmann::json::parse(Text(f));
        EXPECT_TRUE(j.is_number_float()) << Text(f);
        EXPECT_EQ(j.get<float>(), f);
    }
}

TEST(JsonWriter, NonFiniteNumbersAndBadTextStillGiveValidJson) {
    // JSON has no spelling for NaN or infinity, so null takes their place.
    EXPECT_EQ(Text(std::nan("")), "null");
    EXPECT_EQ(Text(std::numeric_limits<float>::infinity()), "null");
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    // Each byte that belongs to no valid sequence becomes its own U+FFFD, written EF BF BD. The
    // two bytes of the cut-off sequence give two of them, and F4 90 80 80, one past the last code
    // point, gives four.
    const std::vector<Case> cases = {
        {"stray continuation", "a\x80z", "a\xEF\xBF\xBDz"},
        {"cut-off sequence at end", "ab\xE4\xB8", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"valid 4-byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const nlohmann::json j = nlohmann::json::parse(Text(c.in), nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        EXPECT_EQ(j.get<std::string>(), c.out);
    }
}

TEST(JsonWriter, RecordFieldsAreWrittenInDeclarationOrder) {
    // The raw text is compared because nlohmann::json sorts its keys: parsed, this record would
    // list "cleared" first.
    EXPECT_EQ(Text(wr::Cell{4, false, 1}), R"({"value":4,"cleared":false,"colorIndex":1})");
}

// Files written by hand (or by an older build) are split into their keys correctly.
TEST_F(SaveTest, HandWrittenFilesLoadKeyByKey) {
    struct Case {
        const char* what;
        std::string text;
        std::map<std::string, nlohmann::json> expect;
    };
    const std::vector<Case> cases = {
        {"empty object", " { } ", {}},
        {"spaced out", "\n{\n  \"a\" : 1 ,\n\t\"b\":[ 1, {\"c\": \"}]\" } ]\r\n}\n", {{"a", 1}, {"b", {1, {{"c", "}]"}}}}}},
        {"escapes in keys and values", R"({"k\"ey\\":"va\"l\\","\u00e9":true})", {{"k\"ey\\", "va\"l\\"}, {"\xC3\xA9", true}}},
        {"scalars", R"({"n":null,"f":-1.5e3,"t":true,"s":""})", {{"n", nullptr}, {"f", -1500.0}, {"t", true}, {"s", ""}}},
        {"repeated key: last wins", R"({"a":1,"a":2})", {{"a", 2}}},
        {"nested braces in strings", R"({"x":"{[\"","y":{"z":"]}"}})", {{"x", "{[\""}, {"y", {{"z", "]}"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        save::SaveFile::ResetCache();
        WriteBytes(PathOf("F"), c.text);
        std::vector<std::string> keys;
        // A std::map runs in key order, so GetKeys is expected to return sorted keys whatever
        // their order in the file.
        for (const auto& [k, v] : c.expect) keys.push_back(k);
        EXPECT_EQ(save::SaveFile::GetKeys("/F"), keys);
        for (const auto& [k, v] : c.expect) {
            SCOPED_TRACE(k);
            auto got = save::SaveFile::LoadJson(k, "/F");
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, v);
        }
        // Rewriting keeps every key as it was.
        ASSERT_TRUE(save::SaveFile::Save("added", 1, "/F"));
        auto all = nlohmann::json::parse(ReadBytes(PathOf("F")));
        for (const auto& [k, v] : c.expect) EXPECT_EQ(all.at(k), v);
    }
}
