/*
 * Gathers the game's fixed values as static members of one struct, so no instance is needed to
 * read them. Numbers, strings and colours are compile-time constants; the vectors and the map are
 * built at run time, once for the whole program, because inline gives the including files one
 * shared object. The event strings are listed a second time in the array at the end. A new event
 * therefore needs its constant, declared above the array, and an entry in the array, with the
 * array's size raised to match.
 */
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "NumGridData.h"
#include "platform/engine/Math.h"

namespace Quendra {

// The game's constants: sizes, counts, keys, colours, the board tables and the seasonal event names.
struct ConstDefine {
    static constexpr std::int32_t NOTCH_SCR_DOWN_SHIFT = 60;
    // A const char* compares by address under ==, so to compare this or another string constant
    // here by its text, use std::string or strcmp.
    static constexpr const char* TABLE_CONFIG_NAME = "Table.bytes";
    static constexpr float IN_GAME_MUSIC_BG_VOL = 0.9f;
    static constexpr std::int32_t AD_SHOW_GAP_TIME = 15;
    // The counts are signed 32-bit. Compared with a container's size() they are converted to
    // unsigned, so a negative intermediate such as X_NUM - 10 would become a huge number instead
    // of -1.
    static constexpr std::int32_t X_NUM = 9;
    static constexpr std::int32_t GRID_SIZE = 115;
    static constexpr std::int32_t SURVIVAL_ROW_COUNT = 11;
    static constexpr std::int32_t LEFT_NUM_ADD_INIT_TIMES_NORMAL_GAME = 6;
    static constexpr std::int32_t LEFT_NUM_ADD_INIT_TIMES_CHALLENGE_GAME = 5;
    static constexpr std::int32_t LEFT_NUM_ADD_INIT_TIMES_EVENT_GAME = 5;
    static constexpr std::int32_t EVENT_CHALLENGE_UNLOCK_STAGE = 2;
    static constexpr std::int32_t CLEAR_ROW_SCORE = 10;
    static constexpr const char* TWICE_REWARD = "twice.reward.in.reward";
    static constexpr std::int32_t FREE_WHEEL_COUNT = 6;
    static constexpr std::int32_t CARD_SIZE = 890;
    static constexpr const char* ANDROID_CHANNEL_ID = "qv_android_callback_channel";
    static constexpr std::int32_t LOCAL_NOTI_CONTENT_COUNT = 21;
    static constexpr const char* BRIS_QUEL_NUM_GEN_ABTEST_20250417_NAME = "bris_quel_num_gen_abtest_20250417";

    // Colours (red, green, blue, alpha in 0..1).
    static constexpr engine::Color DARK_GRID_NUM_COLOR{0.73f, 0.67f, 0.77f, 1.0f};
    static constexpr engine::Color LIGHT_GRID_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    // Has the same value as DARK_BG_COLOR, but the two are independent constants: changing one
    // leaves the other as it was, and cells would then stand out from a background drawn with the
    // other.
    static constexpr engine::Color DARK_GRID_COLOR{0.14f, 0.07f, 0.29f, 1.0f};
    // The .0f matters: with plain integers 100 / 255 would be 0 and the grey would become black.
    // As written each channel is about 0.392, and the alpha of 0.1 leaves the colour mostly
    // transparent.
    static constexpr engine::Color GRAY_COLOR_W{100.0f / 255, 100.0f / 255, 100.0f / 255, 0.1f};
    static constexpr engine::Color LIGHTMODE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color LIGHTMODE_BLUE_COLOR{82.0f / 255, 112.0f / 255, 198.0f / 255, 1.0f};
    // Equal to DARK_GRID_NUM_COLOR by value only; a new tint for dark titles and digits has to be
    // entered in both.
    static constexpr engine::Color DARK_TITLE_COLOR{0.73f, 0.67f, 0.77f, 1.0f};
    static constexpr engine::Color LIGHT_TITLE_COLOR{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color LIGHT_DESC_COLOR{0.294f, 0.423f, 0.666f, 1.0f};
    static constexpr engine::Color DARK_DESC_COLOR{0.59f, 0.55f, 0.66f, 1.0f};
    static constexpr engine::Color DARK_BG_COLOR{0.14f, 0.07f, 0.29f, 1.0f};
    static constexpr engine::Color LIGHT_BG_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    // The game screen's captions, kept readable (4.5:1) on its background and its target pill.
    static constexpr engine::Color LIGHT_INGAME_TEXT_COLOR{0.42f, 0.42f, 0.42f, 1.0f};
    // By the WCAG contrast formula this gives about 5.9:1 against DARK_BG_COLOR, and the light
    // caption colour above gives about 5.3:1 against white. Work the ratio out again after
    // changing a caption or its background, since a small shift in green moves it most.
    static constexpr engine::Color DARK_INGAME_TEXT_COLOR{0.62f, 0.58f, 0.74f, 1.0f};
    // Channels come to about 0.176, 0.118 and 0.322, slightly lighter than DARK_BG_COLOR. With
    // ordinary alpha blending at 0.3 over that background, red only rises from 0.14 to about
    // 0.151, so the line stays faint.
    static constexpr engine::Color DARK_LINE_COLOR{45.0f / 255, 30.0f / 255, 82.0f / 255, 0.3f};
    // Nearly the same tint as DARK_LINE_COLOR; the visible difference comes from the alpha, 0.5
    // against 0.3.
    static constexpr engine::Color DARK_LINE_NUMBER_COLOR{46.0f / 255, 32.0f / 255, 83.0f / 255, 0.5f};
    // The alpha is a fraction of 255 as well: 2 / 255 is about 0.008, so black blended over white
    // gives 253 of 255. Dropping the division would leave 2.0, outside the 0..1 range.
    static constexpr engine::Color LIGHT_LINE_COLOR{0.0f, 0.0f, 0.0f, 2.0f / 255};
    // Alpha is about 0.02 here, which takes white down to 250 of 255, a little stronger than
    // LIGHT_LINE_COLOR.
    static constexpr engine::Color LIGHT_TEXT_COLOR{0.0f, 0.0f, 0.0f, 5.0f / 255};

    // Row thresholds of the colour bands.
    static inline const std::vector<std::int32_t> ROW_AREA = {5, 15, 30, 50, 75, 105, 140, 180, 225, 275, 330, 390, 455};
    // Holds five colours while ROW_AREA has 13 thresholds, so a band index above 4 must be wrapped
    // before it is used here; operator[] on a vector does no range check. The order matches the
    // colours of the digits 1 to 5 in the map below.
    static inline const std::vector<MTColor> ADD_ROWS_COLOR = {MTColor::yellow, MTColor::blue, MTColor::purple,
                                                               MTColor::green, MTColor::orange};
    // Two digits that add up to ten share a colour: 1 and 9, 2 and 8, 3 and 7, 4 and 6, with 5
    // matching itself. Keep both halves of a pair in step when recolouring. Only 1 to 9 are keys,
    // and since the map is const, operator[] does not compile: at() throws for 0 or 10, and find()
    // returns end().
    static inline const std::map<std::int32_t, MTColor> NUM_COLOR_DICT = {
        {1, MTColor::yellow}, {9, MTColor::yellow}, {2, MTColor::blue},  {8, MTColor::blue}, {3, MTColor::purple},
        {7, MTColor::purple}, {4, MTColor::green},  {6, MTColor::green}, {5, MTColor::orange},
    };
    // The tutorial board in reading order.
    static inline const std::vector<NumGridData> guide1List = [] {
        // The lambda is called on the spot, so the member can stay const although it is filled by
        // a loop.
        std::vector<NumGridData> cells;
        // The list order is the board order, so moving a number moves its cell. All 15 cells are
        // yellow whatever NUM_COLOR_DICT says: the 6, green in the map, is yellow here.
        for (std::int32_t v : {1, 6, 2, 2, 5, 9, 3, 7, 1, 8, 2, 8, 9, 4, 1}) cells.emplace_back(v, MTColor::yellow, false);
        return cells;
    }();

    // Seasonal event names, the keys of the event registry.
    static constexpr const char* EVENT_SPRING_NAME = "202204_spring";
    // This name and the one above have a six-digit prefix, while the later ones have eight digits.
    // Code that cuts off a fixed eight characters would take part of the word too; splitting at
    // the underscore works for both forms.
    static constexpr const char* EVENT_EASTERDAY_NAME = "202204_easterday";
    static constexpr const char* EVENT_MOTHERSDAY_NAME = "20220501_mothersday";
    static constexpr const char* EVENT_TOUR_NAME = "20220502_holidaytour";
    static constexpr const char* EVENT_FLOWER_WORLD = "20220601_flowerworld";
    static constexpr const char* EVENT_SUMMER_TIME = "20220602_summertime";
    static constexpr const char* EVENT_INDEPDAY = "20220701_indepday";
    static constexpr const char* EVENT_PET = "20220702_pets";
    static constexpr const char* EVENT_FOOD = "20220801_fooddrinks";
    static constexpr const char* EVENT_SEA = "20220802_undersea";
    static constexpr const char* EVENT_FALL = "20220901_fall";
    static constexpr const char* EVENT_STU_LIFE = "20220902_studentlife";
    static constexpr const char* EVENT_MUSIC = "20221001_musicdance";
    static constexpr const char* EVENT_PLANET = "20221002_greenplanet";
    // The last two prefix digits reach 03 here, so do not assume that a month has at most two
    // events.
    static constexpr const char* EVENT_HALLOWEEN = "20221003_halloween";
    static constexpr const char* EVENT_VOYAGE = "20221101_voyage";
    static constexpr const char* EVENT_THANKGIVING = "20221102_thanksgiving";
    static constexpr const char* EVENT_MOVIETIME = "20221201_movietime";
    static constexpr const char* EVENT_CHRISTMAS = "20221202_christmas";
    // Index 19 in EVENT_NAMES. From this point the prefix moves on a year, although this constant
    // and the next carry no year in their identifiers.
    static constexpr const char* EVENT_WIN_TIME = "20230101_wintertime";
    static constexpr const char* EVENT_DRAGON = "20230102_dragon";
    static constexpr const char* EVENT_2023_VALENTINEDAY = "20230201_valentineday";
    static constexpr const char* EVENT_2023_GOODDAY = "20230202_goodday";
    static constexpr const char* EVENT_2023_ST_PAT = "20230301_stpat";
    static constexpr const char* EVENT_2023_ST_SPRING = "20230302_spring";
    static constexpr const char* EVENT_2023_EASTERDAY = "20230401_easterday";
    static constexpr const char* EVENT_2023_HOLIDAYTOUR = "20230402_holidaytour";
    static constexpr const char* EVENT_2023_MOTHERSDAY = "20230501_mothersday";
    static constexpr const char* EVENT_2023_FLOWERWORLD = "20230502_flowerworld";
    static constexpr const char* EVENT_2023_HONEYPETS = "20230601_honeypets";
    static constexpr const char* EVENT_2023_FATHERSDAY = "20230602_fathersday";
    static constexpr const char* EVENT_2023_INDEPDAY = "20230701_indepday";
    static constexpr const char* EVENT_2023_SUMMERFEST = "20230702_summerfest";
    static constexpr const char* EVENT_2023_AUTOTRAVEL = "20230801_autotravel";
    static constexpr const char* EVENT_2023_POOLPARTIES = "20230802_poolparties";
    static constexpr const char* EVENT_2023_PICNICTIME = "20230901_picnictime";
    static constexpr const char* EVENT_2023_MAJORCONCERTS = "20230902_majorconcerts";
    static constexpr const char* EVENT_2023_ARTISTICCHARM = "20231001_artisticcharm";
    static constexpr const char* EVENT_2023_DESSERTPARTY = "20231002_dessertparty";
    // The word after the underscore recurs between years, as halloween does, so only the full
    // string is a unique key. Its month digits also differ from the other two halloween names, so
    // a key cannot be derived from a year and a word.
    static constexpr const char* EVENT_2023_HALLOWEEN = "20231101_halloween";
    static constexpr const char* EVENT_2023_THANKSGIVING = "20231102_thanksgiving";
    static constexpr const char* EVENT_2023_SNOWFESTIVAL = "20231201_snowfestival";
    static constexpr const char* EVENT_2023_CHRISTMAS = "20231202_christmas";
    // Index 43 in EVENT_NAMES; inserting a name earlier instead of appending shifts this and the
    // later positions.
    static constexpr const char* EVENT_2024_WINTERTIME = "20240101_wintertime";
    static constexpr const char* EVENT_2024_DESSERT = "20240102_dessertdinner";
    static constexpr const char* EVENT_2024_VALENTINESDAY = "20240201_valentinesday";
    static constexpr const char* EVENT_2024_CARNIVAL = "20240202_carnivalcelebration";
    static constexpr const char* EVENT_2024_STAPT = "20240301_stpatricksday";
    static constexpr const char* EVENT_2024_OUTING = "20240302_outingseason";
    static constexpr const char* EVENT_2024_EASTERDAY = "20240401_easteradventure";
    static constexpr const char* EVENT_2024_GARDEN = "20240402_gardenartexhibition";
    static constexpr const char* EVENT_2024_MOTHERSDAY = "20240501_mothersday";
    static constexpr const char* EVENT_2024_MUNCHKINPARTY = "20240502_munchkinparty";
    static constexpr const char* EVENT_2024_ARTEXHIBITIONSTARS = "20240601_artexhibitionstars";
    static constexpr const char* EVENT_2024_FATHERSDAY = "20240602_fathersday";
    static constexpr const char* EVENT_2024_INDEPENDENCEDAY = "20240701_independenceday";
    static constexpr const char* EVENT_2024_JUNGLE = "20240702_jungle";
    static constexpr const char* EVENT_2024_SUMMERFRENZY = "20240801_summerfrenzy";
    static constexpr const char* EVENT_2024_MARINEHOLIDAYS = "20240802_marineholidays";
    static constexpr const char* EVENT_2024_PICNIC = "20240901_picnictime";
    static constexpr const char* EVENT_2024_BEER = "20240902_beerparadise";
    static constexpr const char* EVENT_2024_LEISURELY = "20241001_leisurelytime";
    static constexpr const char* EVENT_2024_HALLOWEEN = "20241002_halloween";
    static constexpr const char* EVENT_2024_FIRESIDE = "20241101_firesideparties";
    static constexpr const char* EVENT_2024_THANKSGIVING = "20241102_thanksgivingday";
    static constexpr const char* EVENT_2024_ICE = "20241201_icefestival";
    static constexpr const char* EVENT_2024_CHRISTMAS = "20241202_christmasday";
    static constexpr const char* EVENT_2025_WINTERTIME = "20250101_wintertime";
    static constexpr const char* EVENT_2025_GOODDAY = "20250102_goodday";
    static constexpr const char* EVENT_2025_VALENTINESDAY = "20250201_valentinesday";
    static constexpr const char* EVENT_2025_SPRING = "20250202_spring";
    static constexpr const char* EVENT_2025_STPATRICKSDAY = "20250301_stpatricksday";
    static constexpr const char* EVENT_2025_EASTER = "20250302_easter";
    static constexpr const char* EVENT_2025_TRAVELTIME = "20250401_traveltime";
    static constexpr const char* EVENT_2025_FLOWERWORLD = "20250402_flowerworld";
    static constexpr const char* EVENT_2025_MOTHERSDAY = "20250501_mothersday";
    static constexpr const char* EVENT_2025_HAPPYPETS = "20250502_happypets";
    static constexpr const char* EVENT_2025_FATHERSDAY = "20250601_fathersday";
    static constexpr const char* EVENT_2025_OUTDOORGRILL = "20250602_outdoorgrill";
    static constexpr const char* EVENT_2025_CITYHOLIDAYS = "20250701_cityholidays";
    static constexpr const char* EVENT_2025_RAINYSEASON = "20250702_rainyseason";
    static constexpr const char* EVENT_2025_HAPPYLIFE = "20250801_happylife";
    // The last entry, index 82 of 83. If the array's size is raised without adding a name, the
    // spare element is a null pointer, and building a std::string from it is undefined behaviour;
    // a name too many fails to compile.
    static constexpr const char* EVENT_2025_SUMMERBEACH = "20250802_summerbeach";

    // Every event name above, in declaration order.
    static constexpr std::array<const char*, 83> EVENT_NAMES = {
        EVENT_SPRING_NAME,
        EVENT_EASTERDAY_NAME,
        EVENT_MOTHERSDAY_NAME,
        EVENT_TOUR_NAME,
        EVENT_FLOWER_WORLD,
        EVENT_SUMMER_TIME,
        EVENT_INDEPDAY,
        EVENT_PET,
        EVENT_FOOD,
        EVENT_SEA,
        EVENT_FALL,
        EVENT_STU_LIFE,
        EVENT_MUSIC,
        EVENT_PLANET,
        EVENT_HALLOWEEN,
        EVENT_VOYAGE,
        EVENT_THANKGIVING,
        EVENT_MOVIETIME,
        EVENT_CHRISTMAS,
        EVENT_WIN_TIME,
        EVENT_DRAGON,
        EVENT_2023_VALENTINEDAY,
        EVENT_2023_GOODDAY,
        EVENT_2023_ST_PAT,
        EVENT_2023_ST_SPRING,
        EVENT_2023_EASTERDAY,
        EVENT_2023_HOLIDAYTOUR,
        EVENT_2023_MOTHERSDAY,
        EVENT_2023_FLOWERWORLD,
        EVENT_2023_HONEYPETS,
        EVENT_2023_FATHERSDAY,
        EVENT_2023_INDEPDAY,
        EVENT_2023_SUMMERFEST,
        EVENT_2023_AUTOTRAVEL,
        EVENT_2023_POOLPARTIES,
        EVENT_2023_PICNICTIME,
        EVENT_2023_MAJORCONCERTS,
        EVENT_2023_ARTISTICCHARM,
        EVENT_2023_DESSERTPARTY,
        EVENT_2023_HALLOWEEN,
        EVENT_2023_THANKSGIVING,
        EVENT_2023_SNOWFESTIVAL,
        EVENT_2023_CHRISTMAS,
        EVENT_2024_WINTERTIME,
        EVENT_2024_DESSERT,
        EVENT_2024_VALENTINESDAY,
        EVENT_2024_CARNIVAL,
        EVENT_2024_STAPT,
        EVENT_2024_OUTING,
        EVENT_2024_EASTERDAY,
        EVENT_2024_GARDEN,
        EVENT_2024_MOTHERSDAY,
        EVENT_2024_MUNCHKINPARTY,
        EVENT_2024_ARTEXHIBITIONSTARS,
        EVENT_2024_FATHERSDAY,
        EVENT_2024_INDEPENDENCEDAY,
        EVENT_2024_JUNGLE,
        EVENT_2024_SUMMERFRENZY,
        EVENT_2024_MARINEHOLIDAYS,
        EVENT_2024_PICNIC,
        EVENT_2024_BEER,
        EVENT_2024_LEISURELY,
        EVENT_2024_HALLOWEEN,
        EVENT_2024_FIRESIDE,
        EVENT_2024_THANKSGIVING,
        EVENT_2024_ICE,
        EVENT_2024_CHRISTMAS,
        EVENT_2025_WINTERTIME,
        EVENT_2025_GOODDAY,
        EVENT_2025_VALENTINESDAY,
        EVENT_2025_SPRING,
        EVENT_2025_STPATRICKSDAY,
        EVENT_2025_EASTER,
        EVENT_2025_TRAVELTIME,
        EVENT_2025_FLOWERWORLD,
        EVENT_2025_MOTHERSDAY,
        EVENT_2025_HAPPYPETS,
        EVENT_2025_FATHERSDAY,
        EVENT_2025_OUTDOORGRILL,
        EVENT_2025_CITYHOLIDAYS,
        EVENT_2025_RAINYSEASON,
        EVENT_2025_HAPPYLIFE,
        EVENT_2025_SUMMERBEACH};
};

}  // namespace Quendra
