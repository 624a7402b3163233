// Window and pool costs: opening and closing a pooled window with its animations (the calls and
// their bookkeeping, not the frames the tweens run in), and taking and returning 1,000 rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "BundleWorld.h"
#include "frame/Commands.h"
#include "frame/FrameTypes.h"
#include "frame/GameFacade.h"
#include "frame/assets/PoolManager.h"
#include "frame/ui/CommonTipsDialog.h"
#include "frame/ui/UIManager.h"
#include "platform/bundle/TemplateAsset.h"

namespace {

using Clock = std::chrono::steady_clock;

// The shipped assets in a bundle of its own, a data folder, and the main scene's UI.
struct World : benchworld::BundleWorld {
    Quendra::UI::UIManager* mgr = nullptr;

    World()
        : BundleWorld("frame-bench", std::string(QUENDRA_SOURCE_DIR) + "/res", [] { Quendra::RegisterFrameTypes(); },
                      [](const std::string& dir) {
                          std::filesystem::create_directories(dir + "/bundle/Assets/Bench");
                          std::ofstream(dir + "/bundle/Assets/Bench/row.prefab")
                              << R"({"name": "row", "rect": {"sizeDelta": [1000, 110]}, "children": [
                 {"name": "Cell", "components": [{"type": "Image"}, {"type": "Text", "text": "5"}]}]})";
                      }) {
        Quendra::GameFacade::Instance()->SendNotification(Quendra::Commands::INIT_PROXIES);
        bundle::Instantiate("Assets/Game/GameRes/Scenes/scene_main.prefab");
        mgr = Quendra::UI::UIManager::Find();
        mgr->Init();
        eng->StepFrames(1);
    }
};

void BM_OpenAndCloseWindowWithAnimation(benchmark::State& state) {
    World w;
    using Quendra::UI::CommonTipsDialog;
    // The first opening makes the window from its template; every later one reuses it.
    w.mgr->OpenCommonDialog("Title", "Text");
    w.eng->StepSeconds(0.5);
    w.mgr->CloseUIWindow<CommonTipsDialog>(true);
    w.eng->StepSeconds(0.5);
    for (auto _ : state) {
        auto t0 = Clock::now();
        w.mgr->OpenCommonDialog("Title", "Text");
        double spent = std::chrono::duration<double>(Clock::now() - t0).count();
        w.eng->StepSeconds(0.35);  // the enter animation
        t0 = Clock::now();
        w.mgr->CloseUIWindow<CommonTipsDialog>(true);
        spent += std::chrono::duration<double>(Clock::now() - t0).count();
        w.eng->StepSeconds(0.35);  // the exit animation and the finishing step
        state.SetIterationTime(spent);
    }
}
BENCHMARK(BM_OpenAndCloseWindowWithAnimation)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One frame that ends an enter animation: the completion step with its events and callback.
void BM_FrameCompletingAnOpening(benchmark::State& state) {
    World w;
    using Quendra::UI::CommonTipsDialog;
    w.mgr->OpenCommonDialog("Title", "Text");
    w.eng->StepSeconds(0.5);
    w.mgr->CloseUIWindow<CommonTipsDialog>(false);
    for (auto _ : state) {
        state.PauseTiming();
        w.mgr->OpenCommonDialog("Title", "Text");
        w.eng->StepSeconds(0.19);
        state.ResumeTiming();
        while (w.mgr->GetUI<CommonTipsDialog>()->windowStatus != Quendra::UI::UIWindowBase::WindowStatus::Open)
            w.eng->StepFrames(1);
        state.PauseTiming();
        w.mgr->CloseUIWindow<CommonTipsDialog>(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameCompletingAnOpening)->Unit(benchmark::kMicrosecond);

void BM_TakeAndReturnThousandRows(benchmark::State& state) {
    World w;
    auto* pools = Quendra::Pool::PoolManager::Instance();
    const char* path = "Assets/Bench/row.prefab";
    pools->AddPoolItem({path, 0, 1000});
    pools->CheckAndFilter();
    std::vector<engine::GameObject*> rows;
    for (int i = 0; i < 1000; ++i) rows.push_back(pools->Take(path));
    for (auto* r : rows) pools->Return(path, r);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) rows[static_cast<std::size_t>(i)] = pools->Take(path);
        for (auto* r : rows) pools->Return(path, r);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["made"] = pools->GetPool(path)->countAll();
}
BENCHMARK(BM_TakeAndReturnThousandRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
