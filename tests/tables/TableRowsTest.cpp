/*
 * Checks how single table rows are laid out, read and skipped, down to the byte. The tests
 * assemble field bytes with the Bytes builder, frame them as one sized row or as a whole table
 * file, run them through TableStream and TableReader and compare the members that come out. A tag
 * is a 32-bit word with the type in its upper half and the field index in its lower half, so
 * 0x00660001 is type 102, index 1. Tags are spelled out as literals, so a change to a row's
 * numbering shows up here.
 */
#include <gtest/gtest.h>

#include "TableBytes.h"
#include "TableWriter.h"
#include "tables/TableSchema.h"

using namespace QuendraTable;
using tables_test::Bytes;

namespace {

// Reads one row of the given class from its field bytes, through a table of one row.
template <class Row>
Row ReadRow(const Bytes& fields) {
    // row() puts the size word before the fields, and ReadStruct needs it to know where the row
    // ends. The final position must therefore equal the framed size, not the size of the fields
    // alone.
    Bytes b = Bytes().row(fields);
    TableStream s(b.b.data(), b.size());
    TableReader r(s);
    Row row;
    r.ReadStruct(row);
    EXPECT_EQ(r.Position(), std::int64_t(b.size())) << "the row was not read to its end";
    return row;
}

// Collects names and tags in the order ForEachField visits them, so one comparison covers names,
// order, types and indexes.
template <class Row>
std::vector<std::pair<std::string, std::uint32_t>> Tags() {
    std::vector<std::pair<std::string, std::uint32_t>> tags;
    ForEachField<Row>([&](const auto& f) { tags.emplace_back(f.name, TagOf(f)); });
    return tags;
}

using TagList = std::vector<std::pair<std::string, std::uint32_t>>;

}  // namespace

// Indexes run from 0 without gaps in each layout, and the type half is 0x0002 for Int32, 0x0008
// for strings and 0x0066 for Int32 lists. Renumbering a field would make files written with the
// old tag fill a different member or none.
TEST(TableRows, LayoutsCarryTheirFieldsUnderTheFileTags) {
    EXPECT_EQ(Tags<EventLevelRow>(), (TagList{{"Id", 0x00020000}, {"Difficulty", 0x00020001}, {"TargetScore", 0x00020002}}));
    EXPECT_EQ(Tags<StageWeightRow>(), (TagList{{"Id", 0x00020000}, {"ConfigIds", 0x00660001}, {"ConfigWeights", 0x00660002},
                                               {"PoolRange", 0x00660003}}));
    EXPECT_EQ(Tags<Tab_GenStageConfig>(), (TagList{{"Id", 0x00020000}, {"NumCount", 0x00020001}, {"StartPair", 0x00020002},
                                                   {"LightWeight", 0x00020003}, {"Left", 0x00020004}, {"Variance", 0x00020005}}));
    EXPECT_EQ(Tags<Tab_GenStageRandomPool>(), (TagList{{"Id", 0x00020000}, {"LevelData", 0x00660001}}));
    EXPECT_EQ(Tags<Tab_I18n>(), (TagList{{"Id", 0x00080000}, {"En", 0x00080001}, {"Cn", 0x00080002}, {"Tw", 0x00080003},
                                         {"De", 0x00080004}, {"Fr", 0x00080005}, {"It", 0x00080006}, {"Ja", 0x00080007},
                                         {"Ko", 0x00080008}, {"Es", 0x00080009}, {"Pt", 0x0008000A}}));
    EXPECT_EQ(Tags<Tab_Abtest>(), (TagList{{"ABTestName", 0x00080000}, {"GroupNum", 0x00020001}, {"GroupRate", 0x00660002},
                                           {"Salt", 0x00080003}, {"StartTime", 0x00080004}, {"EndTime", 0x00080005},
                                           {"Platform", 0x00080006}, {"ImmediateClose", 0x00020007}, {"PersistTime", 0x00020008}}));
}

// The asserts act at compile time, so a name bound to another layout stops the build instead of
// failing a test.
TEST(TableRows, EveryTableNameHasItsRowClass) {
    // The shared layouts stand behind the names of every table.
    static_assert(std::is_same_v<Tab_Eventlevel, EventLevelRow>);
    static_assert(std::is_same_v<Tab_Artisticcharm20231001, EventLevelRow>);
    static_assert(std::is_same_v<Tab_Wintertime20250101, EventLevelRow>);
    static_assert(std::is_same_v<Tab_GenNormalStageWeightAbtest202504171, StageWeightRow>);
    static_assert(std::is_same_v<Tab_GenEventStageWeight, StageWeightRow>);
    static_assert(std::is_base_of_v<ITableSerializable, Tab_Abtest>);
    int count = 0;
// QUENDRA_TABLES expands its argument once per table, so this counts entries. Adding or dropping a
// table means changing the 93 here and in the other table tests.
#define COUNT_TABLE(Suffix, name, Row, Key, Dict) ++count;
    QUENDRA_TABLES(COUNT_TABLE)
#undef COUNT_TABLE
    EXPECT_EQ(count, 93);
}

// Every field of every layout read back as written: the writer's tags and the rows' own tags agree.
template <class Row>
class RowRoundTrip : public testing::Test {};
using Layouts = testing::Types<EventLevelRow, StageWeightRow, Tab_GenStageConfig, Tab_GenStageRandomPool, Tab_I18n, Tab_Abtest>;
TYPED_TEST_SUITE(RowRoundTrip, Layouts);

// Each value depends on the field's position, so swapped fields cannot compare equal: a second
// field gets 2007 as Int32, "text 2" and a multi-byte character as string, or {2, -2, 6} as list.
TYPED_TEST(RowRoundTrip, EveryFieldReadsBackAsWritten) {
    TypeParam row;
    int n = 0;
    ForEachField<TypeParam>([&](const auto& f) {
        using M = typename std::decay_t<decltype(f)>::Member;
        ++n;
        // The last branch takes whatever is neither Int32 nor string; its three braced numbers
        // suit the Int32 lists of the current layouts.
        if constexpr (std::is_same_v<M, std::int32_t>) row.*f.member = 1000 * n + 7;
        else if constexpr (std::is_same_v<M, std::string>) row.*f.member = "text " + std::to_string(n) + " \xE6\x96\x87";
        else row.*f.member = {n, -n, 3 * n};
    });
    tabletool::TableWriter w;
    // WriteRow emits the size word as well, which is why ReadStruct can take its bytes without
    // further framing.
    w.WriteRow(row);
    TableStream s(w.bytes().data(), w.bytes().size());
    TableReader r(s);
    TypeParam back;
    r.ReadStruct(back);
    ForEachField<TypeParam>([&](const auto& f) { EXPECT_EQ(back.*f.member, row.*f.member) << f.name; });
    EXPECT_EQ(r.Position(), std::int64_t(w.bytes().size()));
}

TEST(TableRows, ARowOfOnlyATargetHasDefaultsElsewhere) {
    const auto row = ReadRow<EventLevelRow>(Bytes().int32Field(0x00020002, 480));
    EXPECT_EQ(row.Id, 0);
    EXPECT_EQ(row.Difficulty, 0);
    EXPECT_EQ(row.TargetScore, 480);
    Table table;
    // The same bytes inside a table: with no Id field the row's key is the default 0, so it is
    // stored and found like any other.
    tables_test::ReadInto(Bytes().header().table("eventlevel", {Bytes().int32Field(0x00020002, 480)}), table);
    ASSERT_NE(table.GetEventlevelByID(0), nullptr) << "stored under key 0";
    EXPECT_EQ(table.GetEventlevelByID(0)->TargetScore, 480);
}

// A list has no count of its own; each element is a separate field under the list's tag. Here 3,
// 100, 5 arrive under tags 1, 2, 1, and the 100 between them does not end the first list. The
// values 9, 1, 4 show that nothing is sorted.
TEST(TableRows, ListTagsAppendInFileOrderWhereverTheyStand) {
    const auto row = ReadRow<StageWeightRow>(
        Bytes().int32Field(0x00660001, 3).int32Field(0x00660002, 100).int32Field(0x00660001, 5));
    EXPECT_EQ(row.ConfigIds, (std::vector<std::int32_t>{3, 5}));
    EXPECT_EQ(row.ConfigWeights, (std::vector<std::int32_t>{100}));
    EXPECT_TRUE(row.PoolRange.empty()) << "an absent list is empty";
    const auto pool = ReadRow<Tab_GenStageRandomPool>(
        Bytes().int32Field(0x00660001, 9).int32Field(0x00660001, 1).int32Field(0x00660001, 4));
    EXPECT_EQ(pool.LevelData, (std::vector<std::int32_t>{9, 1, 4}));
}

TEST(TableRows, AMissingTextColumnIsEmpty) {
    const auto row = ReadRow<Tab_I18n>(Bytes().stringField(0x00080000, "UI_MAIN_STAGE").stringField(0x00080001, "Stage %n1%").stringField(0x00080004, "Stufe %n1%"));
    EXPECT_EQ(row.Id, "UI_MAIN_STAGE");
    EXPECT_EQ(row.En, "Stage %n1%");
    EXPECT_EQ(row.De, "Stufe %n1%");
    EXPECT_EQ(row.Fr, "");
}

TEST(TableRows, UnknownColumnsAndMistypedFieldsAreSkippedByTheirType) {
    struct Case {
        const char* what;
        Bytes extra;
    };
    // The index or the type differs from what the row declares. Difficulty is 0x00020001, so
    // 0x00080001 is not taken as Difficulty, and the text "3" is not converted. The tag(12, 11)
    // form gives type and index separately.
    const std::vector<Case> cases = {
        {"added Int32 column", Bytes().int32Field(0x00020007, 55)},
        {"added String column", Bytes().stringField(0x00080009, "new column")},
        {"added list column", Bytes().int32Field(0x00660005, 1).int32Field(0x00660005, 2)},
        {"added Double column", Bytes().tag(12, 11).put<double>(0.5)},
        {"added struct list", Bytes().tag(111, 6).u32(1).u32(4).u32(0x00020000)},
        {"Difficulty written as a string", Bytes().stringField(0x00080001, "3")},
        {"TargetScore written as Int64", Bytes().tag(3, 2).put<std::int64_t>(1)},
    };
    for (const auto& c : cases) {
        // The Id comes first and must survive. A skip of the wrong length would also trip the
        // position check in ReadRow.
        const auto row = ReadRow<EventLevelRow>(Bytes().int32Field(0x00020000, 12).raw(c.extra));
        EXPECT_EQ(row.Id, 12) << c.what;
        EXPECT_EQ(row.Difficulty, 0) << c.what;
        EXPECT_EQ(row.TargetScore, 0) << c.what;
    }
}

// The reader has no way to step over types 11 and 112, although it can skip 12 and 111. It throws
// instead of guessing a length, even though the Id before the field was read without trouble.
TEST(TableRows, UnskippableFieldsFailTheWholeLoad) {
    for (std::uint16_t type : {11, 112}) {
        const auto file = Bytes().header().table("eventlevel", {Bytes().int32Field(0x00020000, 1).tag(type, 5).u32(0)});
        EXPECT_EQ(tables_test::ReadError(file), kInvalidTagType) << type;
    }
}

TEST(TableRows, LeftOverBytesOfARowAreReadAsWhatComesNext) {
    // Row 1 carries 2 stray bytes in its size: the reader starts row 2's size word on them.
    Bytes row1 = tables_test::EventRow(1, 1, 100);
    Bytes file = Bytes().header().u32(QuendraTable::TableTag).str("eventlevel").u32(2);
    file.u32(std::uint32_t(row1.size() + 2)).raw(row1).u8(0).u8(0);
    file.row(tables_test::EventRow(2, 1, 200));
    // Row 2's size word is then taken from the two stray bytes and half of the real size word
    // (0x00180000), and its first "tag" from the rest of that word and half of the Id tag: 0, which
    // cannot be skipped. Hence a writer must make every size exact.
    EXPECT_EQ(tables_test::ReadError(file), kInvalidTagType);

    // Four or more left-over bytes are read as further tags of the row.
    Bytes extra = tables_test::EventRow(3, 1, 300).int32Field(0x00020002, 333);
    Table t2;
    tables_test::ReadInto(Bytes().header().table("eventlevel", {extra}), t2);
    EXPECT_EQ(t2.GetEventlevelByID(3)->TargetScore, 333);
}

// An empty Bytes() is framed with size 0: the reader finds no tags, and the row still counts and
// lands under key 0.
TEST(TableRows, ARowOfSizeZeroHasAllDefaults) {
    Table table;
    tables_test::ReadInto(Bytes().header().table("gen_stage_config", {Bytes()}), table);
    const auto* row = table.GetGenStageConfigByID(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->NumCount, 0);
    EXPECT_EQ(row->Variance, 0);
}
