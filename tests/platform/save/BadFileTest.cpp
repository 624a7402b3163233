/*
 * Feeds the save library files it cannot use and checks that the caller gets its default, that one
 * line goes to stderr and that the bad bytes survive. Content that does not parse is renamed to a
 * ".corrupt-" name during the first read, while something that cannot be read as a file stays in
 * place until a write needs its name. The tests put bytes on disk directly and call ResetCache
 * wherever the next call has to go back to the disk.
 */
#include "SaveFixture.h"

using save::SaveFile;

// A file that cannot be parsed is moved aside at once, reported with its name, and callers get
// their defaults; the next write starts a fresh file and the bad one stays as it was.
TEST_F(SaveTest, UnparsableFileIsMovedAsideAndCallersGetDefaults) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Arrays and numbers at the top are valid JSON, yet they count as corrupt because a save file
    // has to be an object of keys.
    const std::vector<Case> cases = {
        {"garbage", "\x01\x02 not json at all"},
        {"cut short", R"({"user.data.save.key":{"curLevel":3,)"},
        {"array at top", R"([1,2,3])"},
        {"number at top", "42"},
        {"empty", ""},
        {"trailing junk", R"({"k":1} tail)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous pass left a cached image, a fresh file and an aside file; without this
        // cleanup the aside count below would exceed one.
        SaveFile::ResetCache();
        for (auto& n : Files()) std::filesystem::remove(PathOf(n));
        WriteBytes(PathOf("GameSaveSetting"), c.bytes);

        testing::internal::CaptureStderr();
        EXPECT_EQ(SaveFile::Load("k", 77, "/GameSaveSetting"), 77);
        EXPECT_FALSE(SaveFile::KeyExists("k", "/GameSaveSetting"));
        const std::string err = testing::internal::GetCapturedStderr();
        // Load and KeyExists both ran, so the failure is reported for the file and not for each
        // call.
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_NE(err.find("cannot parse " + PathOf("GameSaveSetting")), std::string::npos) << err;

        const auto aside = FilesStartingWith("GameSaveSetting.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(err.find(aside[0]), std::string::npos) << "the line says where it went";
        EXPECT_FALSE(std::filesystem::exists(PathOf("GameSaveSetting")));

        ASSERT_TRUE(SaveFile::Save("k", 1, "/GameSaveSetting"));
        EXPECT_EQ(ReadBytes(PathOf(aside[0])), c.bytes) << "the bad file is never overwritten";
        SaveFile::ResetCache();
        EXPECT_EQ(SaveFile::Load("k", 0, "/GameSaveSetting"), 1);
    }
}

TEST_F(SaveTest, SecondCorruptFileGetsItsOwnAsideName) {
    for (int i = 0; i < 2; ++i) {
        SaveFile::ResetCache();
        WriteBytes(PathOf("F"), "broken " + std::to_string(i));
        testing::internal::CaptureStderr();
        EXPECT_EQ(SaveFile::Load("k", 0, "/F"), 0);
        testing::internal::GetCapturedStderr();
    }
    const auto aside = FilesStartingWith("F.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(PathOf(aside[0])), ReadBytes(PathOf(aside[1]))};
    // The aside names need not sort in the order of the writes, so the contents are sorted before
    // comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"broken 0", "broken 1"}));
}

TEST_F(SaveTest, UnreadableFileCountsAsAbsentAndIsSetAsideBeforeTheNextWrite) {
    // A folder where the file should be: it cannot be read as a file.
    std::filesystem::create_directory(PathOf("F"));
    WriteBytes(PathOf("F") + "/inside", "keep me");
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveFile::Load("k", 5, "/F"), 5);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(err), 1);
    EXPECT_NE(err.find("cannot read " + PathOf("F")), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("F"))) << "reading leaves it where it is";

    testing::internal::CaptureStderr();
    ASSERT_TRUE(SaveFile::Save("k", 1, "/F"));
    testing::internal::GetCapturedStderr();
    // The move happens inside Save and takes the folder along with what it holds.
    const auto aside = FilesStartingWith("F.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(PathOf(aside[0]) + "/inside"), "keep me");
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("k", 0, "/F"), 1);
}
