// Saving a 1 MB value: the write is atomic and fsynced, as every save of the game is.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/save/SaveFile.h"

namespace {

struct Cell {
    int value = -1;
    bool cleared = false;
    int color = 0;
};
SAVE_RECORD(Cell, value, cleared, color)

struct Snapshot {
    int score = 0;
    int leftAddTimes = 5;
    std::vector<std::vector<Cell>> step;
};
SAVE_RECORD(Snapshot, score, leftAddTimes, step)

// An undo stack of boards, about 1 MB once written as JSON.
std::vector<Snapshot> MakeValue() {
    std::vector<Snapshot> stack;
    std::size_t bytes = 0;
    // Adds boards until their separately dumped JSON reaches 1,048,576 bytes in total, so the
    // number of boards follows from the size of the record.
    for (int s = 0; bytes < (1u << 20); ++s) {
        Snapshot snap;
        snap.score = s * 10;
        for (int r = 0; r < 20; ++r) {
            std::vector<Cell> row;
            // r * 9 drops out of the remainder, so a value is (c + s) % 9 + 1, from 1 to 9, and
            // moves on by one per snapshot: c = 8 gives 9 when s = 0 and 1 when s = 1.
            for (int c = 0; c < 9; ++c) row.push_back({(r * 9 + c + s) % 9 + 1, (r + c) % 3 == 0, c % 4});
            snap.step.push_back(std::move(row));
        }
        bytes += nlohmann::json(snap).dump().size();
        stack.push_back(std::move(snap));
    }
    return stack;
}

class SaveBench : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "save-bench-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so tmpl must be writable and holds the real
        // directory name afterwards.
        if (!::mkdtemp(tmpl.data())) std::abort();
        mDir = tmpl;
        engine::Application::SetPersistentDataPath(mDir);
        save::SaveFile::ResetCache();
        // The library can run SetUp again on the same fixture object while it looks for an
        // iteration count, so the value is built once and kept.
        if (mValue.empty()) mValue = MakeValue();
    }
    void TearDown(benchmark::State&) override {
        save::SaveFile::ResetCache();
        std::filesystem::remove_all(mDir);
    }

protected:
    std::string mDir;
    std::vector<Snapshot> mValue;
};

}  // namespace

BENCHMARK_DEFINE_F(SaveBench, Save1MB)(benchmark::State& state) {
    for (auto _ : state)
        if (!save::SaveFile::Save("diagonal.mode.undo.key", mValue, "/GameUndoSetting")) state.SkipWithError("save failed");
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(mDir + "/GameUndoSetting"));
}
// Wall-clock time counts here: a thread waiting for fsync uses little CPU time, which the library
// would otherwise go by.
BENCHMARK_REGISTER_F(SaveBench, Save1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_DEFINE_F(SaveBench, Save1MBEncrypted)(benchmark::State& state) {
    const save::Settings secret("/TestData", "Ab3$kq9!Zx7&Lm2#");
    for (auto _ : state)
        if (!save::SaveFile::Save("k", mValue, secret)) state.SkipWithError("save failed");
}
BENCHMARK_REGISTER_F(SaveBench, Save1MBEncrypted)->Unit(benchmark::kMillisecond)->UseRealTime();

// A small record written into a file that already holds 1 MB: the whole file is rewritten.
BENCHMARK_DEFINE_F(SaveBench, SmallKeyBeside1MB)(benchmark::State& state) {
    save::SaveFile::Save("big", mValue, "/GameUndoSetting");
    int n = 0;
    for (auto _ : state)
        if (!save::SaveFile::Save("small", ++n, "/GameUndoSetting")) state.SkipWithError("save failed");
}
BENCHMARK_REGISTER_F(SaveBench, SmallKeyBeside1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// First touch after a restart: read and parse 1 MB.
BENCHMARK_DEFINE_F(SaveBench, Load1MBAfterRestart)(benchmark::State& state) {
    save::SaveFile::Save("diagonal.mode.undo.key", mValue, "/GameUndoSetting");
    for (auto _ : state) {
        // Part of the timed loop on purpose: without it, passes after the first could be answered
        // from memory instead of the file.
        save::SaveFile::ResetCache();
        auto v = save::SaveFile::Load("diagonal.mode.undo.key", std::vector<Snapshot>{}, "/GameUndoSetting");
        // The fallback is an empty vector, so a load that finds nothing has size 0 and is told
        // apart from the saved stack.
        if (v.size() != mValue.size()) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK_REGISTER_F(SaveBench, Load1MBAfterRestart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
