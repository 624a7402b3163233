// One analytics event with ten parameters of its own, as the game's thread pays for it: the base
// parameters, the relay, the JSON line and its attribution mirror, with the file written once per
// frame of 60 events (the write is counted, spread over the events).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/Commands.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/SingletonRegistry.h"
#include "game/GameManager.h"
#include "platform/analytics/LocalServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/rx/MainThreadDispatcher.h"
#include "platform/save/SaveFile.h"
#include "services/AdjustManager.h"
#include "services/FirebaseManager.h"
#include "services/GameLogManager.h"
#include "services/GameSettings.h"

namespace {

// Brings the game's logging services up in a directory of their own and takes them down again, so
// the timed loop sends its events to services that have already started.
class EventBench : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "services-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        mDir = tmpl;
        // The data path and the environment are set before the engine and the managers start, so
        // their start-up sees this run's values.
        engine::Application::SetPersistentDataPath(mDir);
        ::setenv("XDG_CONFIG_HOME", (mDir + "/config").c_str(), 1);
        ::setenv(Quendra::GameSettings::EnvName(Parlow::Scripts::AdjustManager::APP_TOKEN_SETTING).c_str(),
                 "abc123def456", 1);
        ::setenv(Quendra::GameSettings::EnvName(Parlow::Scripts::AdjustManager::EventTokenSetting("WinGame")).c_str(),
                 "win001", 1);
        save::SaveFile::ResetCache();
        mEng = std::make_unique<engine::Engine>();
        Quendra::LogManager::Init3rdLogSDK();
        Quendra::GameFacade::Instance()->SendNotification(Quendra::Commands::INIT_PROXIES);
        Parlow::Scripts::AdjustManager::Instance()->Init();
        analytics::AnalyticsService::Of().WaitForCheck();
        // The drain follows the wait, so that work queued for this thread in the meantime has run
        // before the flag below is read.
        rx::MainThreadDispatcher::Drain();
        if (!Quendra::FirebaseManager::Instance()->isFirebaseInitSucceed) std::abort();
        QuendraGame::GameManager::Instance()->SetStageTime(42.25f);
    }
    void TearDown(benchmark::State&) override {
        // The singletons go while the engine still exists, and the directory goes last, after the
        // save cache has been dropped.
        Quendra::SingletonRegistry::ResetAllForTests();
        mEng.reset();
        save::SaveFile::ResetCache();
        std::filesystem::remove_all(mDir);
    }

protected:
    std::string mDir;
    std::unique_ptr<engine::Engine> mEng;
};

BENCHMARK_F(EventBench, WinGameWithTenParameters)(benchmark::State& state) {
    auto* log = Parlow::Scripts::Log::GameLogManager::Instance();
    int inFrame = 0;
    for (auto _ : state) {
        log->SendWinGameLog();
        // After the 60th event one frame is stepped inside the timed loop, so its cost is shared
        // by 60 events: 150 events bring two steps and leave 30 without one.
        if (++inFrame == 60) {
            mEng->Step(1.0 / 60.0);
            inFrame = 0;
        }
    }
    // Lets the library report events per second beside the time per event.
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK_MAIN();
