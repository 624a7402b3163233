// What the save files are read from: only regular files of the data folder, of a bounded size and
// nesting, and a key of the wrong shape is kept in a copy before defaults replace it.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "SaveFixture.h"

using save::SaveFile;

namespace {

class SavedFileSafety : public SaveTest {
protected:
    // Loads key "k" of file F with stderr captured; the default is 7.
    int LoadCaptured(std::string& err) {
        testing::internal::CaptureStderr();
        const auto start = std::chrono::steady_clock::now();
        const int v = SaveFile::Load("k", 7, "/F");
        elapsed = std::chrono::steady_clock::now() - start;
        err = testing::internal::GetCapturedStderr();
        return v;
    }
    std::chrono::steady_clock::duration elapsed{};
};

// Each kind of file that is no save of ours: refused at once with one line naming it, defaults
// for that file, and the thing itself moved aside (never followed or emptied) by the next write.
TEST_F(SavedFileSafety, OnlyRegularFilesOfTheDataFolderAreRead) {
    const std::string outside = dir + "-outside";
    WriteBytes(outside, R"({"k":1})");
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"link to /dev/zero", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         "leading out of the data folder"},
        {"link out of the folder", [&](const std::string& p) { ASSERT_EQ(::symlink(outside.c_str(), p.c_str()), 0); },
         "leading out of the data folder"},
        {"dangling link", [](const std::string& p) { ASSERT_EQ(::symlink("nowhere", p.c_str()), 0); }, "leads nowhere"},
        {"larger than the cap",
         [](const std::string& p) {
             WriteBytes(p, "{}");
             ASSERT_EQ(::truncate(p.c_str(), static_cast<off_t>(SaveFile::kMaxFileBytes) + 1), 0);
         },
         "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFile::ResetCache();
        for (auto& n : Files()) std::filesystem::remove_all(PathOf(n));
        c.make(PathOf("F"));
        std::string err;
        EXPECT_EQ(LoadCaptured(err), 7);
        EXPECT_LT(elapsed, std::chrono::seconds(2));
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_NE(err.find(PathOf("F")), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;

        testing::internal::CaptureStderr();
        ASSERT_TRUE(SaveFile::Save("k", 2, "/F"));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(FilesStartingWith("F.corrupt-").size(), 1u);
        SaveFile::ResetCache();
        EXPECT_EQ(SaveFile::Load("k", 0, "/F"), 2);
    }
    EXPECT_EQ(ReadBytes(outside), R"({"k":1})") << "a file outside the folder is never touched";
    std::filesystem::remove(outside);
}

TEST_F(SavedFileSafety, ALinkToAFileInsideTheDataFolderIsFollowed) {
    std::filesystem::create_directory(PathOf("real"));
    WriteBytes(PathOf("real/F"), R"({"k":3})");
    ASSERT_EQ(::symlink("real/F", PathOf("F").c_str()), 0);
    std::string err;
    EXPECT_EQ(LoadCaptured(err), 3);
    EXPECT_EQ(err, "");
}

TEST_F(SavedFileSafety, AFileNestedPastTheLimitIsSetAsideAtOnce) {
    // 70,000 levels inside one value of an otherwise valid file.
    const std::string deep = R"({"k":5,"other":)" + std::string(70000, '[') + std::string(70000, ']') + "}";
    WriteBytes(PathOf("F"), deep);
    std::string err;
    EXPECT_EQ(LoadCaptured(err), 7);
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find("levels deep"), std::string::npos) << err;
    const auto aside = FilesStartingWith("F.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(PathOf(aside[0])), deep);

    // Nesting within the limit reads as before.
    SaveFile::ResetCache();
    WriteBytes(PathOf("F"), R"({"k":5,"other":)" + std::string(60, '[') + std::string(60, ']') + "}");
    EXPECT_EQ(LoadCaptured(err), 5);
    EXPECT_EQ(err, "");
}

TEST_F(SavedFileSafety, AKeyOfTheWrongShapeIsKeptInACopyBeforeDefaultsReplaceIt) {
    const std::string original = R"({"k":"not a number","other":4})";
    WriteBytes(PathOf("F"), original);
    std::string err;
    EXPECT_EQ(LoadCaptured(err), 7);
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find(PathOf("F")), std::string::npos) << err;
    EXPECT_NE(err.find("k is a text, not a number"), std::string::npos) << err;
    EXPECT_TRUE(FilesStartingWith("F.corrupt-").empty()) << "nothing is written by reading";

    testing::internal::CaptureStderr();
    ASSERT_TRUE(SaveFile::Save("k", 8, "/F"));
    const std::string saved = testing::internal::GetCapturedStderr();
    const auto aside = FilesStartingWith("F.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(PathOf(aside[0])), original);
    EXPECT_NE(saved.find(aside[0]), std::string::npos) << saved;
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("k", 0, "/F"), 8);
    EXPECT_EQ(SaveFile::Load("other", 0, "/F"), 4) << "the rest of the file is kept";

    // The copy is made once, not at every write.
    ASSERT_TRUE(SaveFile::Save("k", 9, "/F"));
    EXPECT_EQ(FilesStartingWith("F.corrupt-").size(), 1u);
}

}  // namespace
