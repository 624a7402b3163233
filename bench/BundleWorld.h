#pragma once
// What the benchmarks over the launched game start from: a copy of the assets in a new temporary folder,
// a data folder beside it, an engine, the types the benchmark's windows need and the bundle loaded.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "frame/SingletonRegistry.h"
#include "platform/bundle/BundleManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/save/SaveFile.h"

namespace benchworld {

struct BundleWorld {
    std::string dir;
    std::unique_ptr<engine::Engine> eng;

    // Copies `assets` to DIR/bundle; `beforeLoad` runs after the copy and the types' registration (extra
    // assets, a data folder's files), before the bundle is read.
    BundleWorld(const std::string& name, const std::string& assets, const std::function<void()>& registerTypes,
                const std::function<void(const std::string& dir)>& beforeLoad = {}) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        std::filesystem::copy(assets, dir + "/bundle", std::filesystem::copy_options::recursive);
        engine::Application::SetPersistentDataPath(dir + "/data");
        save::SaveFile::ResetCache();
        eng = std::make_unique<engine::Engine>();
        eng->Seed(7);
        if (registerTypes) registerTypes();
        if (beforeLoad) beforeLoad(dir);
        bundle::BundleManager::Instance().Init(dir + "/bundle");
    }
    ~BundleWorld() {
        Quendra::SingletonRegistry::ResetAllForTests();
        save::SaveFile::ResetCache();
        eng.reset();
        bundle::BundleManager::Instance().ClearCache();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    BundleWorld(const BundleWorld&) = delete;
    BundleWorld& operator=(const BundleWorld&) = delete;
};

}  // namespace benchworld
