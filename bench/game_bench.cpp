// The puzzle's hot paths: listing every pair of a full board, generating a stage from the shipped
// tables (and from a configuration no candidate can meet), saving and loading a long game.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <random>

#include "frame/ConstDefine.h"
#include "frame/SingletonRegistry.h"
#include "game/GameManager.h"
#include "game/NumGenerator.h"
#include "game/NumGridRow.h"
#include "game/PairRule.h"
#include "game/SaveManager.h"
#include "game/UndoManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/save/SaveFile.h"
#include "tables/TableManager.h"

namespace {

using namespace QuendraGame;

// A board of `rows` full rows of random digits, as row objects the game keeps.
struct LiveBoard {
    // Builds each row completely, with its 9 cells, before handing it to the game manager; the row
    // then gets its index and the cells their digits. The generator has a fixed seed, so a given
    // row count gives the same digits in each run.
    explicit LiveBoard(int rows) {
        eng.Seed(17);
        std::mt19937 rng(5);
        GameManager* game = GameManager::Instance();
        for (int y = 0; y < rows; ++y) {
            engine::GameObject* rowObject = engine::GameObject::Create("Row");
            auto* row = rowObject->AddComponent<NumGridRow>();
            for (int x = 0; x < 9; ++x) {
                engine::GameObject* cellObject = engine::GameObject::Create("Cell", rowObject);
                auto* cell = cellObject->AddComponent<NumGrid>();
                cell->parentRef = rowObject;
                row->row.push_back(cell);
            }
            game->AddGridRow(row);
            row->InitXY(y);
            // The remainder is 0 to 8, so the digits are 1 to 9.
            for (NumGrid* cell : row->row) cell->SetValue(1 + static_cast<int>(rng() % 9));
        }
    }
    // The destructor body runs before the members are destroyed, so the singletons are reset while
    // the engine still exists.
    ~LiveBoard() { Quendra::SingletonRegistry::ResetAllForTests(); }
    engine::Engine eng;
};

// The game searches in the played (diagonal) rule; the scan is the straightforward double loop.
void BM_FindClearableGrids(benchmark::State& state) {
    LiveBoard board(static_cast<int>(state.range(0)));
    GameManager* game = GameManager::Instance();
    // Kept outside the loop so that later searches can fill storage that has already grown.
    std::vector<std::pair<NumGrid*, NumGrid*>> pairs;
    for (auto _ : state) {
        PairRule::FindPairsInDiagonalMode(game->GridMatrix(), pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
}
// At 9 cells a row these are boards of 99, 432 and 1,728 cells.
BENCHMARK(BM_FindClearableGrids)->Arg(11)->Arg(48)->Arg(192)->Unit(benchmark::kMicrosecond);

void BM_FindClearableGridsByScan(benchmark::State& state) {
    LiveBoard board(static_cast<int>(state.range(0)));
    GameManager* game = GameManager::Instance();
    std::vector<std::pair<NumGrid*, NumGrid*>> pairs;
    for (auto _ : state) {
        PairRule::FindPairsByScan(game->GridMatrix(), true, pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
}
// Stops at 48 rows because the scan grows with the square of the cell count: 432 cells make 93,096
// pairs, while 192 rows would make about 1.5 million.
BENCHMARK(BM_FindClearableGridsByScan)->Arg(11)->Arg(48)->Unit(benchmark::kMicrosecond);

std::string TablePath() { return std::string(QUENDRA_BUNDLE_DIR) + "/Assets/Game/GameRes/Texts/TableBytes/Table.bytes"; }

void BM_GenerateStage(benchmark::State& state) {
    engine::Engine eng;
    eng.Seed(1);
    Quendra::Table::TableManager::LoadTableInEditor(TablePath());
    NumGenerator gen;
    int stage = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gen.GenStageWithConfig(GameType::Normal, stage));
        // Cycles through stages 1 to 10, as 10 % 10 + 1 is 1 again, so the result is an average
        // over ten stages and not the cost of one.
        stage = stage % 10 + 1;
    }
    // Singletons outlive this function, so the loaded state is dropped here, before the next
    // benchmark runs and while the engine is still alive.
    Quendra::SingletonRegistry::ResetAllForTests();
}
BENCHMARK(BM_GenerateStage)->Unit(benchmark::kMillisecond);

// Every candidate is rejected: 50 candidates, each up to 100 tries and 50 play-outs, then the pool.
void BM_GenerateStageNeverMet(benchmark::State& state) {
    engine::Engine eng;
    eng.Seed(2);
    Quendra::Table::TableManager::LoadTableInEditor(TablePath());
    // A small table set made by hand. The ids link its rows: stage 1 names configuration 1 as its
    // single choice, and the pool holds one row, under id 0. Each row's Id must equal the key it
    // is stored under.
    auto tables = std::make_shared<QuendraTable::Table>();
    QuendraTable::StageWeightRow w;
    w.Id = 1;
    w.ConfigIds = {1};
    w.ConfigWeights = {1};
    w.PoolRange = {0, 1};
    tables->GenNormalStageWeightById.Set(1, w);
    QuendraTable::Tab_GenStageConfig c;
    c.Id = 1;
    c.NumCount = 36;
    c.StartPair = 40;  // no candidate reaches it: all 100 tries of each candidate run
    c.LightWeight = 60;
    c.Left = 100;
    c.Variance = 1;
    tables->GenStageConfigById.Set(1, c);
    QuendraTable::Tab_GenStageRandomPool p;
    p.Id = 0;
    // The default stage serves as the pool's entry, so there is still a result to return after the
    // candidates are rejected.
    p.LevelData = NumGenerator::GetDefaultStageNum();
    tables->GenStageRandomPoolById.Set(0, p);
    NumGenerator gen;
    // Has to come before the first generation, so that the generator works from this set and not
    // from the shipped tables loaded above.
    gen.SetTablesForTests(tables);
    for (auto _ : state) benchmark::DoNotOptimize(gen.GenStageWithConfig(GameType::Normal, 1));
    Quendra::SingletonRegistry::ResetAllForTests();
}
BENCHMARK(BM_GenerateStageNeverMet)->Unit(benchmark::kMillisecond);

// A 192-row game with 500 undo steps of 192 rows each.
class LongGame : public benchmark::Fixture {
public:
    // Runs before each run of a benchmark in this fixture, so everything is made anew: a folder,
    // the data path, an empty save cache, an engine and the game data. The path is set before the
    // cache is reset, so no cached file of an earlier folder is carried over.
    void SetUp(benchmark::State&) override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "game-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        mDir = tmpl;
        engine::Application::SetPersistentDataPath(mDir);
        save::SaveFile::ResetCache();
        mEngine = std::make_unique<engine::Engine>();
        // The fixture object is reused between runs; without this the steps would pile up to 1,000
        // on the second one.
        mSteps.clear();
        std::mt19937 rng(9);
        GridRows board;
        for (int y = 0; y < 192; ++y) {
            std::vector<Quendra::NumGridData> row;
            for (int x = 0; x < 9; ++x) {
                const int v = 1 + static_cast<int>(rng() % 9);
                row.emplace_back(v, Quendra::ConstDefine::NUM_COLOR_DICT.at(v), rng() % 3 == 0);
            }
            board.push_back(std::move(row));
        }
        // A copy taken before the steps below start to change the board.
        mGame.matrixData = board;
        mGame.score = 12345;
        mGame.stage = 7;
        mGame.leftAddTimes = 2;
        for (int s = 0; s < 500; ++s) {
            DiagonalModeSnapshot snap;
            snap.score = s;
            snap.leftAddTimes = s % 7;
            // Flips one cell per step and keeps the earlier flips, so neighbouring snapshots
            // differ in one cell. Step 200, for example, flips row 8, column 2. The row and column
            // pairs repeat only after 576 steps, so no cell is flipped twice in 500.
            board[static_cast<std::size_t>(s % 192)][static_cast<std::size_t>(s % 9)].cleared ^= true;
            // Each snapshot holds the whole board, 1,728 cells, so the 500 steps hold 864,000.
            snap.step = board;
            mSteps.push_back(std::move(snap));
        }
    }
    // The managers go first, while the engine is still there, and the folder last.
    void TearDown(benchmark::State&) override {
        Quendra::SingletonRegistry::ResetAllForTests();
        save::SaveFile::ResetCache();
        mEngine.reset();
        std::filesystem::remove_all(mDir);
    }

protected:
    // Puts one complete save on disk for the load benchmark. Clearing the stack first makes the
    // undo file hold just these steps, oldest first.
    void Store() {
        SaveManager::Instance()->SaveDiagonalData(mGame);
        auto* undo = UndoManager::Instance();
        undo->ClearDiagonalStack();
        for (const auto& s : mSteps) undo->RecordDiagonal(&s);
        undo->SaveDiagonal();
    }
    std::string mDir;
    std::unique_ptr<engine::Engine> mEngine;
    DiagonalModeData mGame;
    std::vector<DiagonalModeSnapshot> mSteps;
};

BENCHMARK_DEFINE_F(LongGame, Save)(benchmark::State& state) {
    for (auto _ : state) {
        // The records are already in memory when the game saves; only the writes are timed.
        state.PauseTiming();
        // Recording the steps again gives each iteration the same 500 to write.
        auto* undo = UndoManager::Instance();
        undo->ClearDiagonalStack();
        for (const auto& s : mSteps) undo->RecordDiagonal(&s);
        state.ResumeTiming();
        SaveManager::Instance()->SaveDiagonalData(mGame);
        undo->SaveDiagonal();
    }
    // Read after the loop, when the undo file has been written at least once.
    state.counters["undo_file_bytes"] =
        static_cast<double>(std::filesystem::file_size(save::SaveFile::FullPath(save::Settings(UndoManager::UNDO_FILE))));
}
// Real time is used because processor time would leave out the waiting for the disk.
BENCHMARK_REGISTER_F(LongGame, Save)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_DEFINE_F(LongGame, Load)(benchmark::State& state) {
    Store();

    for (auto _ : state) {
        // As at start-up: nothing in memory yet.
        state.PauseTiming();
        // Both have to go: the stack so that the steps counted below come from this load, and the
        // cache so that the load goes back to the files.
        UndoManager::Instance()->ClearDiagonalStack();
        save::SaveFile::ResetCache();
        state.ResumeTiming();
        SaveManager::Instance()->LoadDiagonalData();
        UndoManager::Instance()->LoadDiagonal();
        // Guards the timing: a load that dropped steps would otherwise show up as a faster one.
        if (UndoManager::Instance()->DiagonalStack().size() != 500) state.SkipWithError("steps lost");
    }
    state.counters["undo_stack_bytes"] = static_cast<double>(UndoManager::Instance()->StackBytes());
}
BENCHMARK_REGISTER_F(LongGame, Load)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
