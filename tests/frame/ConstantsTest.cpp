/*
 * Pins the values of shared constants, so that an accidental edit to a name, path, colour or table
 * fails here. Lists are walked for rules that hold across their entries, such as uniqueness or a
 * common prefix, and selected entries are then compared literally. The last test covers the one
 * type with behaviour, the grid cell that converts to and from JSON. None of these tests needs an
 * engine, so they use plain TEST without the frame fixture.
 */
#include <cstring>
#include <set>
#include <string>

#include "FrameFixture.h"
#include "frame/Commands.h"
#include "frame/ConstDefine.h"
#include "frame/GlobalInfo.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"

using Quendra::ConstDefine;
using Quendra::MTColor;
using Quendra::NotiName;
using Res = Quendra::ParlowConst::Res;

TEST(NotiNameTest, NamesAreUniqueDottedAndKeepTheirOddSpellings) {
    std::set<std::string> seen;
    for (const char* n : NotiName::ALL) {
        // insert reports false in second when the name is already in the set, so a duplicate fails
        // at the entry that repeats it.
        EXPECT_TRUE(seen.insert(n).second) << n;
        EXPECT_EQ(std::string(n).find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ "), std::string::npos) << n;
    }
    // The exact count makes adding or removing a name a deliberate change: ALL and this number
    // have to move together.
    EXPECT_EQ(seen.size(), 67u);
    EXPECT_STREQ(NotiName::PLAY_SOUND, "play.sound");
    EXPECT_STREQ(NotiName::PLAY_SCORE_ANIM, "play_score_anim");
    // The spelling is compared as it stands, "receove" here and "vivisble" below. Notifications
    // are matched by this text, so code that writes the name out by hand must use the same
    // letters.
    EXPECT_STREQ(NotiName::JUST_RECEIVE_BY_CHAP_REWARD, "just.receove.by.chap.reward");
    EXPECT_STREQ(NotiName::SET_GAME_BOTTOM_VISIBLE, "set.game.bottom.vivisble");
    EXPECT_STREQ(NotiName::SCROLL_GAMEZONE_BOTTOM, "scroll.game.zone.bottom");
    EXPECT_STREQ(NotiName::RESET_SCORE_TEXT, "reset.score");
    EXPECT_STREQ(NotiName::UPDATE_EVENT_ENTRY_WHEN_END, "update.event.entry.when.end");
    EXPECT_STREQ(NotiName::LOADING_PROGRESS_UPDATE, "loading.progress.update");
    EXPECT_STREQ(NotiName::UPDATE_MAX_SCORE, "update.max.score");
    // Steps 0 to 18 make nineteen names with no gap, each looked up in the set gathered above.
    for (int i = 0; i <= 18; ++i) EXPECT_EQ(seen.count("guide.step." + std::to_string(i)), 1u) << i;
    // The command names stand apart.
    EXPECT_STREQ(Quendra::Commands::START_UP, "start.up");
    EXPECT_STREQ(Quendra::Commands::INIT_PROXIES, "init.proxies");
    // A command name that was also a notification name would make one send mean two things, so the
    // two groups must not overlap.
    EXPECT_EQ(seen.count("start.up"), 0u);
    EXPECT_EQ(seen.count("init.proxies"), 0u);
}

TEST(ParlowConstTest, AssetPathsAreFullProjectPaths) {
    std::set<std::string> seen;
    for (const char* p : Res::ALL) {
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(std::string(p).rfind("Assets/Game/GameRes/", 0), 0u) << p;
        EXPECT_TRUE(seen.insert(p).second) << p;
    }
    EXPECT_EQ(seen.size(), 43u);
    EXPECT_STREQ(Res::TABLE, "Assets/Game/GameRes/Texts/TableBytes/Table.bytes");
    EXPECT_STREQ(Res::SND_UI_CLICK, "Assets/Game/GameRes/Audios/snd_ui_click.mp3");
    EXPECT_STREQ(Res::SND_BACKGROUND, "Assets/Game/GameRes/Audios/snd_background.mp3");
    EXPECT_STREQ(Res::UIASSETPATHCONFIG, "Assets/Game/GameRes/Configs/UIAssetPathConfig.asset");
    EXPECT_STREQ(Res::PREFAB_GRID_ROW, "Assets/Game/GameRes/Prefabs/UI/prefab_grid_row.prefab");
    EXPECT_STREQ(Res::SND_GAME_NUM_CLEAR_W, "Assets/Game/GameRes/Audios/snd_game_num_clear_w.mp3");
    EXPECT_STREQ(Res::PREFAB_CHALLENGE_TARGET_BANNER, "Assets/Game/GameRes/Prefabs/UI/prefab_challenge_target_banner.prefab");
}

TEST(GlobalInfoTest, Version) {
    // Version text and number are separate constants, so raising the version means changing both,
    // and this test with them.
    EXPECT_STREQ(Quendra::GlobalInfo::versionName, "1.19.0");
    EXPECT_EQ(Quendra::GlobalInfo::versionNum, 30);
}

TEST(ConstDefineTest, CountsKeysAndSizes) {
    EXPECT_EQ(ConstDefine::X_NUM, 9);
    EXPECT_EQ(ConstDefine::GRID_SIZE, 115);
    EXPECT_EQ(ConstDefine::LEFT_NUM_ADD_INIT_TIMES_NORMAL_GAME, 6);
    EXPECT_EQ(ConstDefine::LEFT_NUM_ADD_INIT_TIMES_CHALLENGE_GAME, 5);
    EXPECT_EQ(ConstDefine::LEFT_NUM_ADD_INIT_TIMES_EVENT_GAME, 5);
    EXPECT_EQ(ConstDefine::FREE_WHEEL_COUNT, 6);
    EXPECT_EQ(ConstDefine::CARD_SIZE, 890);
    EXPECT_EQ(ConstDefine::LOCAL_NOTI_CONTENT_COUNT, 21);
    EXPECT_FLOAT_EQ(ConstDefine::IN_GAME_MUSIC_BG_VOL, 0.9f);
    EXPECT_STREQ(ConstDefine::TWICE_REWARD, "twice.reward.in.reward");
    EXPECT_STREQ(ConstDefine::ANDROID_CHANNEL_ID, "qv_android_callback_channel");
    EXPECT_STREQ(ConstDefine::BRIS_QUEL_NUM_GEN_ABTEST_20250417_NAME, "bris_quel_num_gen_abtest_20250417");
    EXPECT_STREQ(ConstDefine::TABLE_CONFIG_NAME, "Table.bytes");
}

TEST(ConstDefineTest, ColoursAndBoardTables) {
    EXPECT_EQ(ConstDefine::DARK_BG_COLOR, engine::Color(0.14f, 0.07f, 0.29f, 1));
    EXPECT_EQ(ConstDefine::LIGHT_TITLE_COLOR, engine::Color::Black());
    EXPECT_EQ(ConstDefine::LIGHT_BG_COLOR, engine::Color::White());
    // Colour channels are floats from 0 to 1, written here as a byte value over 255: 100 / 255 is
    // about 0.392.
    EXPECT_FLOAT_EQ(ConstDefine::GRAY_COLOR_W.r, 100.0f / 255);
    EXPECT_FLOAT_EQ(ConstDefine::GRAY_COLOR_W.a, 0.1f);
    EXPECT_FLOAT_EQ(ConstDefine::LIGHT_LINE_COLOR.a, 2.0f / 255);
    EXPECT_FLOAT_EQ(ConstDefine::LIGHTMODE_BLUE_COLOR.b, 198.0f / 255);

    // The steps between entries grow by 5 each time (10, 15, 20 and so on), so entry n, counted
    // from 1, is 5 * n * (n + 1) / 2. The thirteenth is 5 * 91 = 455.
    EXPECT_EQ(ConstDefine::ROW_AREA, (std::vector<std::int32_t>{5, 15, 30, 50, 75, 105, 140, 180, 225, 275, 330, 390, 455}));
    EXPECT_EQ(ConstDefine::ADD_ROWS_COLOR,
              (std::vector<MTColor>{MTColor::yellow, MTColor::blue, MTColor::purple, MTColor::green, MTColor::orange}));
    for (int d = 1; d <= 9; ++d) {
        // Asserted first, because at() throws for a digit that has no entry.
        ASSERT_EQ(ConstDefine::NUM_COLOR_DICT.count(d), 1u);
        // Digits that add up to ten share a colour, such as 3 and 7. The digit 5 is its own
        // partner.
        EXPECT_EQ(ConstDefine::NUM_COLOR_DICT.at(d), ConstDefine::NUM_COLOR_DICT.at(10 - d)) << d;  // pairs share a colour
    }
    EXPECT_EQ(ConstDefine::NUM_COLOR_DICT.at(5), MTColor::orange);
    EXPECT_EQ(ConstDefine::NUM_COLOR_DICT.at(3), MTColor::purple);

    std::vector<std::int32_t> values;
    for (const auto& cell : ConstDefine::guide1List) {
        values.push_back(cell.value);
        EXPECT_EQ(cell.color, MTColor::yellow);
        EXPECT_FALSE(cell.cleared);
    }
    // The order of the fifteen cells matters, because the vectors are compared position by
    // position.
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 6, 2, 2, 5, 9, 3, 7, 1, 8, 2, 8, 9, 4, 1}));
}

TEST(ConstDefineTest, SeasonalEventNames) {
    std::set<std::string> seen;
    for (const char* n : ConstDefine::EVENT_NAMES) {
        EXPECT_TRUE(seen.insert(n).second) << n;
        const std::string s = n;
        const auto us = s.find('_');
        // Stops the test for a name with no underscore, since the two checks after it rely on a
        // real position.
        ASSERT_NE(us, std::string::npos) << s;
        EXPECT_TRUE(us == 6 || us == 8) << s;  // year and month, with or without a two-digit number
        // The first character that is not a digit must be the underscore itself. In
        // "202204_spring" both positions are 6, and in "20240102_dessertdinner" both are 8.
        EXPECT_EQ(s.find_first_not_of("0123456789"), us) << s;
    }
    EXPECT_EQ(seen.size(), 83u);
    EXPECT_STREQ(ConstDefine::EVENT_SPRING_NAME, "202204_spring");
    EXPECT_STREQ(ConstDefine::EVENT_2024_DESSERT, "20240102_dessertdinner");
    EXPECT_STREQ(ConstDefine::EVENT_2025_SUMMERBEACH, "20250802_summerbeach");
    EXPECT_STREQ(ConstDefine::EVENT_NAMES.back(), "20250802_summerbeach");
}

TEST(NumGridDataTest, SavedFormRoundTripsAndToleratesGaps) {
    Quendra::NumGridData d(7, MTColor::purple, true);
    nlohmann::json j = d;
    // The colour is saved as its number, 3 for purple, so renumbering MTColor would change the
    // meaning of data already saved.
    EXPECT_EQ(j, (nlohmann::json{{"value", 7}, {"color", 3}, {"cleared", true}}));
    EXPECT_EQ(j.get<Quendra::NumGridData>(), d);
    // Only the value is present. The missing colour and cleared flag fall back to yellow and false
    // instead of making the read throw.
    auto partial = nlohmann::json{{"value", -1}}.get<Quendra::NumGridData>();
    EXPECT_EQ(partial, Quendra::NumGridData(-1, MTColor::yellow, false));
}
