/*
 * Checks password-protected save files from the outside: what the bytes on disk reveal, and what
 * happens when password, content or kind of file do not fit. A failed decryption makes the key
 * look absent and leaves the file alone; a later write with those settings first renames it, so
 * its data can still be read with the right password. Most checks reset the cache before reading,
 * because an open image answers without decrypting the file again and is bound to the settings it
 * was opened with.
 */
#include "SaveFixture.h"

using save::SaveFile;
using save::Settings;

namespace {

const std::string kPassword = "Ab3$kq9!Zx7&Lm2#";

struct Param {
    std::string abTestName;
    int groupId = 0;
    long long startTime = 0;
    long long endTime = 0;
    bool operator==(const Param&) const = default;
};
SAVE_RECORD(Param, abTestName, groupId, startTime, endTime)

const std::vector<Param> kTests = {{"bris_quel_num_gen_abtest_20250417_android", 1, 1700000000, 1800000000},
                                   {"other_android", 0, 5, 6}};

// Secret and Wrong name the same file and differ only in the password, while Sealed reads the raw
// bytes on disk past the cached image.
class EncryptedTest : public SaveTest {
protected:
    Settings Secret() const { return Settings("/TestData", kPassword); }
    Settings Wrong() const { return Settings("/TestData", "not the password"); }
    std::string Sealed() const { return ReadBytes(PathOf("TestData")); }
};

}  // namespace

TEST_F(EncryptedTest, RoundTripAndNothingReadableOnDisk) {
    ASSERT_TRUE(SaveFile::Save("save.abtest.key", kTests, Secret()));
    const std::string sealed = Sealed();
    // With position 0, rfind can match only at the start, so this checks the leading marker.
    EXPECT_EQ(sealed.rfind("SAVEAES1", 0), 0u);
    EXPECT_EQ(sealed.find("save.abtest.key"), std::string::npos);
    EXPECT_EQ(sealed.find("other_android"), std::string::npos);
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("save.abtest.key", std::vector<Param>{}, Secret()), kTests);
}

TEST_F(EncryptedTest, EveryWriteHasFreshSaltAndIv) {
    ASSERT_TRUE(SaveFile::Save("k", 1, Secret()));
    const std::string first = Sealed();
    ASSERT_TRUE(SaveFile::Save("k", 1, Secret()));
    const std::string second = Sealed();
    // Key, value and password are the same both times, so the sizes agree and the bytes can differ
    // only through what is drawn anew for each write.
    ASSERT_EQ(first.size(), second.size());
    // The salt takes 16 bytes from byte 12 and the IV 12 bytes from byte 28, so this range covers
    // both and ends at byte 39.
    EXPECT_NE(first.substr(12, 28), second.substr(12, 28)) << "salt and IV";
    EXPECT_NE(first, second);
}

TEST_F(EncryptedTest, WrongPasswordCountsAsAbsentAndTheFileIsKept) {
    ASSERT_TRUE(SaveFile::Save("save.abtest.key", kTests, Secret()));
    const std::string sealed = Sealed();
    SaveFile::ResetCache();

    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveFile::KeyExists("save.abtest.key", Wrong()));
    EXPECT_TRUE(SaveFile::Load("save.abtest.key", std::vector<Param>{}, Wrong()).empty());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(err), 1) << "reported once per file, not per call";
    EXPECT_NE(err.find("cannot decrypt " + PathOf("TestData")), std::string::npos);
    EXPECT_EQ(Sealed(), sealed);
    // Unlike a file that does not parse, this one is not moved by reading, since the password may
    // be wrong and the file intact.
    EXPECT_EQ(Files(), (std::vector<std::string>{"TestData"}));

    // The right password in the same run still reads it.
    EXPECT_EQ(SaveFile::Load("save.abtest.key", std::vector<Param>{}, Secret()), kTests);
}

TEST_F(EncryptedTest, WriteAfterAFailedDecryptSetsTheOldFileAsideFirst) {
    ASSERT_TRUE(SaveFile::Save("save.abtest.key", kTests, Secret()));
    const std::string sealed = Sealed();
    SaveFile::ResetCache();

    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveFile::KeyExists("save.abtest.key", Wrong()));
    // The failed read alone moves nothing; this write renames the old file before it creates a new
    // one under the other password.
    ASSERT_TRUE(SaveFile::Save("save.abtest.key", std::vector<Param>{}, Wrong()));
    const std::string err = testing::internal::GetCapturedStderr();
    const auto aside = FilesStartingWith("TestData.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(err.find(aside[0]), std::string::npos) << "the move is reported";
    EXPECT_EQ(ReadBytes(PathOf(aside[0])), sealed);

    // The old data is still there for the right password.
    SaveFile::ResetCache();
    // The renamed file opens under its new name, so the encryption must not depend on the file
    // name.
    EXPECT_EQ(SaveFile::Load("save.abtest.key", std::vector<Param>{}, Settings("/" + aside[0], kPassword)), kTests);
}

TEST_F(EncryptedTest, TamperedFileCountsAsAbsentAndIsKept) {
    ASSERT_TRUE(SaveFile::Save("save.abtest.key", kTests, Secret()));
    const std::string good = Sealed();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Changes the lowest bit of one byte in a copy, the smallest damage that must still be
    // noticed.
    auto flip = [&](std::size_t at) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0x01);
        return b;
    };
    // The eight-byte marker stays whole in each case, so the file still counts as encrypted and
    // fails with "cannot decrypt". Bytes 8 to 11 hold the iteration count, and setting byte 11
    // makes it huge because that is its high byte. Cutting at 10 leaves the marker and half of the
    // count.
    const std::vector<Case> cases = {
        {"iteration count", flip(8)},
        {"huge iteration count", [&] { std::string b = good; b[11] = '\x7f'; return b; }()},
        {"salt", flip(12)},
        {"iv", flip(28)},
        {"ciphertext", flip(45)},
        {"tag", flip(good.size() - 1)},
        {"cut short", good.substr(0, good.size() - 20)},
        {"header only", good.substr(0, 10)},
        {"extra byte", good + "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFile::ResetCache();
        WriteBytes(PathOf("TestData"), c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(SaveFile::Load("save.abtest.key", std::vector<Param>{}, Secret()).empty());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Lines(err), 1);
        EXPECT_NE(err.find("cannot decrypt " + PathOf("TestData")), std::string::npos) << err;
        EXPECT_EQ(Sealed(), c.bytes);
    }
}

TEST_F(EncryptedTest, EncryptionMustMatchTheFile) {
    ASSERT_TRUE(SaveFile::Save("k", 1, Secret()));
    SaveFile::ResetCache();
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveFile::Load("k", 0, "/TestData"), 0) << "encrypted file read without a password";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no password"), std::string::npos);

    ASSERT_TRUE(SaveFile::Save("k", 2, "/Plain"));
    SaveFile::ResetCache();
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveFile::Load("k", 0, Settings("/Plain", kPassword)), 0) << "plain file where a sealed one belongs";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not encrypted"), std::string::npos);
    // The refusal does not block the file: with no reset in between, settings that match still
    // open it.
    EXPECT_EQ(SaveFile::Load("k", 0, "/Plain"), 2);
}

TEST_F(EncryptedTest, OpenImageRefusesOtherEncryptionSettings) {
    ASSERT_TRUE(SaveFile::Save("k", 1, Secret()));
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveFile::Load("k", 0, Wrong()), 0);
    EXPECT_FALSE(SaveFile::Save("k", 2, "/TestData"));
    // One line is for the Load with another password, one for the Save with none; neither changes
    // the image opened by the first Save.
    EXPECT_EQ(Lines(testing::internal::GetCapturedStderr()), 2);
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("k", 0, Secret()), 1);
}
