/*
 * Checks how a whole file fills the set of dictionaries in Table: which table goes where, and what
 * happens to repeated, unknown, empty and broken tables. Files are built by hand with Bytes or by
 * the table writer, then deserialized into a fresh Table and looked up by key. QUENDRA_TABLES lets
 * helpers visit each dictionary without listing names, so a new table is covered as soon as it is
 * in that macro, apart from the fixed total of 93.
 */
#include <gtest/gtest.h>

#include "TableBytes.h"
#include "TableWriter.h"

using namespace QuendraTable;
using tables_test::Bytes;
using tables_test::EventRow;
using tables_test::ReadInto;

namespace {

// Pastes each Suffix into a getter name and adds up the sizes, so a row that lands in an
// unexpected dictionary still shows in the total.
std::size_t TotalRows(const Table& t) {
    std::size_t n = 0;
#define ADD_ROWS(Suffix, name, Row, Key, Dict) n += t.Get##Suffix().size();
    QUENDRA_TABLES(ADD_ROWS)
#undef ADD_ROWS
    return n;
}

// Only the key and the English text are set; the other languages stay empty.
Bytes I18nRow(std::string_view id, std::string_view en) {
    return Bytes().stringField(0x00080000, id).stringField(0x00080001, en);
}

}  // namespace

TEST(TableSet, AHeaderOnlyFileGivesEveryDictionaryEmpty) {
    Table table;
    ReadInto(Bytes().header(), table);
    EXPECT_EQ(TotalRows(table), 0u);
    EXPECT_EQ(table.GetI18nByID("UI_MAIN_STAGE"), nullptr);
    EXPECT_EQ(table.GetEventlevelByID(1), nullptr);
}

namespace {

// The two string-keyed row classes name their key member differently, so overloads hide that from
// AddKeyedRow. Another string-keyed row class needs an overload here.
void SetKey(Tab_I18n& row, const char* key) { row.Id = key; }
void SetKey(Tab_Abtest& row, const char* key) { row.ABTestName = key; }

// Puts the key both into the row and into the dictionary entry. They must agree, because the key
// found after reading comes from the row's own field. String tables use their table name as key;
// integer tables take the next number, and only they advance the counter.
template <class Dict>
void AddKeyedRow(Dict& dict, const char* name, std::int32_t& next) {
    using Key = typename Dict::value_type::first_type;
    typename Dict::value_type::second_type row;
    if constexpr (std::is_same_v<Key, std::string>) {
        SetKey(row, name);
        dict.Set(name, row);
    } else {
        row.Id = next;
        dict.Set(next++, row);
    }
}

// Repeats the key choice of AddKeyedRow, so it has to visit the tables in the same order with the
// counter starting at the same value.
template <class Dict>
bool HasKeyedRow(const Dict& dict, const char* name, std::int32_t& next) {
    using Key = typename Dict::value_type::first_type;
    if constexpr (std::is_same_v<Key, std::string>) return dict.size() == 1 && dict.Find(std::string_view(name));
    else return dict.size() == 1 && dict.Find(next++);
}

}  // namespace

TEST(TableSet, EachTableNameFillsItsOwnDictionary) {
    // One row in every table, each under a key of its own: every dictionary ends up with exactly it.
    Table keyed;
    std::int32_t next = 1;
// Dict is here the name of a member of Table, unlike the template parameter Dict above, which is a
// type.
#define KEYED_ROW(Suffix, name, Row, Key, Dict) AddKeyedRow(keyed.Dict, name, next);
    QUENDRA_TABLES(KEYED_ROW)
#undef KEYED_ROW
    const auto bytes = tabletool::WriteTableFile(keyed);
    TableStream s(bytes.data(), bytes.size());
    TableReader r(s);
    Table table;
    table.Deserialize(r);
    // The counter starts over so that the third integer table, filled under key 3, is looked up
    // under 3 again.
    next = 1;
#define CHECK_ONE(Suffix, name, Row, Key, Dict) EXPECT_TRUE(HasKeyedRow(table.Get##Suffix(), name, next)) << name;
    QUENDRA_TABLES(CHECK_ONE)
#undef CHECK_ONE
    EXPECT_EQ(TotalRows(table), 93u);
}

// A count of 0 is followed directly by the next table's tag, and the reader must carry on from
// there.
TEST(TableSet, ATableWithNoRowsStaysEmpty) {
    Table table;
    ReadInto(Bytes().header().table("gen_stage_config", {}).table("eventlevel", {EventRow(1, 1, 150)}), table);
    EXPECT_TRUE(table.GetGenStageConfig().empty());
    EXPECT_EQ(table.GetEventlevel().size(), 1u);
}

TEST(TableSet, ALaterRowWithTheSameKeyReplacesTheEarlierInItsPlace) {
    Table table;
    // Key 7 comes first and third. The third row replaces the whole first one but keeps its
    // position, which gives the order 7, 3 instead of 3, 7.
    ReadInto(Bytes().header().table("eventlevel", {EventRow(7, 1, 100), EventRow(3, 2, 300), EventRow(7, 3, 700)}), table);
    ASSERT_EQ(table.GetEventlevel().size(), 2u);
    EXPECT_EQ(table.GetEventlevelByID(7)->TargetScore, 700);
    EXPECT_EQ(table.GetEventlevelByID(7)->Difficulty, 3);
    std::vector<std::int32_t> order;
    for (const auto& [key, row] : table.GetEventlevel()) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::int32_t>{7, 3})) << "table order is kept";
}

// The second "eventlevel" block continues the first: key 2 is overwritten, key 3 added, and key 1
// left alone, so four rows give three entries.
TEST(TableSet, ATableRepeatedInAFileAddsToTheSameDictionary) {
    Table table;
    ReadInto(Bytes()
                 .header()
                 .table("eventlevel", {EventRow(1, 1, 100), EventRow(2, 1, 200)})
                 .table("i18n", {I18nRow("A", "a")})
                 .table("eventlevel", {EventRow(2, 2, 222), EventRow(3, 1, 300)}),
             table);
    EXPECT_EQ(table.GetEventlevel().size(), 3u);
    EXPECT_EQ(table.GetEventlevelByID(2)->TargetScore, 222);
    EXPECT_EQ(table.GetEventlevelByID(1)->TargetScore, 100);
}

TEST(TableSet, NamesMatchExactlyAndUnknownTablesArePassedOver) {
    // Rows of the unknown tables would fail if read as rows: only counts and sizes are used.
    const Bytes junk = Bytes().u32(0xFFFFFFFF).u32(0x000B0000).u32(0);
    Table table;
    // The names differ from "i18n" in case only, or not at all alike. Had either of the first two
    // been accepted, the size would still be 1, but the name check at the end would fail.
    ReadInto(Bytes()
                 .header()
                 .table("I18n", {I18nRow("UI_MAIN_STAGE", "wrong table")})
                 .table("I18N", {I18nRow("UI_MAIN_STAGE", "wrong table")})
                 .table("foo", {junk, junk, junk})
                 .table("i18n", {I18nRow("UI_MAIN_STAGE", "Stage %n1%")}),
             table);
    EXPECT_EQ(table.GetI18n().size(), 1u);
    ASSERT_NE(table.GetI18nByID("UI_MAIN_STAGE"), nullptr);
    EXPECT_EQ(table.GetI18nByID("UI_MAIN_STAGE")->En, "Stage %n1%");
    EXPECT_EQ(table.GetI18nByID("ui_main_stage"), nullptr) << "keys are case-sensitive";
    EXPECT_EQ(table.GetI18nByID("UI_MAIN_STAGE "), nullptr);
    EXPECT_EQ(table.GetI18nByID("UI_NO_SUCH_KEY"), nullptr);
    EXPECT_FALSE(Table::IsTableName("I18n"));
    EXPECT_TRUE(Table::IsTableName("i18n"));
}

TEST(TableSet, AStrayTopLevelWordPassesAloneAndItsValueIsReadAsTags) {
    Table table;
    // Only the four bytes of the stray tag stand before the table, with no value after them, so
    // the next word read is the table's own tag.
    Bytes file = Bytes().header().u32(0x00020000).raw(Bytes().table("eventlevel", {EventRow(5, 2, 500)}));
    ReadInto(file, table);
    ASSERT_NE(table.GetEventlevelByID(5), nullptr);
    EXPECT_EQ(table.GetEventlevelByID(5)->TargetScore, 500);
}

// Rows of a table reach the dictionary only once the whole table has been read. The second event
// row holds a field of type 11, which throws, so the good first row is lost too, while i18n was
// complete by then and stays. The abtest table is never reached.
TEST(TableSet, AnErrorKeepsEarlierTablesAndStoresNothingOfTheBrokenOne) {
    Table table;
    Bytes file = Bytes()
                     .header()
                     .table("i18n", {I18nRow("UI_MAIN_STAGE", "Stage %n1%")})
                     .table("eventlevel", {EventRow(1, 1, 150), Bytes().int32Field(0x00020000, 2).tag(11, 4).u32(0)})
                     .table("abtest", {Bytes().stringField(0x00080000, "never read")});
    try {
        ReadInto(file, table);
        FAIL() << "no error";
    } catch (const TableException& e) {
        EXPECT_STREQ(e.what(), "Invalid tag type");
    }
    EXPECT_NE(table.GetI18nByID("UI_MAIN_STAGE"), nullptr);
    EXPECT_TRUE(table.GetEventlevel().empty()) << "the first row of the broken table was not stored";
    EXPECT_TRUE(table.GetAbtest().empty());
}

// Uses one string-keyed and one integer-keyed table, so both kinds of dictionary are cleared.
TEST(TableSet, ResetDataClearsEveryDictionary) {
    Table table;
    ReadInto(Bytes().header().table("i18n", {I18nRow("A", "a")}).table("eventlevel", {EventRow(1, 1, 1)}), table);
    EXPECT_EQ(TotalRows(table), 2u);
    table.ResetData();
    EXPECT_EQ(TotalRows(table), 0u);
}
