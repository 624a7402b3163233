// Replays the fuzz target's seed corpus as a plain test: "ok_*" files read, "err_*" files fail with a
// format error, and nothing else may escape (the sanitizer run catches what a crash would hide).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tables/fuzz/FuzzTableBytes.h"

namespace fs = std::filesystem;

TEST(TableFuzzCorpus, EveryCorpusFileReadsOrFailsCleanly) {
    const fs::path dir = fs::path(QUENDRA_SOURCE_DIR) / "tests" / "tables" / "corpus";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 10u);
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string name = f.filename().string();
        bool read = false;
        ASSERT_NO_THROW(read = tables_fuzz::ReadTableBytes(bytes.data(), bytes.size())) << name;
        if (name.rfind("ok_", 0) == 0) EXPECT_TRUE(read) << name;
        else if (name.rfind("err_", 0) == 0) EXPECT_FALSE(read) << name;
        else ADD_FAILURE() << name << ": corpus files are named ok_* or err_*";
        // Every prefix of a file is a hostile file too.
        for (std::size_t n = 0; n < bytes.size(); ++n) ASSERT_NO_THROW(tables_fuzz::ReadTableBytes(bytes.data(), n)) << name << " cut at " << n;
    }
}
