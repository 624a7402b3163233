/*
 * Gives save-file tests a private temporary folder and helpers that look at the raw files in it.
 * SetUp points the engine's data path at the new folder and then drops cached saves, so a test's
 * first load cannot be answered from an earlier test's data. TearDown undoes this and deletes the
 * folder. The helpers bypass SaveFile, so tests can plant damaged content and check exactly what
 * was written.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/save/SaveFile.h"

// Each test gets a fresh data folder and an empty cache.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "save-test-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so tmpl must be a writable string
        // and holds the real folder name only after this call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        engine::Application::SetPersistentDataPath(dir);
        save::SaveFile::ResetCache();
        save::SaveFile::SetFaultHookForTesting({});
    }
    void TearDown() override {
        save::SaveFile::SetFaultHookForTesting({});
        save::SaveFile::ResetCache();
        std::error_code ec;
        // The error_code overload keeps a failed delete from throwing out of TearDown.
        std::filesystem::remove_all(dir, ec);
    }

    std::string PathOf(const std::string& name) const { return dir + "/" + name; }

    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Names in the data folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& n : Files())
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        return out;
    }
    static int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

    std::string dir;
};
