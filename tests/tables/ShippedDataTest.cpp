// The game data in data/tables, checked for what makes it play well (lint covers what makes it work).
#include <gtest/gtest.h>

#include <filesystem>

#include "GenSim.h"
#include "TableSource.h"
#include "tables/Table.h"

using namespace QuendraTable;

namespace {

// The lambda runs on the first call only, so the tests of this file share one loaded table. A
// failed load is reported in whichever test asked first, and the later calls return the same table
// without loading again.
const Table& Shipped() {
    static const Table table = [] {
        Table t;
        std::vector<std::string> errors;
        EXPECT_TRUE(tabletool::LoadSources(std::filesystem::path(QUENDRA_SOURCE_DIR) / "data" / "tables", t, errors));
        return t;
    }();
    return table;
}

// These strings are lookup keys, so their spelling has to match the table letter for letter, odd
// spellings included.
std::vector<std::string> KeysTheGameNames() {
    std::vector<std::string> keys = {
        "UI_MAIN_STAGE", "UI_STAGE_TITLE", "UI_GAME_BEST_SCORE", "UI_GAME_TARGET_SCORE", "UI_DAILY_PLAY",
        "UI_EVENT_PLAY_PREVIOUS", "UI_DAILY_FAILED_DES1", "UI_COMMON_ADFAIL", "UI_TERMS_DES", "UI_CHRIST_EVENT_NAME",
        "UI_EASTER_EVENT_TITLE", "UI_TRAVEL_TIME_EVENT_TITLE", "UI_FLOWERWORLD_EVENT_TITLE", "UI_MOTHERSDAY_EVENT_TITLE",
        "UI_HAPPY_PETS_EVENT_TITLE", "UI_FATHHERSDAY_EVENT_TITLE", "UI_OUTDOOR_GRIILL_EVENT_TITLE",
        "UI_CITY_HOLIDAYS_EVENT_TITLE", "UI_RAINY_SEASON_EVENT_TITLE", "UI_HAPPYLIFE_EVENT_TITLE",
        "UI_SUMMER_BEACH_EVENT_TITLE",
    };
    for (int step = 1; step <= 6; ++step) {
        keys.push_back("UI_TUTORIAL_STEP" + std::to_string(step) + "_TITLE");
        keys.push_back("UI_TUTORIAL_STEP" + std::to_string(step) + "_DES");
    }
    // Reminder texts 1 to 21, one per content id.
    for (int id = 1; id <= 21; ++id) {
        keys.push_back("UI_PUSH_TITLE" + std::to_string(id));
        keys.push_back("UI_PUSH_DES" + std::to_string(id));
    }
    return keys;
}

// Weighted mean of the configuration ids, used as the difficulty of a stage: ids {1, 2} with
// weights {3, 1} give (3 + 2) / 4 = 1.25. ConfigWeights is read by the index of ConfigIds, so it
// needs at least as many entries. An empty row gives 0 / 0, a NaN, which fails every ordered
// comparison made with it.
double MeanConfig(const StageWeightRow& row) {
    double sum = 0, weight = 0;
    for (std::size_t i = 0; i < row.ConfigIds.size(); ++i) {
        sum += double(row.ConfigIds[i]) * row.ConfigWeights[i];
        weight += row.ConfigWeights[i];
    }
    return sum / weight;
}

}  // namespace

TEST(ShippedTexts, EveryKeyTheGameNamesHasAllTenLanguages) {
    for (const auto& key : KeysTheGameNames()) {
        const auto* row = Shipped().GetI18nByID(key);
        // Stops the test at the first missing key, because the checks below go through row.
        ASSERT_NE(row, nullptr) << key;
        for (const std::string* text : {&row->En, &row->Cn, &row->Tw, &row->De, &row->Fr, &row->It, &row->Ja, &row->Ko, &row->Es, &row->Pt})
            EXPECT_FALSE(text->empty()) << key;
        // Translations, not copies of the English.
        EXPECT_NE(row->Cn, row->En) << key;
        EXPECT_NE(row->Ja, row->En) << key;
        EXPECT_NE(row->Ko, row->En) << key;
    }
}

TEST(ShippedTexts, PlaceholdersAndLineBreaksAreStoredAsTheWindowsUseThem) {
    EXPECT_EQ(Shipped().GetI18nByID("UI_MAIN_STAGE")->En, "Stage %n1%");
    const auto& terms = *Shipped().GetI18nByID("UI_TERMS_DES");
    for (const std::string* text : {&terms.En, &terms.Cn, &terms.De, &terms.Ja}) {
        // Looks for the single line feed character; a stored backslash followed by the letter n
        // would not match.
        EXPECT_NE(text->find('\n'), std::string::npos) << "a real line feed";
        for (const char* marker : {"%ts%", "%te%", "%ps%", "%pe%"}) EXPECT_NE(text->find(marker), std::string::npos) << marker;
    }
    EXPECT_NE(Shipped().GetI18nByID("UI_DAILY_FAILED_DES1")->Fr.find("%n1%"), std::string::npos);
}

TEST(ShippedGenerator, EveryConfigurationAcceptsCandidatesOften) {
    tabletool::GenSim sim(4242);
    // Without this an empty table would pass, since the loop below would check nothing.
    ASSERT_FALSE(Shipped().GetGenStageConfig().empty());
    for (const auto& [id, config] : Shipped().GetGenStageConfig()) {
        EXPECT_EQ(config.NumCount, 27) << id;
        const auto est = tabletool::EstimateAcceptance(config, 150, sim);
        // The rate of 30 percent is compared in whole numbers: 45 accepted of 150 gives 4500 >=
        // 4500 and passes, 44 gives 4400 and fails.
        EXPECT_GE(est.accepted * 100, est.candidates * 30) << "config " << id << " accepts " << est.accepted << " of " << est.candidates;
    }
}

TEST(ShippedGenerator, PoolBoardsPassTheTestOfTheirConfiguration) {
    const auto& pool = Shipped().GetGenStageRandomPool();
    tabletool::GenSim sim(99);
    for (const auto& [id, row] : pool) {
        // The pool id carries its configuration, ten boards to each: ids 0 to 9 belong to
        // configuration 1, 10 to 19 to configuration 2, and 37 to 37 / 10 + 1 = 4.
        const auto* config = Shipped().GetGenStageConfigByID(id / 10 + 1);
        ASSERT_NE(config, nullptr) << id;
        ASSERT_EQ(row.LevelData.size(), 27u) << id;
        const auto& d = row.LevelData;
        const std::vector<int> digits(d.begin(), d.end());
        // The couples of all three directions are added up and must equal StartPair exactly; a
        // board with more is as wrong as one with fewer.
        EXPECT_EQ(tabletool::GenSim::HorizontalCouples(digits) + tabletool::GenSim::VerticalCouples(digits) +
                      tabletool::GenSim::DiagonalCouples(digits),
                  config->StartPair)
            << id;
        EXPECT_EQ(tabletool::GenSim::ClassCount(digits), 5) << id;
    }
}

TEST(ShippedGenerator, DifficultyClimbsAndChallengesAndEventsRunOneStepHarder) {
    const Table& t = Shipped();
    for (int stage = 1; stage <= 10; ++stage) {
        const double normal = MeanConfig(*t.GetGenNormalStageWeightByID(stage));
        // Challenge and event stages must be strictly harder than the normal stage of the same
        // number, while the two test tables below may equal it: the first is never harder, the
        // second never easier.
        EXPECT_GT(MeanConfig(*t.GetGenChallengeStageWeightByID(stage)), normal) << stage;
        EXPECT_GT(MeanConfig(*t.GetGenEventStageWeightByID(stage)), normal) << stage;
        EXPECT_LE(MeanConfig(*t.GetGenNormalStageWeightAbtest202504171ByID(stage)), normal) << stage;
        EXPECT_GE(MeanConfig(*t.GetGenNormalStageWeightAbtest202504172ByID(stage)), normal) << stage;
        // Stage 1 has no stage before it to compare with. Neighbouring stages may have the same
        // mean, so the climb can have flat steps.
        if (stage > 1) {
            EXPECT_GE(normal, MeanConfig(*t.GetGenNormalStageWeightByID(stage - 1))) << stage;
        }
    }
    // Configurations run from easy to hard: fewer ready couples, more digits left by random play.
    for (int id = 2; id <= 9; ++id) {
        EXPECT_LE(t.GetGenStageConfigByID(id)->StartPair, t.GetGenStageConfigByID(id - 1)->StartPair);
        EXPECT_GE(t.GetGenStageConfigByID(id)->Left, t.GetGenStageConfigByID(id - 1)->Left);
    }
}

TEST(ShippedEvents, TargetsClimbFromAbout150ToAbout1500) {
    // Counts the expansions that have a body, so the total at the end notices an event table that
    // was added, dropped or given another row type.
    int tables = 0;
// The body for one event table. The size assertion leaves the test before level 34 is looked up in
// a table of another length. The first target may lie from 120 to 180 and the last from 1400 to
// 1600, and each level must ask for more than the one before.
#define CHECK_EVENT_EventLevelRow(Suffix, name)                                           \
    {                                                                                     \
        ++tables;                                                                         \
        const auto& levels = Shipped().Get##Suffix();                                     \
        ASSERT_EQ(levels.size(), 34u) << name;                                            \
        EXPECT_NEAR(Shipped().Get##Suffix##ByID(1)->TargetScore, 150, 30) << name;        \
        EXPECT_NEAR(Shipped().Get##Suffix##ByID(34)->TargetScore, 1500, 100) << name;     \
        for (int level = 2; level <= 34; ++level)                                         \
            EXPECT_GT(Shipped().Get##Suffix##ByID(level)->TargetScore,                    \
                      Shipped().Get##Suffix##ByID(level - 1)->TargetScore)                \
                << name << " " << level;                                                  \
    }
// The other row types expand to nothing, which leaves their tables out of the check. A new row
// type in QUENDRA_TABLES needs its own macro here, or the pasted name stays undefined and the test
// does not compile.
#define CHECK_EVENT_StageWeightRow(Suffix, name)
#define CHECK_EVENT_Tab_Abtest(Suffix, name)
#define CHECK_EVENT_Tab_I18n(Suffix, name)
#define CHECK_EVENT_Tab_GenStageConfig(Suffix, name)
#define CHECK_EVENT_Tab_GenStageRandomPool(Suffix, name)
// Pastes the row type onto the prefix, so the preprocessor picks the check for each table by its
// Row argument.
#define CHECK_EVENT(Suffix, name, Row, Key, Dict) CHECK_EVENT_##Row(Suffix, name)
    QUENDRA_TABLES(CHECK_EVENT)
#undef CHECK_EVENT
    EXPECT_EQ(tables, 84);
}

TEST(ShippedAbtest, TheGeneratorTestSplitsPlayersOverItsThreeGroups) {
    const auto* row = Shipped().GetAbtestByID("bris_quel_num_gen_abtest_20250417_android");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GroupRate.size(), 3u) << "group 0 keeps the old generator, 1 and 2 get their weight tables";
    EXPECT_EQ(row->StartTime, "2025-04-17 00:00:00");
    EXPECT_EQ(row->ImmediateClose, 0);
    EXPECT_GT(row->PersistTime, 0);
    EXPECT_FALSE(row->Salt.empty());
}
