/*
 * Drives TableManager's static interface with table files that are built in memory or written to a
 * temporary directory. The manager's current table set is shared by the whole process, so tests
 * load their own file before they look anything up, and the state before any load is captured by a
 * global environment ahead of the first test. Stream and editor loads finish or throw inside the
 * call. Bundle loads need the bundle root set, a live Engine and a few stepped frames. The error
 * log and the bundle root are shared as well, so whoever changes them puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "TableBytes.h"
#include "platform/bundle/BundleManager.h"
#include "platform/engine/Engine.h"
#include "tables/TableManager.h"

using namespace QuendraTable;
using Quendra::Table::TableManager;
using tables_test::Bytes;
using tables_test::EventRow;

namespace fs = std::filesystem;

namespace {

constexpr const char* kTablePath = "Assets/Game/GameRes/Texts/TableBytes/Table.bytes";

// What the getters answered before anything was loaded, taken before the first test runs (the
// manager's state lives for the process).
struct BeforeLoad {
    // Tells a probe that never ran from one that ran and found a getter answering something.
    bool checked = false;
    bool allNull = false;
};
BeforeLoad gBeforeLoad;

bool AllGettersNull() {
    bool allNull = TableManager::CurrentTable() == nullptr;
// Becomes one statement per table. Once a getter has answered non-null, the && keeps the result
// false and calls no further getters.
#define NULL_GETTERS(Suffix, name, Row, Key, Dict) allNull = allNull && TableManager::Get##Suffix() == nullptr;
    QUENDRA_TABLES(NULL_GETTERS)
#undef NULL_GETTERS
    allNull = allNull && TableManager::GetI18nByID("UI_MAIN_STAGE") == nullptr && TableManager::GetEventlevelByID(1) == nullptr &&
              TableManager::GetAbtestByID("x") == nullptr && TableManager::GetGenStageRandomPoolByID(0) == nullptr;
    return allNull;
}

// GoogleTest runs SetUp of a global environment before the first test, whatever the order or
// filter of the tests, and so before any of them can load a table.
class BeforeLoadProbe : public testing::Environment {
public:
    void SetUp() override {
        gBeforeLoad.checked = true;
        gBeforeLoad.allNull = AllGettersNull();
    }
};
// Initialising this variable registers the probe before the tests are run. GoogleTest takes
// ownership of the object, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const gProbe = testing::AddGlobalTestEnvironment(new BeforeLoadProbe);

void Load(const Bytes& file) {
    TableStream stream(file.b.data(), file.b.size());
    TableManager::InitTableByStream(stream);
}

// Every dictionary exists and is empty; every keyed lookup misses.
void ExpectEmptyButPresent() {
// The assertion leaves this helper before a null dictionary is dereferenced.
#define EMPTY_PRESENT(Suffix, name, Row, Key, Dict)              \
    ASSERT_NE(TableManager::Get##Suffix(), nullptr) << name;     \
    EXPECT_TRUE(TableManager::Get##Suffix()->empty()) << name;
    QUENDRA_TABLES(EMPTY_PRESENT)
#undef EMPTY_PRESENT
    EXPECT_EQ(TableManager::GetI18nByID("UI_MAIN_STAGE"), nullptr);
    EXPECT_EQ(TableManager::GetAbtestByID("bris_quel_num_gen_abtest_20250417_android"), nullptr);
    EXPECT_EQ(TableManager::GetEventlevelByID(1), nullptr);
    EXPECT_EQ(TableManager::GetWintertime20250101ByID(34), nullptr);
}

// Collects the manager's error lines for as long as it lives. The log callback holds this object's
// address, so the object must stay where it was built, and the destructor takes the callback out
// before the lines are destroyed. That also restores the state without a log which other tests
// here count on.
class ErrorLogCapture {
public:
    ErrorLogCapture() {
        TableManager::SetErrorLog([this](const std::string& line) { lines.push_back(line); });
    }
    ~ErrorLogCapture() { TableManager::SetErrorLog(nullptr); }
    std::vector<std::string> lines;
};

}  // namespace

TEST(TableManager, AnswersNullBeforeAnyLoad) {
    ASSERT_TRUE(gBeforeLoad.checked);
    EXPECT_TRUE(gBeforeLoad.allNull);
}

TEST(TableManager, AHeaderOnlyFileGivesEmptyDictionariesNotNull) {
    Load(Bytes().header());
    ExpectEmptyButPresent();
}

TEST(TableManager, ReadsAFileAndAnswersLookupsByKey) {
    // In a field tag the upper half is the value type, 8 for a string and 2 for an Int32, and the
    // lower half is the field's index: 0x00080001 is string field 1, the English text.
    Load(Bytes()
             .header()
             .table("i18n", {Bytes().stringField(0x00080000, "UI_MAIN_STAGE").stringField(0x00080001, "Stage %n1%")})
             .table("eventlevel", {EventRow(1, 1, 150), EventRow(2, 2, 190)})
             .table("easter20250302", {EventRow(34, 3, 1500)}));
    ASSERT_NE(TableManager::GetI18nByID("UI_MAIN_STAGE"), nullptr);
    EXPECT_EQ(TableManager::GetI18nByID("UI_MAIN_STAGE")->En, "Stage %n1%");
    EXPECT_EQ(TableManager::GetEventlevelByID(2)->TargetScore, 190);
    EXPECT_EQ(TableManager::GetEventlevel()->size(), 2u);
    EXPECT_EQ(TableManager::GetEaster20250302ByID(34)->Difficulty, 3);
    EXPECT_EQ(TableManager::GetEaster20250302ByID(33), nullptr);
    // Compares pointers, not contents: two lookups must give the same row object and not a copy
    // each.
    EXPECT_EQ(TableManager::GetI18nByID("UI_MAIN_STAGE"), TableManager::GetI18nByID("UI_MAIN_STAGE")) << "the stored row itself";
}

TEST(TableManager, AMalformedFileLogsOneLineRaisesAndLeavesAnEmptySetCurrent) {
    ErrorLogCapture log;
    try {
        Load(Bytes().str("TABTOY").u32(3));
        FAIL() << "no error";
    } catch (const TableException& e) {
        EXPECT_STREQ(e.what(), "Invalid tabtoy version");
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "加载表配置出错,检查表配置:Invalid tabtoy version");
    // The failed load replaces whatever an earlier test had loaded; the old tables do not come
    // back.
    ExpectEmptyButPresent();
}

TEST(TableManager, TablesReadBeforeAnErrorAnswerLookups) {
    ErrorLogCapture log;
    // The first table is complete. The second promises 5 rows and the file ends right after that
    // count, so the error comes when eventlevel is already stored.
    EXPECT_THROW(Load(Bytes().header().table("eventlevel", {EventRow(4, 1, 400)}).u32(QuendraTable::TableTag).str("i18n").u32(5)),
                 TableException);
    EXPECT_EQ(TableManager::GetEventlevelByID(4)->TargetScore, 400);
    EXPECT_TRUE(TableManager::GetI18n()->empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "加载表配置出错,检查表配置:Out of struct bound");
}

TEST(TableManager, WithTheLogSwitchOffAStreamErrorWritesNothing) {
    // No ErrorLogCapture is alive here, so the manager has no error log. The capture has to be
    // ended by GetCapturedStderr, which also hands back the text.
    testing::internal::CaptureStderr();
    EXPECT_THROW(Load(Bytes().str("TABTOX").u32(4)), TableException);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(TableManager, RowsHeldAcrossAReloadStayIntact) {
    Load(Bytes().header().table("eventlevel", {EventRow(1, 1, 111)}));
    // Both results are held over the second load, which must put a new set in place instead of
    // overwriting or freeing the rows of the first.
    auto held = TableManager::GetEventlevelByID(1);
    auto heldTable = TableManager::GetEventlevel();
    Load(Bytes().header().table("eventlevel", {EventRow(1, 2, 222)}));
    EXPECT_EQ(held->TargetScore, 111) << "no longer current, still intact";
    EXPECT_EQ(heldTable->size(), 1u);
    EXPECT_EQ(TableManager::GetEventlevelByID(1)->TargetScore, 222);
}

class TableFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test runs in parallel from sharing a directory.
        mDir = fs::temp_directory_path() / ("quendra_tables_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(mDir);
        // Remembered before a test can call UseBundle, so that TearDown can put it back.
        mOldRoot = bundle::BundleManager::Instance().root();
    }
    void TearDown() override {
        bundle::BundleManager::Instance().Init(mOldRoot);
        bundle::BundleManager::Instance().ClearCache();
        std::error_code ec;
        // The error_code form reports a failed removal through ec instead of throwing out of the
        // clean-up.
        fs::remove_all(mDir, ec);
    }
    // Writes a file under the test's directory and returns its full path. rel may contain
    // directories, as kTablePath does. The stream is a temporary, so the file is closed, and its
    // data handed to the system, before the function returns.
    std::string Write(const std::string& rel, const Bytes& file) {
        const fs::path p = mDir / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(file.b.data()), std::streamsize(file.size()));
        return p.string();
    }
    // Points the bundle root at the test's directory and clears the cache, so that nothing cached
    // under the same path by an earlier case stands in for the file just written.
    void UseBundle() {
        bundle::BundleManager::Instance().Init(mDir.string());
        bundle::BundleManager::Instance().ClearCache();
    }
    fs::path mDir;
    std::string mOldRoot;
};

TEST_F(TableFiles, LoadTableInEditorReadsAFileFromDisk) {
    const auto path = Write("t.bytes", Bytes().header().table("eventlevel", {EventRow(9, 2, 900)}));
    TableManager::LoadTableInEditor(path);
    EXPECT_EQ(TableManager::GetEventlevelByID(9)->TargetScore, 900);
    EXPECT_THROW(TableManager::LoadTableInEditor((mDir / "missing.bytes").string()), std::exception);
    EXPECT_EQ(TableManager::GetEventlevelByID(9)->TargetScore, 900) << "a missing file changes nothing";
    Write("bad.bytes", Bytes().str("TABTOY").u32(5));
    EXPECT_THROW(TableManager::LoadTableInEditor((mDir / "bad.bytes").string()), TableException);
}

TEST_F(TableFiles, LoadTableFromBundleCompletesOnALaterFrame) {
    Write(kTablePath, Bytes().header().table("eventlevel", {EventRow(3, 1, 330)}));
    UseBundle();
    engine::Engine eng;
    // Makes an empty set current, so the null lookup right after the call shows that the load is
    // still pending and not that row 3 was left by another test.
    Load(Bytes().header());
    int loaded = 0;
    TableManager::LoadTableFromBundle(kTablePath, [&] { ++loaded; });
    EXPECT_EQ(loaded, 0) << "nothing completes inside the call that starts it";
    EXPECT_EQ(TableManager::GetEventlevelByID(3), nullptr);
    eng.StepFrames(3);
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(TableManager::GetEventlevelByID(3), nullptr);
    EXPECT_EQ(TableManager::GetEventlevelByID(3)->TargetScore, 330);
}

TEST_F(TableFiles, LoadTableFromBundleWithoutACallbackStillLoads) {
    Write(kTablePath, Bytes().header().table("eventlevel", {EventRow(4, 1, 440)}));
    UseBundle();
    engine::Engine eng;
    TableManager::LoadTableFromBundle(kTablePath, nullptr);
    eng.StepFrames(3);
    ASSERT_NE(TableManager::GetEventlevelByID(4), nullptr);
}

TEST_F(TableFiles, AMissingOrMalformedBundleFileNeverCallsBackAndAlwaysLeavesAnErrorLine) {
    struct Case {
        const char* what;
        bool write;
        Bytes file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"missing", false, Bytes(), ""},
        {"bad version", true, Bytes().str("TABTOY").u32(3), "Invalid tabtoy version"},
        {"bad magic", true, Bytes().str("TABTOX").u32(4), "Invalid tabtoy file"},
        {"cut short", true, Bytes().header().u32(QuendraTable::TableTag).str("i18n").u32(2), "Out of struct bound"},
    };
    for (const auto& c : cases) {
        std::error_code ec;
        // The cases share one path, so the file of the case before has to go, or a case that
        // writes nothing would find it.
        fs::remove(mDir / kTablePath, ec);
        if (c.write) Write(kTablePath, c.file);
        UseBundle();
        engine::Engine eng;
        int loaded = 0;
        testing::internal::CaptureStderr();
        TableManager::LoadTableFromBundle(kTablePath, [&] { ++loaded; });
        eng.StepFrames(3);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, 0) << c.what;
        // The log switch is off (no error log set): the line still reaches stderr, with the path.
        const std::string line = std::string("加载表配置出错,检查表配置:") + c.message;
        EXPECT_NE(err.find(line), std::string::npos) << c.what << ": " << err;
        // The closing bracket right after the path pins where the path stands in the line.
        EXPECT_NE(err.find(std::string(kTablePath) + ")"), std::string::npos) << c.what << ": " << err;
    }
}

TEST(TableManagerShipped, TheBuiltTableFileLoadsThroughTheBundle) {
    const std::string oldRoot = bundle::BundleManager::Instance().root();
    bundle::BundleManager::Instance().Init(QUENDRA_BUNDLE_DIR);
    bundle::BundleManager::Instance().ClearCache();
    engine::Engine eng;
    bool loaded = false;
    TableManager::LoadTableFromBundle(kTablePath, [&] { loaded = true; });
    eng.StepFrames(3);
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // would pass the changed root on to later tests.
    bundle::BundleManager::Instance().Init(oldRoot);
    ASSERT_TRUE(loaded);
    ASSERT_NE(TableManager::GetI18nByID("UI_MAIN_STAGE"), nullptr);
    EXPECT_EQ(TableManager::GetI18nByID("UI_MAIN_STAGE")->En, "Stage %n1%");
    EXPECT_EQ(TableManager::GetEaster20250302()->size(), 34u);
    EXPECT_NE(TableManager::GetAbtestByID("bris_quel_num_gen_abtest_20250417_android"), nullptr);
    // The two lists are parallel, one weight for each configuration id.
    EXPECT_EQ(TableManager::GetGenNormalStageWeightByID(1)->ConfigIds.size(), TableManager::GetGenNormalStageWeightByID(1)->ConfigWeights.size());
}
