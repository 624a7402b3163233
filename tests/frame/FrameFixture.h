#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/SingletonRegistry.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/save/SaveFile.h"

// A fresh engine, data folder and time zone per test; every singleton is torn down afterwards.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "frame-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        engine::Application::SetPersistentDataPath(dir);
        save::SaveFile::ResetCache();
        SetZone("UTC");
        eng = std::make_unique<engine::Engine>();
        eng->Seed(12345);
    }
    void TearDown() override {
        Quendra::SingletonRegistry::ResetAllForTests();
        save::SaveFile::ResetCache();
        eng.reset();
        SetZone("UTC");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static void SetZone(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    void SetNow(double utcSeconds) { eng->clock().SetNow(utcSeconds); }
    // A new run of the application on the same data folder at utcSeconds: every singleton, the saved
    // files' images and the engine go; only the files survive.
    void NewProcess(double utcSeconds) {
        Quendra::SingletonRegistry::ResetAllForTests();
        save::SaveFile::ResetCache();
        eng.reset();
        eng = std::make_unique<engine::Engine>();
        SetNow(utcSeconds);
    }
    // A copy of the build's bundle (the assets with the generated sounds and table file) in the
    // test's folder, for tests that change it or run the whole game on it; its path.
    std::string CopyBuildBundle() const {
        const std::string bundleDir = dir + "/bundle";
        std::filesystem::create_directories(bundleDir);
        std::filesystem::copy(std::string(QUENDRA_BUNDLE_DIR), bundleDir, std::filesystem::copy_options::recursive);
        return bundleDir;
    }

    std::string dir;
    std::unique_ptr<engine::Engine> eng;
};
