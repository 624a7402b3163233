#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameFixture.h"
#include "platform/bundle/BundleManager.h"

// A bundle of the test's own in its data folder: the project's assets when asked for, the files a test
// writes, and an empty bundle cache after the test.
class BundleTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        bundleDir = dir + "/bundle";
    }
    void TearDown() override {
        FrameTest::TearDown();
        bundle::BundleManager::Instance().ClearCache();
    }

    // The project's assets (res/) as the start of the bundle.
    void CopyProjectAssets() const {
        std::filesystem::create_directories(bundleDir);
        std::filesystem::copy(std::string(QUENDRA_SOURCE_DIR) + "/res", bundleDir, std::filesystem::copy_options::recursive);
    }
    void WriteBundle(const std::string& path, const std::string& text) const {
        auto full = std::filesystem::path(bundleDir) / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    // The bundle answers from bundleDir, with nothing cached.
    void UseBundle() const {
        bundle::BundleManager::Instance().Init(bundleDir);
        bundle::BundleManager::Instance().ClearCache();
    }

    std::string bundleDir;
};
