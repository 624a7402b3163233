/*
 * Tests the table tool from its source files to its binary output: loading CSV and JSON, writing,
 * dumping, linting and the command line. Library functions are called directly where a result can
 * be compared, and RunTabletool is run in-process where exit code and printed text matter. Data
 * tests share one table set loaded from the real sources, which they copy before changing; file
 * tests work in a temporary folder of their own. Exit code 1 stands for bad data or files and 2
 * for bad arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "TableBytes.h"
#include "TableDump.h"
#include "TableLint.h"
#include "TableSource.h"
#include "TableWriter.h"
#include "Tabletool.h"
#include "tables/DateTimeText.h"
#include "tables/TableManager.h"

using namespace QuendraTable;
using Quendra::Table::TableManager;
using tables_test::Bytes;

namespace fs = std::filesystem;

namespace {

// Both roots are compile-time definitions, so tests that use kShipped need a build that has
// already put the table file there.
const fs::path kSources = fs::path(QUENDRA_SOURCE_DIR) / "data" / "tables";
const fs::path kShipped = fs::path(QUENDRA_BUNDLE_DIR) / "Assets/Game/GameRes/Texts/TableBytes/Table.bytes";

// Loads the sources once per process and hands out a const reference. Load errors are recorded as
// failures of whichever test calls this first; the table is returned even then, so later tests run
// on whatever was loaded.
const Table& SourceSet() {
    static const Table table = [] {
        Table t;
        std::vector<std::string> errors;
        const bool ok = tabletool::LoadSources(kSources, t, errors);
        EXPECT_TRUE(ok);
        for (const auto& e : errors) ADD_FAILURE() << e;
        return t;
    }();
    return table;
}

struct Run {
    int rc;
    std::string out, err;
};
// The arguments start with the command, without a program name. Both streams are captured, so a
// test can tell results from error messages.
Run Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int rc = tabletool::RunTabletool(args, out, err);
    return {rc, out.str(), err.str()};
}

// A folder that lives as long as the object. Its name comes from the process id and the running
// test, so parallel processes do not collide. It must be created inside a test body, where
// current_test_info() is not null, and two alive at once in one test would share the same path.
class TempDir {
public:
    TempDir() {
        path = fs::temp_directory_path() / ("quendra_tabletool_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id and test name may have left behind.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string Write(const std::string& rel, std::string_view text) const {
        const fs::path p = path / rel;
        fs::create_directories(p.parent_path());
        // Binary mode keeps the "\r\n" and "\n" of the test texts as written. The stream is a
        // temporary, so the file is flushed and closed before the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // Passes an explicit length, since table bytes contain zeros that would end a C string.
    std::string Write(const std::string& rel, const Bytes& b) const {
        return Write(rel, std::string_view(reinterpret_cast<const char*>(b.b.data()), b.size()));
    }
    fs::path path;
};

// A file that cannot be opened gives an empty vector, not an error, so callers check that it
// exists first.
std::vector<std::uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Goes through TableManager, the game's own way in, instead of calling Deserialize. The comparison
// is made on dumps, because they put rows into key order and so do not depend on the order in
// which the sources were read.
TEST(TabletoolRoundTrip, TheShippedSourcesSurviveWriteAndRead) {
    const Table& source = SourceSet();
    const auto bytes = tabletool::WriteTableFile(source);
    TableStream stream(bytes.data(), bytes.size());
    ASSERT_NO_THROW(TableManager::InitTableByStream(stream));
    const auto expected = tabletool::DumpTables(source);
    const auto actual = tabletool::DumpTables(*TableManager::CurrentTable());
    EXPECT_EQ(actual.size(), 93u);
    EXPECT_EQ(actual, expected);
    for (const auto& [name, rows] : actual.items()) EXPECT_FALSE(rows.empty()) << name << " ships without rows";
}

TEST(TabletoolRoundTrip, BuildThenDumpListsEveryTableInKeyOrder) {
    TempDir dir;
    // The folder "sub" does not exist yet, so build has to create it.
    const std::string out = (dir.path / "sub" / "Table.bytes").string();
    const auto build = Tool({"build", kSources.string(), out});
    ASSERT_EQ(build.rc, 0) << build.err;
    const auto dump = Tool({"dump", out});
    ASSERT_EQ(dump.rc, 0) << dump.err;
    EXPECT_EQ(dump.err, "");
    const auto json = nlohmann::ordered_json::parse(dump.out);
    EXPECT_EQ(json, tabletool::DumpTables(SourceSet()));
    ASSERT_EQ(json.size(), 93u);
    // Rows come in ascending key order, fields by their names.
    const auto& levels = json["wintertime20250101"];
    ASSERT_EQ(levels.size(), 34u);
    // Keys start at 1 while the array starts at 0: element 0 has Id 1 and element 33 has Id 34.
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i]["Id"], int(i) + 1);
    EXPECT_TRUE(levels[0].contains("Difficulty") && levels[0].contains("TargetScore"));
    const auto& texts = json["i18n"];
    // Strict comparison of neighbours, which rules out equal keys as well as a wrong order.
    for (std::size_t i = 1; i < texts.size(); ++i)
        EXPECT_LT(texts[i - 1]["Id"].get<std::string>(), texts[i]["Id"].get<std::string>());
    EXPECT_TRUE(json["gen_normal_stage_weight"][0]["ConfigIds"].is_array());
}

TEST(TabletoolRoundTrip, TheBuildPutTheSameFileIntoTheBundle) {
    ASSERT_TRUE(fs::exists(kShipped)) << kShipped;
    // Compares bytes, not contents, so the writer must give the same output for the same sources
    // on each run. A source edited without a rebuild fails here.
    EXPECT_EQ(ReadFile(kShipped), tabletool::WriteTableFile(SourceSet())) << "the bundle's table file is stale";
}

TEST(TabletoolDump, AFormatErrorExitsOneWithTheReadersMessageAndNoOutput) {
    struct Case {
        Bytes file;
        const char* message;
    };
    // In order: a wrong signature, a version other than 4, a table that announces 3 rows but ends
    // there, and a row with a tag of type 0. The last two have a valid header, so the error comes
    // up in the middle of reading.
    const std::vector<Case> cases = {
        {Bytes().str("TABTOX").u32(4), "Invalid tabtoy file"},
        {Bytes().str("TABTOY").u32(5), "Invalid tabtoy version"},
        {Bytes().header().table("eventlevel", {}).u32(QuendraTable::TableTag).str("i18n").u32(3), "Out of struct bound"},
        {Bytes().header().table("eventlevel", {Bytes().tag(0, 1)}), "Invalid tag type"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto path = dir.Write("bad.bytes", c.file);
        const auto r = Tool({"dump", path});
        EXPECT_EQ(r.rc, 1) << c.message;
        // Output must stay empty even when tables before the error were readable, so dump may
        // print only after the whole file has been read.
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
    }
    // For a file that is not there, only the exit code and the empty output are fixed, not the
    // wording.
    const auto missing = Tool({"dump", (dir.path / "none.bytes").string()});
    EXPECT_EQ(missing.rc, 1);
    EXPECT_EQ(missing.out, "");
}

// The lint command takes either a source folder or a finished table file.
TEST(TabletoolLint, TheShippedDataPasses) {
    EXPECT_EQ(tabletool::LintTables(SourceSet()), std::vector<std::string>{});
    const auto r = Tool({"lint", kSources.string()});
    EXPECT_EQ(r.rc, 0) << r.out << r.err;
    ASSERT_TRUE(fs::exists(kShipped));
    EXPECT_EQ(Tool({"lint", kShipped.string()}).rc, 0);
}

namespace {

// Builds a copy that lacks one key and keeps the order of the rest. A key that is not there gives
// an unchanged copy.
template <class Dict, class Key>
Dict Without(const Dict& dict, const Key& key) {
    Dict out;
    for (const auto& [k, v] : dict)
        if (!(k == key)) out.Set(k, v);
    return out;
}

// Changes a copy of the row and stores it under the same key, which replaces the row in place. The
// key must exist, because the result of Find is dereferenced unchecked. It does not follow a
// changed key member.
template <class Dict, class Key, class Fn>
void Edit(Dict& dict, const Key& key, Fn fn) {
    auto row = *dict.Find(key);
    fn(row);
    dict.Set(key, row);
}

const char* kGenTest = "bris_quel_num_gen_abtest_20250417_android";

}  // namespace

TEST(TabletoolLint, ReportsWhatTheGameCannotUse) {
    struct Case {
        const char* expected;  // part of one violation line
        std::function<void(Table&)> breakIt;
    };
    // Each entry makes one small change to good data and names the line it must cause. The report
    // need not name the row that was touched: removing pool row 5 is reported at 89. Values sit
    // close to the limits where possible: GroupRate drops from 100 to 99, LevelData from 27 digits
    // to 26. The date "2025- 4-17 +0:00:00" has the right length and separators, so only a check
    // of each digit catches it.
    const std::vector<Case> cases = {
        {"gen_event_stage_weight 7: no row for this stage", [](Table& t) { t.GenEventStageWeightById = Without(t.GenEventStageWeightById, 7); }},
        {"gen_normal_stage_weight 2: ConfigIds and ConfigWeights differ in length",
         [](Table& t) { Edit(t.GenNormalStageWeightById, 2, [](auto& r) { r.ConfigWeights.pop_back(); }); }},
        {"gen_challenge_stage_weight 3: ConfigWeights holds 0",
         [](Table& t) { Edit(t.GenChallengeStageWeightById, 3, [](auto& r) { r.ConfigWeights[0] = 0; }); }},
        {"gen_normal_stage_weight_abtest_202504171 1: ConfigIds names config 42",
         [](Table& t) { Edit(t.GenNormalStageWeightAbtest202504171ById, 1, [](auto& r) { r.ConfigIds[0] = 42; }); }},
        {"gen_normal_stage_weight_abtest_202504172 5: PoolRange [0, 500)",
         [](Table& t) { Edit(t.GenNormalStageWeightAbtest202504172ById, 5, [](auto& r) { r.PoolRange = {0, 500}; }); }},
        {"gen_normal_stage_weight 4: PoolRange must hold two values",
         [](Table& t) { Edit(t.GenNormalStageWeightById, 4, [](auto& r) { r.PoolRange = {3}; }); }},
        {"gen_stage_config 1: NumCount 37", [](Table& t) { Edit(t.GenStageConfigById, 1, [](auto& r) { r.NumCount = 37; }); }},
        {"gen_stage_config 2: Variance must be positive", [](Table& t) { Edit(t.GenStageConfigById, 2, [](auto& r) { r.Variance = 0; }); }},
        {"gen_stage_config 3: StartPair 100 cannot be met: 27 digits have at most 76 neighbour pairs",
         [](Table& t) { Edit(t.GenStageConfigById, 3, [](auto& r) { r.NumCount = 27; r.StartPair = 100; }); }},
        {"StartTime \"2025- 4-17 +0:00:00\" is not yyyy-MM-dd HH:mm:ss",
         [](Table& t) { Edit(t.AbtestByABTestName, std::string(kGenTest), [](auto& r) { r.StartTime = "2025- 4-17 +0:00:00"; }); }},
        {"gen_stage_random_pool 89: ids must run from 0", [](Table& t) { t.GenStageRandomPoolById = Without(t.GenStageRandomPoolById, 5); }},
        {"gen_stage_random_pool 4: LevelData holds 0", [](Table& t) { Edit(t.GenStageRandomPoolById, 4, [](auto& r) { r.LevelData[3] = 0; }); }},
        {"gen_stage_random_pool 6: LevelData holds 26 digits", [](Table& t) { Edit(t.GenStageRandomPoolById, 6, [](auto& r) { r.LevelData.pop_back(); }); }},
        {"easter20250302 34: no row for this level", [](Table& t) { t.Easter20250302ById = Without(t.Easter20250302ById, 34); }},
        {"eventlevel 12: Difficulty must be 1, 2 or 3", [](Table& t) { Edit(t.EventlevelById, 12, [](auto& r) { r.Difficulty = 4; }); }},
        {"summerbeach20250802 1: TargetScore must be positive", [](Table& t) { Edit(t.Summerbeach20250802ById, 1, [](auto& r) { r.TargetScore = 0; }); }},
        {"abtest \"bris_quel_num_gen_abtest_20250417_android\": missing", [](Table& t) { t.AbtestByABTestName = Without(t.AbtestByABTestName, std::string(kGenTest)); }},
        {"GroupRate sums to 99, not 100", [](Table& t) { Edit(t.AbtestByABTestName, std::string(kGenTest), [](auto& r) { r.GroupRate.back() -= 1; }); }},
        {"StartTime \"2025/04/17\" is not yyyy-MM-dd HH:mm:ss",
         [](Table& t) { Edit(t.AbtestByABTestName, std::string(kGenTest), [](auto& r) { r.StartTime = "2025/04/17"; }); }},
        {"EndTime lies before StartTime",
         [](Table& t) { Edit(t.AbtestByABTestName, std::string(kGenTest), [](auto& r) { r.EndTime = "2024-01-01 00:00:00"; }); }},
        {"PersistTime must be positive", [](Table& t) { Edit(t.AbtestByABTestName, std::string(kGenTest), [](auto& r) { r.PersistTime = 0; }); }},
        {"i18n \"UI_MAIN_STAGE\": Ko is empty", [](Table& t) { Edit(t.I18nById, std::string("UI_MAIN_STAGE"), [](auto& r) { r.Ko.clear(); }); }},
        {"i18n \"UI_MAIN_STAGE\": Fr has other placeholders than En",
         [](Table& t) { Edit(t.I18nById, std::string("UI_MAIN_STAGE"), [](auto& r) { r.Fr = "Étape"; }); }},
        {"i18n \"UI_TERMS_DES\": De holds a literal \\n",
         [](Table& t) { Edit(t.I18nById, std::string("UI_TERMS_DES"), [](auto& r) { r.De = "Willkommen!\\n%ts%AGB%te% %ps%Datenschutz%pe%"; }); }},
        {"i18n \"UI_X \": key has blanks at an end", [](Table& t) {
             // Adds a second row next to the original one. Id and dictionary key are set to the
             // same text, so the trailing blank is the only thing wrong with the key.
             Tab_I18n row = *t.I18nById.Find(std::string("UI_MAIN_STAGE"));
             row.Id = "UI_X ";
             t.I18nById.Set(row.Id, row);
         }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so changes neither add up nor reach the shared set.
        Table broken = SourceSet();
        c.breakIt(broken);
        const auto lines = tabletool::LintTables(broken);
        bool found = false;
        // One matching line is enough, since a single change may break several rules and yield
        // further lines.
        for (const auto& l : lines) found = found || l.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected \"" << c.expected << "\" in:\n" << testing::PrintToString(lines);
    }
}

// Build runs the lint before it opens the output, so a failure leaves no file behind. Everything
// except abtest.json is the real data, and the rates 50 and 40 give the 90 in the message.
TEST(TabletoolBuild, RefusesToWriteDataThatFailsLint) {
    TempDir dir;
    fs::copy(kSources, dir.path / "src", fs::copy_options::recursive);
    dir.Write("src/abtest.json", R"([{"ABTestName": "bris_quel_num_gen_abtest_20250417_android", "GroupRate": [50, 40],
        "Salt": "s", "StartTime": "2025-04-17 00:00:00", "EndTime": "2035-12-31 23:59:59", "PersistTime": 60}])");
    const std::string out = (dir.path / "Table.bytes").string();
    const auto r = Tool({"build", (dir.path / "src").string(), out});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("lint: abtest \"bris_quel_num_gen_abtest_20250417_android\": GroupRate sums to 90"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    const auto lint = Tool({"lint", (dir.path / "src").string()});
    EXPECT_EQ(lint.rc, 1);
    // The same finding goes to standard output for the lint command, where it is the result, and
    // to standard error with the prefix "lint:" for build.
    EXPECT_NE(lint.out.find("GroupRate sums to 90"), std::string::npos);
}

TEST(TabletoolSources, RejectsWhatCannotBeRead) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> files;
        const char* expected;  // where, then what
    };
    // Some cases turn on the form of the source: an object keyed by row takes the key from
    // outside, so the row must not hold it again, and files in an i18n folder fill one table, so a
    // key may not occur in two of them. A name repeated within one JSON object must be caught
    // during parsing, because a parsed object keeps just one of the values.
    const std::vector<Case> cases = {
        {{{"gen_stage_config.csv", "Id,NumCount,Colour\n1,27,red\n"}}, "gen_stage_config.csv:1: unknown field \"Colour\""},
        {{{"gen_stage_config.csv", "Id,NumCount\n1,twenty\n"}}, "gen_stage_config.csv:2: NumCount: not a 32-bit integer"},
        {{{"gen_stage_config.csv", "Id,NumCount\n1,27\n1,18\n"}}, "gen_stage_config.csv:3: key 1 given twice"},
        {{{"gen_stage_config.csv", "Id,NumCount\n1,27,5\n"}}, "gen_stage_config.csv:2: 3 cells for 2 columns"},
        {{{"gen_stage_config.csv", "Id,NumCount\n1,99999999999\n"}}, "not a 32-bit integer"},
        {{{"gen_stage_config.csv", "Id,Id\n1,2\n"}}, "column \"Id\" given twice"},
        {{{"abtest.csv", "ABTestName,Salt\n\"open,quote\n"}}, "abtest.csv: line 2: unterminated quoted cell"},
        {{{"abtest.json", R"([{"ABTestName": "a", "GroupRate": "50 50"}])"}}, "GroupRate: expected an array of integers"},
        {{{"abtest.json", R"([{"ABTestName": 7}])"}}, "abtest.json: row 1: ABTestName: expected a string"},
        {{{"abtest.json", R"({"a": {"ABTestName": "a"}})"}}, "must not repeat it"},
        {{{"abtest.json", R"([1, 2])"}}, "a row must be an object"},
        {{{"abtest.json", R"([{"ABTestName": )"}}, "abtest.json: [json.exception.parse_error"},
        {{{"i18n/one.json", R"({"UI_A": {"En": "a"}})"}, {"i18n/two.json", R"({"UI_A": {"En": "again"}})"}},
         "i18n/two.json: \"UI_A\": key \"UI_A\" given twice"},
        {{{"eventz.csv", "Id\n1\n"}}, "eventz.csv: \"eventz\" is not a table name"},
        {{{"i18n/one.json", R"({"UI_MAIN_STAGE": {"En": "a"}, "UI_MAIN_STAGE": {"En": "b"}})"}},
         "i18n/one.json: key \"UI_MAIN_STAGE\" given twice in one object"},
        {{{"abtest.json", R"([{"ABTestName": "a", "Salt": "x", "Salt": "y"}])"}}, "key \"Salt\" given twice in one object"},
    };
    for (const auto& c : cases) {
        // Created inside the loop, so files of one case are gone before the next is loaded.
        TempDir dir;
        for (const auto& [file, text] : c.files) dir.Write(file, text);
        Table table;
        std::vector<std::string> errors;
        EXPECT_FALSE(tabletool::LoadSources(dir.path, table, errors)) << c.expected;
        bool found = false;
        for (const auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.expected << "\n" << testing::PrintToString(errors);
    }
}

// Covers the accepted forms side by side. A folder named after a table, such as i18n, collects all
// its files into that table; in another folder, such as events, the file name decides. Files like
// notes.md are passed over.
TEST(TabletoolSources, ReadsJsonArraysKeyedObjectsCsvAndTableFolders) {
    TempDir dir;
    dir.Write("abtest.json", R"([{"ABTestName": "t_android", "GroupRate": [60, 40], "PersistTime": 5}])");
    // Mixes both line endings and has a blank line, which is no row. The quoted cell "1 2, 3"
    // shows that list values may be split by blanks, commas or both, and the empty cell after "1,"
    // is an empty list.
    dir.Write("gen_stage_random_pool.csv", "Id,LevelData\r\n0,\"1 2, 3\"\r\n\r\n1,\n");
    // The C++ text holds a backslash and an n, which JSON turns into a real line break.
    dir.Write("i18n/a.json", "{\"UI_A\": {\"En\": \"two\\nlines\", \"Fr\": \"deux\"}}");
    dir.Write("i18n/b.csv", "Id,En,De\nUI_B,\"say \"\"hi\"\", then\nbye\",Hallo\n");
    dir.Write("events/beer20240902.csv", "Id,Difficulty,TargetScore\n1,2,150\n");
    dir.Write("notes.md", "ignored");
    Table t;
    std::vector<std::string> errors;
    // Fatal on failure, because the lookups below dereference their results without a null check.
    ASSERT_TRUE(tabletool::LoadSources(dir.path, t, errors)) << testing::PrintToString(errors);
    EXPECT_EQ(t.GetAbtestByID("t_android")->GroupRate, (std::vector<std::int32_t>{60, 40}));
    EXPECT_EQ(t.GetAbtestByID("t_android")->PersistTime, 5);
    EXPECT_EQ(t.GetGenStageRandomPoolByID(0)->LevelData, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_TRUE(t.GetGenStageRandomPoolByID(1)->LevelData.empty());
    EXPECT_EQ(t.GetI18nByID("UI_A")->En, "two\nlines");
    EXPECT_EQ(t.GetI18nByID("UI_A")->Fr, "deux");
    EXPECT_EQ(t.GetI18nByID("UI_B")->En, "say \"hi\", then\nbye");
    EXPECT_EQ(t.GetI18nByID("UI_B")->De, "Hallo");
    EXPECT_EQ(t.GetBeer20240902ByID(1)->TargetScore, 150);
}

TEST(TabletoolCsv, ParsesQuotedCellsAndLineEndings) {
    std::vector<tabletool::CsvRecord> records;
    std::string error;
    ASSERT_TRUE(tabletool::ParseCsv("a,b\r\n\"x,y\",\"\"\"q\"\"\"\n\n\"multi\nline\",\n", records, error)) << error;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].cells, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(records[1].cells, (std::vector<std::string>{"x,y", "\"q\""}));
    EXPECT_EQ(records[2].cells, (std::vector<std::string>{"multi\nline", ""}));
    EXPECT_EQ(records[2].line, 4u);
    std::vector<tabletool::CsvRecord> bad;
    // After a closing quote only a separator or a line end may follow, not more text.
    EXPECT_FALSE(tabletool::ParseCsv("a\n\"x\"y\n", bad, error));
    EXPECT_NE(error.find("after a closing quote"), std::string::npos);
}

TEST(TabletoolLint, DateTextsAreStrictAndReadAsTheGameReadsThem) {
    // White space around the text is accepted. February 29 passes in 2024 and fails below in 2025,
    // so leap years are worked out, not just days up to 31.
    for (const char* good : {"2025-04-17 00:00:00", "2024-02-29 23:59:59", " 2025-04-17 00:00:00\n"})
        EXPECT_TRUE(tabletool::IsDateTimeText(good)) << good;
    for (const char* bad : {"2025-02-29 00:00:00", "2025-4-17 00:00:00", "2025-04-17", "2025-04-17T00:00:00", "2025-13-01 00:00:00",
                            "2025-04-17 24:00:00", "2025-04-17 00:00:00x", "", "2025- 4-17 +0:00:00", "2025-04-17 +1:00:00",
                            "+025-04-17 00:00:00"}) {
        // The lint and the game's parser must both refuse these, or a text could pass the lint and
        // then be unreadable in the game. The forms with a blank or a plus sign are as long as a
        // valid text and would pass a lenient number parser.
        EXPECT_FALSE(tabletool::IsDateTimeText(bad)) << bad;
        EXPECT_FALSE(QuendraTable::ParseDateTimeText(bad)) << bad;
    }
}

TEST(TabletoolCli, CountsAndSeedsAreWholeNumbersInRange) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // The values lie just outside the ranges or do not parse in full: 0 is one below the lowest
    // count, 4294967296 is 2^32 and so one past the largest 32-bit seed, and the twenty nines do
    // not fit 64 bits. An empty value and a missing one get different messages; the empty one
    // leaves two blanks after the colon.
    const std::vector<Case> cases = {
        {{"accept", kSources.string(), "--candidates", "-5"}, "--candidates: -5 is not a whole number from 1 to 1000000"},
        {{"accept", kSources.string(), "--candidates", "99999999999999999999"}, "--candidates: 99999999999999999999"},
        {{"accept", kSources.string(), "--candidates", "0"}, "--candidates: 0"},
        {{"accept", kSources.string(), "--candidates", "10x"}, "--candidates: 10x"},
        {{"accept", kSources.string(), "--seed", "4294967296"}, "--seed: 4294967296"},
        {{"pool", kSources.string(), "--per-config", ""}, "--per-config:  is not"},
        {{"pool", kSources.string(), "--per-config"}, "--per-config needs a value"},
    };
    for (const auto& c : cases) {
        const auto r = Tool(c.args);
        EXPECT_EQ(r.rc, 2) << c.expected;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
}

TEST(TabletoolCli, PoolGivesUpOnAConfigurationNoCandidateMeets) {
    TempDir dir;
    // Lint would refuse this row; the pool command reads sources without lint and must still end.
    dir.Write("gen_stage_config.csv", "Id,NumCount,StartPair,LightWeight,Left,Variance\n1,27,77,10,0,1\n");
    // StartPair 77 is one more than the 76 pairs the lint allows for 27 digits, so no candidate
    // can match and the search has to stop by itself. This is a data failure, hence exit code 1
    // and not 2.
    const auto r = Tool({"pool", dir.path.string(), "--per-config", "1"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("config 1: no board with StartPair 77"), std::string::npos) << r.err;
}

// Counts as a bad argument, so it shares exit code 2 with malformed options, and the usage text
// goes to standard error.
TEST(TabletoolCli, UnknownCommandsShowUsage) {
    const auto r = Tool({"frobnicate"});
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.err.find("usage: tabletool build SRC_DIR OUT_FILE"), std::string::npos);
}
