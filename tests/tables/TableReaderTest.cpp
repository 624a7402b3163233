/*
 * Pins the binary table format down to single bytes. Hand-made bytes go through a TableStream,
 * which keeps the position, and a TableReader, which adds a bound of its own; whole files go
 * through ReadError, which turns the outcome into a message. Readers on one stream share its
 * position, so a child reader goes on where its parent stopped. The tests compare values, end
 * positions and exact messages, and the hostile cases also watch allocations through AllocProbe to
 * show that a count in a file is not trusted before its data is there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "AllocProbe.h"
#include "TableBytes.h"

using namespace QuendraTable;
using tables_test::Bytes;
using tables_test::ReadError;

namespace {

struct HeaderCase {
    const char* what;
    Bytes file;
    std::string error;
};

// Takes the count apart from the text, so the two can disagree, which Bytes::str does not allow.
Bytes Magic(std::uint32_t count, std::string_view text) { return Bytes().u32(count).raw(text); }

}  // namespace

TEST(TableReaderHeader, AcceptsOnlyTheExactMagicAndVersion) {
    // A valid header is 4 bytes of count, 6 of magic and 4 of version. Data that runs out gives
    // the bound error, as with a count of 100 and only 10 bytes behind it. A count that fits but
    // is not 6, or other letters, gives the file error, and the version is judged only after the
    // magic.
    std::vector<HeaderCase> cases = {
        {"exactly the 14 header bytes", Bytes().header(), ""},
        {"empty file", Bytes(), kOutOfBound},
        {"one byte", Bytes().u8(6), kOutOfBound},
        {"three bytes", Bytes().u8(6).u8(0).u8(0), kOutOfBound},
        {"first word past the end", Magic(100, "TABTOY").u32(4), kOutOfBound},
        {"magic count 5", Magic(5, "TABTO").u32(4), kInvalidFile},
        {"magic count 7", Magic(7, "TABTOYS").u32(4), kInvalidFile},
        {"lower case", Magic(6, "tabtoy").u32(4), kInvalidFile},
        {"one letter off", Magic(6, "TABTOX").u32(4), kInvalidFile},
        {"version 3", Bytes().str("TABTOY").u32(3), kInvalidVersion},
        {"version 5", Bytes().str("TABTOY").u32(5), kInvalidVersion},
        {"version cut short", Bytes().str("TABTOY").u8(4).u8(0), kOutOfBound},
    };
    // Every single byte of the magic matters.
    for (int i = 0; i < 6; ++i) {
        std::string magic = "TABTOY";
        // Changes one letter at a time, for example the first T to U, so that a comparison
        // skipping any position would be noticed.
        magic[i] = char(magic[i] + 1);
        cases.push_back({"changed magic byte", Magic(6, magic).u32(4), kInvalidFile});
    }
    for (const auto& c : cases) EXPECT_EQ(ReadError(c.file), c.error) << c.what;
}

// A next table would start with a 4-byte tag. Up to three bytes cannot hold one, so the reader
// takes them for the end of the file.
TEST(TableReaderHeader, IgnoresUpToThreeTrailingBytes) {
    for (int extra = 1; extra <= 3; ++extra) {
        Bytes file = Bytes().header().table("eventlevel", {tables_test::EventRow(1, 1, 150)});
        for (int i = 0; i < extra; ++i) file.u8(0xAB);
        Table table;
        ASSERT_NO_THROW(tables_test::ReadInto(file, table)) << extra;
        EXPECT_EQ(table.GetEventlevel().size(), 1u);
    }
}

TEST(TableReaderScalars, ReadsLittleEndianValuesOfEveryWidth) {
    // put copies a value in the byte order of the machine running the test, so the values alone do
    // not prove the order in the file. The two single bytes at the end do: 0x01 then 0x02 must
    // read as 0x0201.
    Bytes b;
    b.put<std::int16_t>(-2).put<std::int32_t>(-70000).put<std::int64_t>(-5000000000LL);
    b.put<std::uint16_t>(65535).put<std::uint32_t>(4000000000u).put<std::uint64_t>(18000000000000000000ULL);
    b.put<float>(1.5f).put<double>(-2.25).u8(0).u8(1).u8(2);
    b.u8(0x01).u8(0x02);  // 0x0201 read as one little-endian Int16
    TableStream s(b.b.data(), b.size());
    TableReader r(s);
    std::int16_t i16;
    std::int32_t i32;
    std::int64_t i64;
    std::uint16_t u16;
    std::uint32_t u32;
    std::uint64_t u64;
    float f;
    double d;
    bool b0, b1, b2;
    r.ReadInt16(i16);
    r.ReadInt32(i32);
    r.ReadInt64(i64);
    r.ReadUInt16(u16);
    r.ReadUInt32(u32);
    r.ReadUInt64(u64);
    r.ReadFloat(f);
    r.ReadDouble(d);
    r.ReadBool(b0);
    r.ReadBool(b1);
    r.ReadBool(b2);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(i32, -70000);
    EXPECT_EQ(i64, -5000000000LL);
    EXPECT_EQ(u16, 65535);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(u64, 18000000000000000000ULL);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_FALSE(b0);
    EXPECT_TRUE(b1);
    EXPECT_TRUE(b2) << "any byte but 0 is true";
    r.ReadInt16(i16);
    EXPECT_EQ(i16, 0x0201);
    // The widths add up to 45 bytes, so a read that took too many or too few would leave the
    // position elsewhere.
    EXPECT_EQ(r.Position(), std::int64_t(b.size()));
}

TEST(TableReaderScalars, ListFormsAppendOneElementEach) {
    Bytes b;
    b.i32(3).i32(1).i32(2).str("x").str("y").u8(2);
    TableStream s(b.b.data(), b.size());
    TableReader r(s);
    std::vector<std::int32_t> ints;
    std::vector<std::string> strings;
    std::vector<bool> bools;
    // The list form carries no count in the data: each call reads one value and appends it, so a
    // list grows by repeated calls.
    for (int i = 0; i < 3; ++i) r.ReadInt32(ints);
    r.ReadString(strings);
    r.ReadString(strings);
    r.ReadBool(bools);
    EXPECT_EQ(ints, (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(strings, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(bools, (std::vector<bool>{true}));
}

TEST(TableReaderScalars, ReadEnumConvertsAnInt32) {
    enum class Colour { Red = 0, Blue = 7 };
    Bytes b = Bytes().i32(7).i32(0);
    TableStream s(b.b.data(), b.size());
    TableReader r(s);
    Colour c = Colour::Red;
    std::vector<Colour> list;
    r.ReadEnum(c);
    r.ReadEnum(list);
    EXPECT_EQ(c, Colour::Blue);
    EXPECT_EQ(list, (std::vector<Colour>{Colour::Red}));
}

TEST(TableReaderStrings, DecodesUtf8AndReplacesInvalidSequences) {
    struct Case {
        std::string bytes, expected;
    };
    // The UTF-8 form of U+FFFD, the replacement character.
    const std::string R = "\xEF\xBF\xBD";
    // One replacement stands for the longest start of a valid character, not for each bad byte in
    // every case. F0 9F 99 could still become a character, so the three bytes give one
    // replacement; after E0 the byte 80 is never allowed, so E0 80 80 gives three. The literal
    // with FF is split before the b because b is a hex digit and would be read as part of the
    // escape.
    const std::vector<Case> cases = {
        {"", ""},
        {"plain", "plain"},
        {"\xE7\xAC\xAC 1 \xE5\x85\xB3 \xF0\x9F\x99\x82", "\xE7\xAC\xAC 1 \xE5\x85\xB3 \xF0\x9F\x99\x82"},
        {"a\xFF" "b", "a" + R + "b"},
        {"a\xC3", "a" + R},                          // cut in the middle
        {"\xC0\xAF", R + R},                         // overlong lead byte
        {"\xE0\x80\x80", R + R + R},                 // overlong three-byte form
        {"\xED\xA0\x80", R + R + R},                 // a surrogate
        {"\xF0\x9F\x99" "x", R + "x"},               // four-byte form cut short
        {"\xF4\x90\x80\x80", R + R + R + R},         // past U+10FFFF
        {"long ascii run then \xFF", "long ascii run then " + R},
    };
    for (const auto& c : cases) {
        Bytes b = Bytes().str(c.bytes);
        TableStream s(b.b.data(), b.size());
        TableReader r(s);
        // Old text in the target shows that a read replaces it, also when the string read is
        // empty.
        std::string out = "stale";
        r.ReadString(out);
        EXPECT_EQ(out, c.expected) << testing::PrintToString(c.bytes);
    }
}

TEST(TableReaderStrings, ConvertNewLineIsOffByDefaultAndInheritedByChildren) {
    // Each text holds a backslash and the letter n as two characters; only the conversion turns
    // them into one line feed.
    Bytes b = Bytes().str("a\\nb").str("c\\n\\nd");
    {
        TableStream s(b.b.data(), b.size());
        TableReader r(s);
        std::string out;
        r.ReadString(out);
        EXPECT_EQ(out, "a\\nb");
    }
    TableStream s(b.b.data(), b.size());
    TableReader parent(s);
    parent.ConvertNewLine = true;
    std::string out;
    parent.ReadString(out);
    EXPECT_EQ(out, "a\nb");
    // The child is built when the parent has read the first string, so it starts at the second
    // one, and it takes the flag over from the parent.
    TableReader child(parent, s.Length());
    EXPECT_TRUE(child.ConvertNewLine);
    child.ReadString(out);
    EXPECT_EQ(out, "c\n\nd");
}

TEST(TableReaderBounds, ChecksAgainstTheBoundAndMovesOnlyWhenTheDataIsThere) {
    Bytes b = Bytes().u32(1).u32(2).u32(3);
    TableStream s(b.b.data(), b.size());
    // The stream has 12 bytes but this reader may use only 8, so a refusal here comes from the
    // bound and not from the end of the data.
    TableReader r(s, 8);  // a bound short of the data
    EXPECT_TRUE(r.IsDataEnough(8));
    EXPECT_FALSE(r.IsDataEnough(9));
    EXPECT_NO_THROW(r.ValidateDataBound(8));
    try {
        r.ValidateDataBound(9);
        FAIL() << "no error";
    } catch (const TableException& e) {
        EXPECT_STREQ(e.what(), "Out of struct bound");
    }
    r.ConsumeData(4);
    EXPECT_EQ(r.Position(), 4);
    std::uint32_t tag = 0;
    EXPECT_TRUE(r.ReadTag(tag));
    EXPECT_EQ(tag, 2u);
    // Running out of room for a tag is the normal end of a struct, so ReadTag answers false where
    // ConsumeData throws.
    EXPECT_FALSE(r.ReadTag(tag)) << "fewer than 4 bytes before the bound";
    EXPECT_EQ(r.Position(), 8) << "a false ReadTag reads nothing";
    EXPECT_THROW(r.ConsumeData(1), TableException);
}

TEST(TableReaderBounds, ReadsStopAtTheRealEndEvenWhenTheBoundLiesBeyond) {
    Bytes b = Bytes().u32(1);
    TableStream s(b.b.data(), b.size());
    // The bound would allow 1000 bytes of a stream that has 4, so after the first read only the
    // check against the real end can refuse.
    TableReader r(s, 1000);
    std::uint32_t v = 0;
    r.ReadUInt32(v);
    EXPECT_THROW(r.ReadUInt32(v), TableException);
    EXPECT_THROW(r.ConsumeData(1), TableException);
    std::string str;
    EXPECT_THROW(r.ReadString(str), TableException);
}

TEST(TableReaderBounds, ReadsFromANegativePositionFailInsteadOfReadingBeforeTheData) {
    Bytes b = Bytes().u32(1).u32(2);
    TableStream s(b.b.data(), b.size());
    TableReader r(s);
    // A check of the upper end alone would let this through, since -4 + 4 = 0 lies well before the
    // end.
    s.SetPosition(-4);
    std::uint32_t v = 0;
    EXPECT_THROW(r.ReadUInt32(v), TableException);
}

TEST(TableReaderStruct, ReadsARowThroughAChildBoundAndLeavesThePositionWhereTheRowStopped) {
    // A row of 10 bytes: one Int32 field (8 bytes) and 2 left-over bytes that the row cannot use.
    Bytes b = Bytes().u32(10).int32Field(0x00020002, 700).u8(0xAA).u8(0xBB);
    TableStream s(b.b.data(), b.size());
    TableReader r(s);
    EventLevelRow row;
    // A value set beforehand shows that ReadStruct starts from a fresh row, because the data holds
    // no Id.
    row.Id = 99;
    r.ReadStruct(row);
    EXPECT_EQ(row.Id, 0) << "a new row with its defaults";
    EXPECT_EQ(row.TargetScore, 700);
    // The size word, the tag and the value take 4 bytes each, which makes 12. The child's bound
    // lies at 4 + 10 = 14, and the 2 bytes left cannot hold another tag.
    EXPECT_EQ(r.Position(), 12) << "the two left-over bytes are not skipped";
}

TEST(TableReaderSkip, SkipsEveryKnownTypeByItsWidth) {
    struct Case {
        std::uint16_t type;
        Bytes value;
    };
    // Types 101 to 110 are skipped like 1 to 10, one element per tag. Type 111 is a list of
    // structs: a count, then a size and that many bytes for each, here one of 3 bytes and an empty
    // one.
    const std::vector<Case> cases = {
        {1, Bytes().u8(1).u8(2)},
        {2, Bytes().i32(5)},
        {3, Bytes().put<std::int64_t>(5)},
        {4, Bytes().u8(1).u8(2)},
        {5, Bytes().u32(5)},
        {6, Bytes().put<std::uint64_t>(5)},
        {7, Bytes().put<float>(1)},
        {8, Bytes().str("skipped text")},
        {9, Bytes().u8(1)},
        {10, Bytes().i32(3)},
        {12, Bytes().put<double>(1)},
        {101, Bytes().u8(1).u8(2)},
        {102, Bytes().i32(5)},
        {103, Bytes().put<std::int64_t>(5)},
        {104, Bytes().u8(1).u8(2)},
        {105, Bytes().u32(5)},
        {106, Bytes().put<std::uint64_t>(5)},
        {107, Bytes().put<float>(1)},
        {108, Bytes().str("")},
        {109, Bytes().u8(0)},
        {110, Bytes().i32(3)},
        {111, Bytes().u32(2).u32(3).raw("abc").u32(0)},
    };
    for (const auto& c : cases) {
        // A known word follows the value, so a skip of the wrong width reads something else in its
        // place.
        Bytes b = Bytes().raw(c.value).u32(0xC0FFEE);
        TableStream s(b.b.data(), b.size());
        TableReader r(s);
        ASSERT_NO_THROW(r.SkipFiled(QuendraTable::MakeTag(c.type, 0))) << c.type;
        std::uint32_t after = 0;
        r.ReadUInt32(after);
        EXPECT_EQ(after, 0xC0FFEEu) << "type " << c.type << " skipped the wrong width";
    }
}

TEST(TableReaderSkip, RefusesTypesItCannotSkip) {
    for (std::uint16_t type : {0, 11, 13, 50, 100, 111 + 1, 113, 200, 0xFFFF}) {
        // Twelve bytes are there to be skipped, so the error can only come from the type and not
        // from missing data.
        Bytes b = Bytes().u32(0).u32(0).u32(0);
        TableStream s(b.b.data(), b.size());
        TableReader r(s);
        try {
            r.SkipFiled(QuendraTable::MakeTag(type, 3));
            FAIL() << "type " << type << " was skipped";
        } catch (const TableException& e) {
            EXPECT_STREQ(e.what(), "Invalid tag type") << type;
        }
    }
}

TEST(TableReaderSkip, ADoubleNeedsEightBytesBeforeTheBound) {
    for (int left = 0; left <= 8; ++left) {
        // Index 9 is not a field of the row, so the double is skipped. The row's size word counts
        // the bytes appended below, so its bound moves with them: 0 to 7 bytes fail and 8 pass.
        Bytes fields = Bytes().int32Field(0x00020000, 4).tag(12, 9);
        for (int i = 0; i < left; ++i) fields.u8(0);
        const auto file = Bytes().header().table("eventlevel", {fields});
        EXPECT_EQ(ReadError(file), left < 8 ? kOutOfBound : "") << left << " bytes left";
    }
}

TEST(TableReaderHostile, ARowSizePastTheEndFailsCleanly) {
    // The row claims 1000 bytes; the file ends after its first field.
    Bytes file = Bytes().header().u32(QuendraTable::TableTag).str("eventlevel").u32(1).u32(1000).int32Field(0x00020000, 1);
    EXPECT_EQ(ReadError(file), kOutOfBound);
    // The same with a string whose count runs past the end inside that row.
    Bytes file2 = Bytes().header().u32(QuendraTable::TableTag).str("i18n").u32(1).u32(1000).u32(0x00080000).u32(500).raw("abc");
    EXPECT_EQ(ReadError(file2), kOutOfBound);
}

TEST(TableReaderHostile, HugeCountsReserveNothing) {
    struct Case {
        const char* what;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {"row count", Bytes().header().u32(QuendraTable::TableTag).str("i18n").u32(0xFFFFFFFFu)},
        {"skipped table count", Bytes().header().u32(QuendraTable::TableTag).str("unknown").u32(0xFFFFFFFFu).u32(0)},
        {"string length", Bytes().header().u32(QuendraTable::TableTag).str("i18n").u32(1).u32(0xFFFFFFF0u).u32(0x00080000).u32(0xFFFFFF00u)},
        {"table name length", Bytes().header().u32(QuendraTable::TableTag).u32(0xFFFFFFFFu).raw("abcd")},
    };
    for (const auto& c : cases) {
        // Built after the case files, so only the reading is measured, and built anew for each
        // case, which sets the largest size back to 0.
        tables_test::AllocProbe probe;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ReadError(c.file), kOutOfBound) << c.what;
        EXPECT_LT(probe.Largest(), 64u * 1024) << c.what << ": a reservation from the count";
        // The time limit catches a loop that would run through billions of promised rows without
        // needing any data for them.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
    }
}

TEST(TableReaderHostile, ManyEmptyRowsOfOneKeyCostOneRow) {
    // 100000 rows of size 0 all share key "": the table holds one row, and the reading never holds
    // all of them at once.
    Bytes file = Bytes().header().u32(QuendraTable::TableTag).str("i18n").u32(100000);
    for (int i = 0; i < 100000; ++i) file.u32(0);
    // Starts after the file is built, because the file's own 400000 bytes of rows would already
    // exceed the limit of 65536.
    tables_test::AllocProbe probe;
    Table table;
    ASSERT_NO_THROW(tables_test::ReadInto(file, table));
    EXPECT_EQ(table.GetI18n().size(), 1u);
    // Keeping 100000 rows in one array before removing duplicates would need more than 64 KiB even
    // at one byte a row.
    EXPECT_LT(probe.Largest(), 64u * 1024);
}
