// The reading policy of declared records: a field that is missing, of the wrong kind or out of
// range keeps its default with one line naming the file and the field; the rest is kept.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SaveFixture.h"

using save::SaveFile;

namespace policy {

enum class Tint : std::int32_t { Red = 0, Green = 1, Blue = 2 };
// Red and Blue bound the accepted values to 0..2, so a stored 3 or -1 is refused.
SAVE_ENUM(Tint, Red, Blue)

struct Sample {
    std::int32_t count = 1;
    std::uint16_t items = 2;
    std::int64_t stamp = 3;
    float seconds = 4;
    bool flag = true;
    std::string name = "n";
    Tint tint = Tint::Green;
    std::int32_t stage = 5;
    std::vector<std::int32_t> list = {6};
    std::optional<std::vector<std::int32_t>> maybe;
    std::map<std::int32_t, std::int32_t> weights = {{1, 1}};
    std::map<std::string, std::int32_t> named = {{"a", 1}};
    bool operator==(const Sample&) const = default;
};
// Limits beyond what the types impose: stage must lie in 1..100, list may hold three items and
// maybe two. The defaults themselves are within them.
SAVE_RULES(Sample, (stage, save::Between(1, 100)), (list, save::MaxItems(3)), (maybe, save::MaxItems(2)))
SAVE_RECORD(Sample, count, items, stamp, seconds, flag, name, tint, stage, list, maybe, weights, named)

}  // namespace policy

namespace {

using policy::Sample;

// A record that obeys every rule, used as the base in which a test spoils one field at a time. Its
// list has two items against a limit of three, and its seconds value, 14.5, is exact in binary.
Sample Stored() {
    Sample s;
    s.count = 11;
    s.items = 12;
    s.stamp = 13;
    s.seconds = 14.5f;
    s.flag = false;
    s.name = "stored";
    s.tint = policy::Tint::Blue;
    s.stage = 15;
    s.list = {16, 17};
    s.maybe = std::vector<std::int32_t>{18};
    s.weights = {{2, 19}};
    s.named = {{"b", 20}};
    return s;
}

class RecordPolicy : public SaveTest {
protected:
    // Stores the record's text as another run would have, and reads it back with stderr captured.
    Sample StoreAndLoad(const nlohmann::json& stored, std::string& err) {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // has to return a Sample.
        EXPECT_TRUE(SaveFile::SaveJson("rec", stored, "/F"));
        // Without the reset the load could be answered from the image just written, not from the
        // file.
        SaveFile::ResetCache();
        testing::internal::CaptureStderr();
        Sample back = SaveFile::Load("rec", Sample{}, "/F");
        err = testing::internal::GetCapturedStderr();
        return back;
    }
};

TEST_F(RecordPolicy, ABadFieldKeepsItsDefaultWithOneLineAndTheRestIsKept) {
    struct Case {
        const char* field;
        nlohmann::json bad;  // null here: the field is removed
        const char* why;
    };
    // Several values sit just past a limit. 3e9 and 3000000000u are the same number held as a
    // fraction and as a whole number, both above 2147483647. 9223372036854775807.0 rounds up to
    // 2^63 as a double, one more than an int64 holds, and 1e39 exceeds the largest float, about
    // 3.4e38. A bad item or one item too many refuses the whole list, so nothing is cut down to
    // fit.
    const std::vector<Case> cases = {
        {"count", nullptr, "is missing"},
        {"count", 3e9, "out of range"},
        {"count", 3000000000u, "out of range"},
        {"count", 2.5, "not a whole number"},
        {"count", "11", "not a number"},
        {"items", 70000, "out of range"},
        {"items", -1, "out of range"},
        {"stamp", 1e30, "out of range"},
        {"stamp", 9223372036854775807.0, "out of range"},
        {"seconds", 1e39, "out of range"},
        {"seconds", true, "not a number"},
        {"flag", 1, "not true or false"},
        {"name", 5, "not a text"},
        {"tint", 3, "out of range"},
        {"tint", -1, "out of range"},
        {"stage", 0, "outside 1..100"},
        {"stage", 2147483647, "outside 1..100"},
        {"list", nlohmann::json::array({1, 2, 3, 4}), "more than 3"},
        {"list", nlohmann::json::array({1, "x"}), "not a number"},
        {"list", nlohmann::json::object(), "not a list"},
        {"maybe", nlohmann::json::array({1, 2, 3}), "more than 2"},
        {"weights", "x", "not a map"},
    };
    const nlohmann::json good = Stored();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.bad.dump());
        SaveFile::ResetCache();
        nlohmann::json stored = good;
        // A null case erases the field, so "is missing" is tested with the key absent and not with
        // a stored null.
        if (c.bad.is_null()) stored.erase(c.field);
        else stored[c.field] = c.bad;
        std::string err;
        const Sample back = StoreAndLoad(stored, err);
        // Exactly one line: the other fields are good and must not be reported.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(PathOf("F")), std::string::npos) << err;
        EXPECT_NE(err.find(std::string("rec.") + c.field), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_NE(err.find("keeping its default"), std::string::npos) << err;

        // That field is the default's, every other one the stored value.
        const nlohmann::json got = back, fresh = Sample{};
        for (const auto& [name, value] : good.items()) {
            if (name == c.field) EXPECT_EQ(got[name], fresh[name]) << name;
            else EXPECT_EQ(got[name], value) << name;
        }
    }
}

TEST_F(RecordPolicy, NumbersInRangeReadExactlyWhateverTheirWritingForm) {
    nlohmann::json stored = Stored();
    // The fractional form is accepted since it has no fraction and equals the int32 maximum; 2.5
    // in the test above is refused.
    stored["count"] = 2147483647.0;  // a whole number written as a fraction
    // Written as a subtraction because 9223372036854775808 does not fit a long long before the
    // minus sign is applied.
    stored["stamp"] = -9223372036854775807LL - 1;
    stored["items"] = 65535;
    std::string err;
    const Sample back = StoreAndLoad(stored, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(back.count, 2147483647);
    EXPECT_EQ(back.stamp, INT64_MIN);
    EXPECT_EQ(back.items, 65535);
    EXPECT_EQ(back.list, Stored().list);
}

TEST_F(RecordPolicy, AMapDropsOnlyItsBadEntries) {
    nlohmann::json stored = Stored();
    // Three of these four entries are bad: "x" is no whole number, "y" is no number, and
    // 99999999999 is too large for an int32 key. With the 1.5 in named that makes the four lines
    // expected below.
    stored["weights"] = {{"2", 19}, {"x", 1}, {"3", "y"}, {"99999999999", 1}};
    stored["named"] = {{"b", 20}, {"c", 1.5}};
    std::string err;
    const Sample back = StoreAndLoad(stored, err);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 4) << err;
    EXPECT_NE(err.find("rec.weights[\"x\"]"), std::string::npos) << err;
    EXPECT_NE(err.find("rec.named[\"c\"]"), std::string::npos) << err;
    // The default entry {1, 1} is gone too: a map that was read replaces the default and is not
    // merged into it.
    EXPECT_EQ(back.weights, (std::map<std::int32_t, std::int32_t>{{2, 19}}));
    EXPECT_EQ(back.named, (std::map<std::string, std::int32_t>{{"b", 20}}));
}

TEST_F(RecordPolicy, WhatIsWrittenReadsBackTheSame) {
    const Sample s = Stored();
    ASSERT_TRUE(SaveFile::Save("rec", s, "/F"));
    SaveFile::ResetCache();
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveFile::Load("rec", Sample{}, "/F"), s);
    // Even a harmless extra line would fail here, so a record that was just written must read back
    // without a report.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A whole-number map is stored as an object; the list of pairs nlohmann-json writes reads too.
    EXPECT_EQ(nlohmann::json(s)["weights"], nlohmann::json::parse(R"({"2":19})"));
    // The same record with weights in the other form, [[2,19]] in place of {"2":19}; both have to
    // load as the map 2 to 19.
    nlohmann::json pairs = s;
    pairs["weights"] = nlohmann::json::parse("[[2,19]]");
    ASSERT_TRUE(SaveFile::SaveJson("rec", pairs, "/F"));
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("rec", Sample{}, "/F"), s);
}

TEST_F(RecordPolicy, AFloodOfBadValuesWritesABoundedNumberOfLines) {
    // Each of the 500 records has a bad count and lacks the other fields, so one line per refused
    // value would mean more than 500 lines.
    std::vector<nlohmann::json> many(500, nlohmann::json{{"count", "bad"}});
    ASSERT_TRUE(SaveFile::SaveJson("recs", many, "/F"));
    SaveFile::ResetCache();
    testing::internal::CaptureStderr();
    const auto back = SaveFile::Load("recs", std::vector<Sample>{}, "/F");
    const std::string err = testing::internal::GetCapturedStderr();
    // Records with refused fields stay in the list with defaults, here count 1, so positions and
    // size are kept.
    ASSERT_EQ(back.size(), 500u);
    EXPECT_EQ(back[0].count, 1);
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 30) << err;
    // Beyond the cap the remaining refusals are summed up in a closing line, so a reader of the
    // log knows that some were left out.
    EXPECT_NE(err.find("more refused values not shown"), std::string::npos);
}

}  // namespace
