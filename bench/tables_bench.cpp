// Reading the table file: the shipped one and a synthetic 8 MB one, and lookups by key.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "TableWriter.h"
#include "tables/TableManager.h"

using Quendra::Table::TableManager;
using namespace QuendraTable;

namespace {

// A file that cannot be opened yields no characters, so the result is empty and ReadBench skips
// the run with a message.
std::vector<std::uint8_t> ShippedBytes() {
    std::ifstream in(std::string(QUENDRA_BUNDLE_DIR) + "/Assets/Game/GameRes/Texts/TableBytes/Table.bytes", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// About 8 MB in the proportions of real data: texts, ready-made boards and event levels.
std::vector<std::uint8_t> SyntheticBytes() {
    Table t;
    // A fixed seed used with plain remainders gives the same table on each run, so timings stay
    // comparable.
    std::mt19937 rng(8);
    const std::string words[] = {"Stage", "第%n1%关", "Étape", "ステージ", "스테이지", "Zielpunktzahl", "pairs", "número"};
    // n counts UTF-8 bytes, not characters, and whole words are added until it is reached: at 39
    // bytes one more word and its space still go in, so a text can end a little past 40.
    const auto text = [&](int n) {
        std::string s;
        while (int(s.size()) < n) s += words[rng() % 8] + " ";
        return s;
    };
    std::int32_t id = 0;
    for (; id < 6000; ++id) {
        Tab_I18n r;
        r.Id = "UI_SYNTHETIC_KEY_" + std::to_string(id);
        for (std::string* col : {&r.En, &r.Cn, &r.Tw, &r.De, &r.Fr, &r.It, &r.Ja, &r.Ko, &r.Es, &r.Pt}) *col = text(40);
        t.I18nById.Set(r.Id, r);
    }
    for (id = 0; id < 14000; ++id) {
        Tab_GenStageRandomPool r;
        r.Id = id;
        for (int k = 0; k < 27; ++k) r.LevelData.push_back(int(rng() % 9) + 1);
        t.GenStageRandomPoolById.Set(id, r);
    }
    for (id = 1; id <= 50000; ++id) {
        EventLevelRow r;
        r.Id = id;
        // Cycles through 2, 3 and 1 for ids 1, 2 and 3.
        r.Difficulty = id % 3 + 1;
        r.TargetScore = 150 + id;
        t.EventlevelById.Set(id, r);
    }
    return tabletool::WriteTableFile(t);
}

// Times the whole path from bytes to the current table. A new stream is made on each pass, so
// reading starts at the first byte again.
void ReadBench(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        state.SkipWithError("no table file: build the tables_bytes target first");
        return;
    }
    for (auto _ : state) {
        TableStream stream(bytes.data(), bytes.size());
        TableManager::InitTableByStream(stream);
        benchmark::DoNotOptimize(TableManager::CurrentTable().get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    state.counters["file_bytes"] = double(bytes.size());
}

void BM_ReadShippedTableFile(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count, and the file needs reading just once.
    static const auto bytes = ShippedBytes();
    ReadBench(state, bytes);
}
BENCHMARK(BM_ReadShippedTableFile)->Unit(benchmark::kMillisecond);

void BM_ReadSynthetic8MB(benchmark::State& state) {
    static const auto bytes = SyntheticBytes();
    ReadBench(state, bytes);
}
BENCHMARK(BM_ReadSynthetic8MB)->Unit(benchmark::kMillisecond);

// Lookups by key in a table of n rows: flat time as n grows.
void BM_LookupEventLevelByID(benchmark::State& state) {
    const auto n = std::int32_t(state.range(0));
    auto table = std::make_shared<Table>();
    for (std::int32_t id = 1; id <= n; ++id) {
        EventLevelRow r;
        r.Id = id;
        r.TargetScore = id;
        table->EventlevelById.Set(id, r);
    }
    // The rows are written out and read back through InitTableByStream, so the lookups meet a
    // table built by the real reader; this happens before the timed loop.
    tabletool::TableWriter w;
    w.WriteHeader();
    w.WriteTable("eventlevel", table->EventlevelById);
    auto bytes = w.Take();
    TableStream stream(bytes.data(), bytes.size());
    TableManager::InitTableByStream(stream);
    std::int32_t id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TableManager::GetEventlevelByID(id));
        // Walks from 1 to n and wraps, so the id asked for is one that was written: with n = 34,
        // id 34 is followed by 34 % 34 + 1 = 1.
        id = id % n + 1;
    }
}
BENCHMARK(BM_LookupEventLevelByID)->Arg(34)->Arg(4096)->Arg(262144);

void BM_LookupI18nByID(benchmark::State& state) {
    const auto n = int(state.range(0));
    tabletool::TableWriter w;
    w.WriteHeader();
    TableDict<std::string, Tab_I18n> texts;
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
        Tab_I18n r;
        r.Id = "UI_WINDOW_TEXT_" + std::to_string(i);
        r.En = "text";
        // The keys are kept so that building a string is not part of the timed lookup.
        keys.push_back(r.Id);
        texts.Set(r.Id, r);
    }
    w.WriteTable("i18n", texts);
    auto bytes = w.Take();
    TableStream stream(bytes.data(), bytes.size());
    TableManager::InitTableByStream(stream);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TableManager::GetI18nByID(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_LookupI18nByID)->Arg(75)->Arg(4096)->Arg(65536);

}  // namespace

BENCHMARK_MAIN();
