/*
 * Checks that a save either replaces a file completely or leaves the old one as it was, on disk
 * and in the cached image. The tests install a hook that SaveFile calls at each write step;
 * returning true makes that step fail, returning false just lets the test count it. File bytes and
 * folder listings are then compared, with the cache reset where a value must come from disk. The
 * last tests cover held writes, which collect saves until WriteHeld is called.
 */
#include <sys/stat.h>

#include <map>

#include "SaveFixture.h"

using save::SaveFile;
using save::WriteStep;

TEST_F(SaveTest, SuccessfulWriteLeavesOnlyTheFile) {
    ASSERT_TRUE(SaveFile::Save("k", std::string(100000, 'x'), "/GameSaveSetting"));
    // Much shorter than the first value, so leftover bytes of the old content would break the
    // parse below.
    ASSERT_TRUE(SaveFile::Save("k", std::string(10, 'y'), "/GameSaveSetting"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"GameSaveSetting"}));
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(PathOf("GameSaveSetting"))).at("k"), std::string(10, 'y'));
}

TEST_F(SaveTest, WriteThatFailsAtAnyStepLeavesTheOldFileAndImage) {
    const std::vector<std::pair<WriteStep, const char*>> steps = {
        {WriteStep::Open, "temporary"}, {WriteStep::Write, "write"}, {WriteStep::Sync, "fsync"},
        {WriteStep::Rename, "rename"}};
    for (const auto& [step, word] : steps) {
        SCOPED_TRACE(word);
        // The hook of the previous round is still installed and would make the baseline save fail.
        // Resetting the cache makes the round start from the file on disk.
        SaveFile::SetFaultHookForTesting({});
        SaveFile::ResetCache();
        ASSERT_TRUE(SaveFile::Save("kept", 1, "/F"));
        const std::string before = ReadBytes(PathOf("F"));

        // The init capture is needed because a structured binding cannot be captured directly
        // before C++20.
        SaveFile::SetFaultHookForTesting([step = step](WriteStep s) { return s == step; });
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SaveFile::Save("kept", 2, "/F"));
        EXPECT_FALSE(SaveFile::Save("added", 3, "/F"));
        const std::string err = testing::internal::GetCapturedStderr();
        // One line for each of the two failed saves.
        EXPECT_EQ(Lines(err), 2);
        EXPECT_NE(err.find(PathOf("F")), std::string::npos);
        EXPECT_NE(err.find(word), std::string::npos);

        EXPECT_EQ(ReadBytes(PathOf("F")), before);
        EXPECT_EQ(Files(), (std::vector<std::string>{"F"})) << "no temporary left behind";
        // The image still matches the disk.
        EXPECT_EQ(SaveFile::Load("kept", 0, "/F"), 1);
        // The new key must be taken back out of the image, or a later save would write a value
        // whose own save reported failure.
        EXPECT_FALSE(SaveFile::KeyExists("added", "/F"));
    }
}

TEST_F(SaveTest, FailedFirstWriteCreatesNoFile) {
    SaveFile::SetFaultHookForTesting([](WriteStep s) { return s == WriteStep::Write; });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveFile::Save("k", 1, "/New"));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(SaveFile::KeyExists("k", "/New"));
}

TEST_F(SaveTest, FailedDeleteKeyKeepsTheKey) {
    ASSERT_TRUE(SaveFile::Save("k", 1, "/F"));
    SaveFile::SetFaultHookForTesting([](WriteStep s) { return s == WriteStep::Rename; });
    testing::internal::CaptureStderr();
    // Deleting a key rewrites the file through the same steps, so a failed rename leaves both file
    // and key in place.
    EXPECT_FALSE(SaveFile::DeleteKey("k", "/F"));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(SaveFile::KeyExists("k", "/F"));
}

TEST_F(SaveTest, FailedFolderSyncAfterTheRenameOnlyWarns) {
    ASSERT_TRUE(SaveFile::Save("k", 1, "/F"));
    SaveFile::SetFaultHookForTesting([](WriteStep s) { return s == WriteStep::SyncFolder; });
    testing::internal::CaptureStderr();
    // The rename has already put the new content in place, so the save counts as done and the
    // failed sync is just a warning.
    EXPECT_TRUE(SaveFile::Save("k", 2, "/F"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("warning: save: fsync of folder"), std::string::npos);
    // Forces the load below to read the disk, which proves that the value 2 really got there.
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("k", 0, "/F"), 2);
}

TEST_F(SaveTest, TemporaryLeftByACrashIsRemovedOnFirstTouch) {
    ASSERT_TRUE(SaveFile::Save("k", 1, "/F"));
    // Makes the next load a first touch again, which is when leftovers are cleared.
    SaveFile::ResetCache();
    WriteBytes(PathOf(".F.tmp-999-1"), R"({"k":)");  // a write cut short
    WriteBytes(PathOf(".Other.tmp-999-1"), "x");     // another file's: not ours to remove yet
    EXPECT_EQ(SaveFile::Load("k", 0, "/F"), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{".Other.tmp-999-1", "F"}));
}

TEST_F(SaveTest, FilesArePrivateToTheUser) {
    ASSERT_TRUE(SaveFile::Save("k", 1, "/F"));
    struct stat st {};
    ASSERT_EQ(::stat(PathOf("F").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SaveTest, HeldSavesWriteEachFileOnceWithOneFolderSync) {
    std::map<WriteStep, int> steps;
    SaveFile::SetFaultHookForTesting([&steps](WriteStep s) {
        ++steps[s];
        return false;
    });
    SaveFile::HoldWrites();
    // Three saves to F and one to G collapse into one write per file, hence two opens. Both files
    // share a folder, so it is synced once. F ends with a = 3, the later value, and b = 2.
    ASSERT_TRUE(SaveFile::Save("a", 1, "/F"));
    ASSERT_TRUE(SaveFile::Save("b", 2, "/F"));
    ASSERT_TRUE(SaveFile::Save("a", 3, "/F"));
    ASSERT_TRUE(SaveFile::Save("c", 4, "/G"));
    EXPECT_TRUE(Files().empty()) << "nothing is written while held";
    EXPECT_EQ(SaveFile::Load("a", 0, "/F"), 3) << "loads see what waits";
    EXPECT_TRUE(SaveFile::WriteHeld());
    EXPECT_EQ(steps[WriteStep::Open], 2);
    EXPECT_EQ(steps[WriteStep::SyncFolder], 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"F", "G"}));
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(PathOf("F"))), nlohmann::json({{"a", 3}, {"b", 2}}));
    // The hold is over: the next save writes at once; the same value again writes nothing.
    ASSERT_TRUE(SaveFile::Save("c", 5, "/G"));
    EXPECT_EQ(steps[WriteStep::Open], 3);
    ASSERT_TRUE(SaveFile::Save("c", 5, "/G"));
    EXPECT_EQ(steps[WriteStep::Open], 3);
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("c", 0, "/G"), 5);
    // The hook refers to the local map, so it is removed before the map goes out of scope.
    SaveFile::SetFaultHookForTesting({});
}

TEST_F(SaveTest, AHeldWriteThatFailsSaysSoAndLeavesTheFileAsItWas) {
    ASSERT_TRUE(SaveFile::Save("kept", 1, "/F"));
    const std::string before = ReadBytes(PathOf("F"));
    SaveFile::HoldWrites();
    // Succeeds although nothing has reached the disk yet; a write error can only show up later, in
    // the result of WriteHeld.
    ASSERT_TRUE(SaveFile::Save("kept", 2, "/F"));
    SaveFile::SetFaultHookForTesting([](WriteStep s) { return s == WriteStep::Rename; });
    testing::internal::CaptureStderr();
    // Unlike a failed direct save, this does not roll the image back: the 2 stays waiting while
    // the file still holds 1.
    EXPECT_FALSE(SaveFile::WriteHeld());
    const std::string err = testing::internal::GetCapturedStderr();
    // Removed so that the save below can get through its rename.
    SaveFile::SetFaultHookForTesting({});
    EXPECT_NE(err.find(PathOf("F")), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(PathOf("F")), before);
    EXPECT_EQ(Files(), (std::vector<std::string>{"F"})) << "no temporary left behind";
    // The value that waited is written by the next save of that file.
    ASSERT_TRUE(SaveFile::Save("other", 7, "/F"));
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(PathOf("F"))), nlohmann::json({{"kept", 2}, {"other", 7}}));
}
