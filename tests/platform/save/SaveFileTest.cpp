/*
 * Exercises the everyday use of SaveFile: saving, loading, listing and deleting keys, and turning
 * file names into paths. A file is read once into an image in memory, which later calls share;
 * Save updates that image and the disk. ResetCache drops the images and so stands in for a
 * restart, which is why checks on what reached the disk call it first. The records at the top
 * supply nested, enum-keyed and private-field values for the round trips.
 */
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SaveFixture.h"

using save::SaveFile;

namespace records {

struct Cell {
    int value = -1;
    bool cleared = false;
    int color = 0;
    bool operator==(const Cell&) const = default;
};
SAVE_RECORD(Cell, value, cleared, color)

struct Game {
    std::vector<std::vector<Cell>> matrixData;
    int score = 0;
    float time = 0;
    int stage = 1;
    int leftAddTimes = 5;
    bool operator==(const Game&) const = default;
};
SAVE_RECORD(Game, matrixData, score, time, stage, leftAddTimes)

enum class Mode { Classic, Dynamic, Survival, Diagonal };
// Diagonal is the last enumerator the macro accepts, and the round trip below uses it both as a
// map key and as a field.
SAVE_ENUM(Mode, Classic, Diagonal)

struct Stats {
    Mode mode = Mode::Classic;
    int maxScore = 0;
    float minTime = -1;
    bool operator==(const Stats&) const = default;
};
SAVE_RECORD(Stats, mode, maxScore, minTime)

// A record with a private field.
class Revenue {
public:
    Revenue() = default;
    explicit Revenue(float v) : taichiAdsRevenue(v) {}
    float Value() const { return taichiAdsRevenue; }
    bool operator==(const Revenue&) const = default;
    // The macro has to stand inside the class to reach the private field; the default constructor
    // gives the loader an object to fill.
    SAVE_RECORD_INTRUSIVE(Revenue, taichiAdsRevenue)

private:
    float taichiAdsRevenue = 0;
};

}  // namespace records

using namespace records;

namespace {

// Each field set here differs from its default in Game, and the rows have unequal lengths, two
// cells and one, so a lost field or a squared-off board would show.
Game SampleGame() {
    Game g;
    g.matrixData = {{{1, false, 0}, {9, true, 2}}, {{5, false, 1}}};
    g.score = 120;
    g.time = 33.5f;
    g.stage = 3;
    g.leftAddTimes = 2;
    return g;
}

// Saves a value, drops the cache and loads it back with a different default.
template <class T>
void ExpectRoundTrip(const T& value, const T& otherDefault, const save::Settings& file) {
    // The default passed to the loads below must differ from the value, or a load that failed
    // would still look right. This assertion leaves only the helper, so the caller goes on with
    // its next value.
    ASSERT_TRUE(SaveFile::Save("k", value, file));
    EXPECT_EQ(SaveFile::Load("k", otherDefault, file), value) << "from the image";
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("k", otherDefault, file), value) << "after a restart";
}

}  // namespace

TEST_F(SaveTest, ValuesOfEveryKindRoundTrip) {
    for (const char* file : {"", "/GameSaveSetting"}) {
        SCOPED_TRACE(std::string("file '") + file + "'");
        // Every round trip uses the key "k", so each save also replaces a value of another type
        // left by the one before.
        ExpectRoundTrip<int>(-42, 0, file);
        // The LL suffix makes the product 64-bit; 1648133999000 does not fit in 32 bits, so a
        // narrowing on the way would be noticed.
        ExpectRoundTrip<std::int64_t>(1648133999LL * 1000, 0, file);
        ExpectRoundTrip<std::uint16_t>(65535, 0, file);
        ExpectRoundTrip<bool>(true, false, file);
        ExpectRoundTrip<float>(0.5f, 0.f, file);
        // The accented letter is two UTF-8 bytes, and the quotes and the newline need escaping in
        // JSON.
        ExpectRoundTrip<std::string>("h\xC3\xA9llo \"quoted\"\n", "", file);
        ExpectRoundTrip(std::vector<std::string>{"a", "", "c"}, {}, file);
        ExpectRoundTrip(std::map<int, int>{{0, 40}, {3, -1}}, {}, file);
        ExpectRoundTrip(SampleGame(), Game{}, file);
        ExpectRoundTrip(std::vector<Game>{SampleGame(), Game{}}, {}, file);
        ExpectRoundTrip(std::map<Mode, Stats>{{Mode::Classic, {}}, {Mode::Diagonal, {Mode::Diagonal, 900, 12.5f}}}, {},
                        file);
        ExpectRoundTrip(std::map<std::string, Game>{{"20261227", SampleGame()}}, {}, file);
        ExpectRoundTrip(Revenue(1.25f), Revenue(), file);
    }
}

TEST_F(SaveTest, AbsentKeyOrFileGivesTheDefault) {
    EXPECT_FALSE(SaveFile::KeyExists("user.data.save.key"));
    EXPECT_EQ(SaveFile::Load("user.data.save.key", 7), 7);
    // The default may be a whole record, and it comes back unchanged when the file does not exist.
    EXPECT_EQ(SaveFile::Load("x", SampleGame(), "/NoSuchFile"), SampleGame());
    EXPECT_FALSE(SaveFile::FileExists("/NoSuchFile"));
    EXPECT_TRUE(Files().empty()) << "reading never creates a file";
}

TEST_F(SaveTest, ValueOfAnotherKindGivesTheDefaultAndOneLine) {
    ASSERT_TRUE(SaveFile::Save("k", std::string("not a number")));
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveFile::Load("k", 5), 5);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(err), 1);
    EXPECT_NE(err.find("k is a text, not a number"), std::string::npos) << err;
    // Asking for the wrong type neither converts nor removes the value, so a caller with the right
    // type still gets it.
    EXPECT_EQ(SaveFile::Load("k", std::string()), "not a number") << "the stored value is untouched";
}

TEST_F(SaveTest, RecordMissingFieldsLoadsThemWithTheirDefaults) {
    // As an older build would have saved it: no stage, no leftAddTimes.
    WriteBytes(PathOf("GameSaveSetting"), R"({"save.diagonal.mode.key":{"score":50,"matrixData":[]}})");
    // The stored record also lacks time. Absent fields keep the initial values of Game, so stage
    // is 1 and leftAddTimes is 5, while score is the stored 50.
    Game g = SaveFile::Load("save.diagonal.mode.key", Game{}, "/GameSaveSetting");
    EXPECT_EQ(g.score, 50);
    EXPECT_EQ(g.stage, 1);
    EXPECT_EQ(g.leftAddTimes, 5);
}

TEST_F(SaveTest, RecordsAreStoredByFieldName) {
    ASSERT_TRUE(SaveFile::Save("save.diagonal.mode.key", SampleGame(), "/GameSaveSetting"));
    // Parsed directly from the disk, past SaveFile, so this checks the stored format and not only
    // that the library understands itself.
    auto stored = nlohmann::json::parse(ReadBytes(PathOf("GameSaveSetting")));
    const auto& rec = stored.at("save.diagonal.mode.key");
    EXPECT_EQ(rec.at("score"), 120);
    EXPECT_EQ(rec.at("stage"), 3);
    // Row 0, cell 1 is {9, true, 2} in SampleGame.
    EXPECT_EQ(rec.at("matrixData").at(0).at(1).at("cleared"), true);
}

TEST_F(SaveTest, TwoWritersOfOneFileKeepEachOthersKeys) {
    // As the profile and the statistics both write the default file.
    ASSERT_TRUE(SaveFile::Save("user.data.save.key", 1));
    ASSERT_TRUE(SaveFile::Save("save.game.statistics.data", 2));
    ASSERT_TRUE(SaveFile::Save("user.data.save.key", 3));
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("user.data.save.key", 0), 3);
    EXPECT_EQ(SaveFile::Load("save.game.statistics.data", 0), 2);
    // The keys come back sorted and not in the order of saving: "user.data.save.key" was written
    // first but is listed last.
    EXPECT_EQ(SaveFile::GetKeys(), (std::vector<std::string>{"save.game.statistics.data", "user.data.save.key"}));
}

TEST_F(SaveTest, FilesAreIndependent) {
    ASSERT_TRUE(SaveFile::Save("k", 1, "/GameSaveSetting"));
    ASSERT_TRUE(SaveFile::Save("k", 2, "/GameUndoSetting"));
    ASSERT_TRUE(SaveFile::Save("k", 3));
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("k", 0, "/GameSaveSetting"), 1);
    EXPECT_EQ(SaveFile::Load("k", 0, "/GameUndoSetting"), 2);
    EXPECT_EQ(SaveFile::Load("k", 0), 3);
    EXPECT_EQ(Files(), (std::vector<std::string>{"GameSaveSetting", "GameUndoSetting", SaveFile::kDefaultFile}));
}

TEST_F(SaveTest, EveryFormOfAFileNameReachesOneImage) {
    // A leading slash, a doubled one, none at all, the absolute path and a detour through ".." all
    // have to resolve to one path. If two forms had separate images, a write through one could
    // drop the keys saved through the other.
    const std::vector<std::string> names = {"/GameSaveSetting", "GameSaveSetting", "//GameSaveSetting",
                                            dir + "/GameSaveSetting", "sub/../GameSaveSetting"};
    for (std::size_t i = 0; i < names.size(); ++i) ASSERT_TRUE(SaveFile::Save("k" + std::to_string(i), int(i), names[i]));
    EXPECT_EQ(SaveFile::FullPath(names[0]), PathOf("GameSaveSetting"));
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(SaveFile::FullPath(names[i]), PathOf("GameSaveSetting"));
        // Keys k0 to k4 were each saved through a different form, so seeing all five from every
        // form shows that they share one image.
        EXPECT_EQ(SaveFile::GetKeys(names[i]).size(), names.size());
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"GameSaveSetting"}));
}

TEST_F(SaveTest, NameLeadingOutsideTheDataFolderIsRefused) {
    // The path is judged after its dots are resolved: in the second name "a" cancels one "..", and
    // the other still climbs out. The third is the parent folder itself.
    for (const char* name : {"../escape", "/a/../../escape", "/.."}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SaveFile::Save("k", 1, name));
        EXPECT_EQ(SaveFile::Load("k", 9, name), 9);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("outside the data folder"), std::string::npos);
    }
    // A refused Save must not leave a file beside the data folder either.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir).parent_path() / "escape"));
}

TEST_F(SaveTest, NameWithAFolderCreatesIt) {
    // Nothing created the "events" folder beforehand, so Save has to make it or the write would
    // fail.
    ASSERT_TRUE(SaveFile::Save("k", 4, "/events/CurEventProgSetting"));
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("k", 0, "/events/CurEventProgSetting"), 4);
}

TEST_F(SaveTest, ImageIsReadOnceAndKeptUntilARestart) {
    ASSERT_TRUE(SaveFile::Save("k", 1, "/F"));
    WriteBytes(PathOf("F"), R"({"k":2})");  // behind the library's back
    // Still 1, because the image from the Save answers; a change made directly on disk is seen
    // only after the reset.
    EXPECT_EQ(SaveFile::Load("k", 0, "/F"), 1);
    SaveFile::ResetCache();
    EXPECT_EQ(SaveFile::Load("k", 0, "/F"), 2);
}

TEST_F(SaveTest, DeleteKeyAndDeleteFile) {
    ASSERT_TRUE(SaveFile::Save("a", 1, "/F"));
    ASSERT_TRUE(SaveFile::Save("b", 2, "/F"));
    EXPECT_TRUE(SaveFile::DeleteKey("a", "/F"));
    // The result tells whether a key was removed, so the second call returns false.
    EXPECT_FALSE(SaveFile::DeleteKey("a", "/F"));
    SaveFile::ResetCache();
    // The key is gone after the reset too, so DeleteKey writes the file itself and needs no Save
    // after it.
    EXPECT_FALSE(SaveFile::KeyExists("a", "/F"));
    EXPECT_TRUE(SaveFile::KeyExists("b", "/F"));

    EXPECT_TRUE(SaveFile::DeleteFile("/F"));
    EXPECT_FALSE(SaveFile::FileExists("/F"));
    // If the image outlived its file, "b" would still be found here, and a later Save could bring
    // it back.
    EXPECT_FALSE(SaveFile::KeyExists("b", "/F")) << "the image went with the file";
    EXPECT_TRUE(SaveFile::DeleteFile("/F")) << "deleting an absent file is fine";
}

TEST_F(SaveTest, InvalidTextIsStoredWithoutThrowing) {
    const std::string bad = "bad \xFF byte";
    // The byte FF never occurs in UTF-8, and nlohmann-json throws by default when it writes such a
    // string, so the bad byte has to be replaced on the way to the file.
    EXPECT_TRUE(SaveFile::Save("k", bad));
    SaveFile::ResetCache();
    EXPECT_NE(SaveFile::Load("k", std::string()), "") << "stored with a replacement character";
}
