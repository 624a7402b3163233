/*
 * Works out which card of the running event the player has reached, and finds the level table that
 * belongs to an event name. The card sizes come from EventActivityManager, which fills the maps
 * when it picks an event, and the wins are read back from it, so the current card means something
 * only after both are in place. The table lookups are static and depend on a registry expanded
 * from one macro list, so they also serve events that are not running.
 */
#include "CardMapManager.h"

#include "events/EventActivityManager.h"
#include "frame/GameFacade.h"
#include "profile/UserProxy.h"
#include "tables/TableManager.h"

namespace Parlow::Scripts::Game {

namespace {

using Quendra::Table::TableManager;

// The getters are plain function pointers that fetch the table on each call, so the registry can
// be built before the tables are loaded and holds no table itself.
struct LevelTable {
    const char* eventName;
    std::int32_t (*rowCount)();
    std::optional<EventLevelConfigWrapper> (*row)(std::int32_t id);
};

// Each event table has its own row type; this works for a type that has Id, Difficulty and
// TargetScore. A null row becomes an empty optional, so callers never handle the table's pointer.
template <class Row>
std::optional<EventLevelConfigWrapper> Wrap(const std::shared_ptr<const Row>& row) {
    if (!row) return std::nullopt;
    return EventLevelConfigWrapper(row->Id, row->Difficulty, row->TargetScore);
}

// Every event name with the getters of its level table.
#define QUENDRA_EVENT_LEVEL_TABLES(X) \
    X("202204_spring", Spring202204) \
    X("202204_easterday", Easterday202204) \
    X("20220501_mothersday", Mothersday20220501) \
    X("20220502_holidaytour", Holidaytour20220502) \
    X("20220601_flowerworld", Flowerworld20220601) \
    X("20220602_summertime", Summertime20220602) \
    X("20220701_indepday", Indepday20220701) \
    X("20220702_pets", Pets20220702) \
    X("20220801_fooddrinks", Fooddrinks20220801) \
    X("20220802_undersea", Undersea20220802) \
    X("20220901_fall", Fall20220901) \
    X("20220902_studentlife", Studentlife20220902) \
    X("20221001_musicdance", Musicdance20221001) \
    X("20221002_greenplanet", Greenplanet20221002) \
    X("20221003_halloween", Halloween20221003) \
    X("20221101_voyage", Voyage20221101) \
    X("20221102_thanksgiving", Thanksgiving20221102) \
    X("20221201_movietime", Movietime20221201) \
    X("20221202_christmas", Christmas20221202) \
    X("20230101_wintertime", Wintertime20230101) \
    X("20230102_dragon", Dragon20230102) \
    X("20230201_valentineday", Valentineday20230201) \
    X("20230202_goodday", Goodday20230202) \
    X("20230301_stpat", Stpat20230301) \
    X("20230302_spring", Spring20230302) \
    X("20230401_easterday", Easterday20230401) \
    X("20230402_holidaytour", Holidaytour20230402) \
    X("20230501_mothersday", Mothersday20230501) \
    X("20230502_flowerworld", Flowerworld20230502) \
    X("20230601_honeypets", Honeypets20230601) \
    X("20230602_fathersday", Fathersday20230602) \
    X("20230701_indepday", Indepday20230701) \
    X("20230702_summerfest", Summerfest20230702) \
    X("20230801_autotravel", Autotravel20230801) \
    X("20230802_poolparties", Poolparties20230802) \
    X("20230901_picnictime", Picnictime20230901) \
    X("20230902_majorconcerts", Majorconcerts20230902) \
    X("20231001_artisticcharm", Artisticcharm20231001) \
    X("20231002_dessertparty", Dessertparty20231002) \
    X("20231101_halloween", Halloween20231101) \
    X("20231102_thanksgiving", Thanksgiving20231102) \
    X("20231201_snowfestival", Snowfestival20231201) \
    X("20231202_christmas", Christmas20231202) \
    X("20240101_wintertime", Wintertime20240101) \
    X("20240102_dessertdinner", Dessert20240102) \
    X("20240201_valentinesday", Valentineday20240201) \
    X("20240202_carnivalcelebration", Carnival20240202) \
    X("20240301_stpatricksday", Stpat20240301) \
    X("20240302_outingseason", Outing20240302) \
    X("20240401_easteradventure", Easterday20240401) \
    X("20240402_gardenartexhibition", Garden20240402) \
    X("20240501_mothersday", Mothersday20240501) \
    X("20240502_munchkinparty", Munchkin20240502) \
    X("20240601_artexhibitionstars", Artstar20240601) \
    X("20240602_fathersday", Fathersday20240602) \
    X("20240701_independenceday", Indepday20240701) \
    X("20240702_jungle", Jungle20240702) \
    X("20240801_summerfrenzy", Summer20240801) \
    X("20240802_marineholidays", Marine20240802) \
    X("20240901_picnictime", Picnic20240901) \
    X("20240902_beerparadise", Beer20240902) \
    X("20241001_leisurelytime", Leisurely20241001) \
    X("20241002_halloween", Halloween20241002) \
    X("20241101_firesideparties", Fireside20241101) \
    X("20241102_thanksgivingday", Thanksgiving20241102) \
    X("20241201_icefestival", Ice20241201) \
    X("20241202_christmasday", Christmas20241202) \
    X("20250101_wintertime", Wintertime20250101) \
    X("20250102_goodday", Goodday20250102) \
    X("20250201_valentinesday", Valentinesday20250201) \
    X("20250202_spring", Spring20250202) \
    X("20250301_stpatricksday", Stpatricksday20250301) \
    X("20250302_easter", Easter20250302) \
    X("20250401_traveltime", Traveltime20250401) \
    X("20250402_flowerworld", Flowerworld20250402) \
    X("20250501_mothersday", Mothersday20250501) \
    X("20250502_happypets", Happypets20250502) \
    X("20250601_fathersday", Fathersday20250601) \
    X("20250602_outdoorgrill", Outdoorgrill20250602) \
    X("20250701_cityholidays", Cityholidays20250701) \
    X("20250702_rainyseason", Rainyseason20250702) \
    X("20250801_happylife", Happylife20250801) \
    X("20250802_summerbeach", Summerbeach20250802) \

// Suffix is pasted into two getter names: Spring202204 gives GetSpring202204 and
// GetSpring202204ByID. It is listed beside the event name because it can't be derived from it:
// "20240102_dessertdinner" goes with Dessert20240102. A null table counts as 0 rows.
#define QUENDRA_LEVEL_TABLE_ENTRY(name, Suffix)                                                  \
    LevelTable{name,                                                                             \
               [] {                                                                              \
                   auto table = TableManager::Get##Suffix();                                      \
                   return table ? static_cast<std::int32_t>(table->size()) : 0;                   \
               },                                                                                \
               [](std::int32_t id) { return Wrap(TableManager::Get##Suffix##ByID(id)); }},

// Built on the first call and never changed afterwards, so the pointers that Find hands out stay
// valid.
const std::vector<LevelTable>& Registry() {
    static const std::vector<LevelTable> tables = {QUENDRA_EVENT_LEVEL_TABLES(QUENDRA_LEVEL_TABLE_ENTRY)};
    return tables;
}
#undef QUENDRA_LEVEL_TABLE_ENTRY
#undef QUENDRA_EVENT_LEVEL_TABLES

// Compares the whole name, case included. If a name were listed twice, the earlier entry would be
// used.
const LevelTable* Find(const std::string& eventName) {
    for (const auto& t : Registry())
        if (eventName == t.eventName) return &t;
    return nullptr;
}

// Without a running event the name is empty. No registry entry matches that, so GetConfigById then
// returns none.
std::string RunningEventName() {
    const auto& param = QuendraGame::EventActivityManager::Instance()->CurEventParam();
    return param ? param->eventName : std::string();
}

}  // namespace

void CardMapManager::Init() {
    Singleton::Init();
    UpdateCardMapIndex();
}

// Finds the first card whose cells, added to those of the cards before it, exceed the number of
// won levels. With sides 3, 3 and 4 the sums are 9, 18 and 34: 8 wins give card 0, 9 wins card 1
// and 18 wins card 2. Without a running event it returns 0 and leaves the stored index as it was.
std::int32_t CardMapManager::UpdateCardMapIndex() {
    auto* events = QuendraGame::EventActivityManager::Instance();
    if (!events->CurEventParam()) return 0;
    const std::int32_t rows = LevelTableRowCount(events->CurEventParam()->eventName);
    std::int32_t won = 0;
    // Levels count from 0 up to the number of table rows. Only the number of wins matters, not
    // which levels they are, so 9 wins spread over two cards still move on to card 1.
    for (std::int32_t level = 0; level < rows; ++level)
        if (events->IsCompleted(level)) ++won;
    std::int32_t sum = 0;
    // The map is ordered by card index, which the running sum relies on.
    for (const auto& [card, side] : mapLevelDict) {
        sum += side * side;
        if (won < sum) return mCurCardIndex = card;
    }
    // With every cell won no sum is greater than the wins, so the last card stays current: 34 wins
    // of 34 give 3 - 1 = 2. This expects cards numbered from 0 without gaps. The empty map is
    // excluded because 0 wins would equal a sum of 0 and give -1.
    if (won == sum && !mapLevelDict.empty()) mCurCardIndex = GetMapCount() - 1;
    return mCurCardIndex;
}

std::int32_t CardMapManager::GetCardGridNum(std::int32_t cardIndex) const {
    auto it = mapLevelDict.find(cardIndex);
    return it == mapLevelDict.end() ? 0 : it->second * it->second;
}

// Takes the cells of the cards before the current one off the level chosen in the profile. With
// sides 3, 3 and 4 and current card 2, level 20 gives 20 - 18 = 2. The result is a place on the
// card only while the chosen level belongs to the current card; it is not clamped.
std::int32_t CardMapManager::GetCardGridIndexByLevel() const {
    auto* facade = Quendra::GameFacade::Instance();
    auto* user = facade ? facade->UserProxy() : nullptr;
    if (!user || mapLevelDict.empty()) return 0;
    std::int32_t before = 0;
    for (const auto& [card, side] : mapLevelDict)
        if (card < mCurCardIndex) before += side * side;
    return user->CurEventLevelId() - before;
}

std::optional<EventLevelConfigWrapper> CardMapManager::GetConfigById(std::int32_t id) const {
    return LevelTableRow(RunningEventName(), id);
}

bool CardMapManager::HasLevelTable(const std::string& eventName) { return Find(eventName) != nullptr; }

std::int32_t CardMapManager::LevelTableRowCount(const std::string& eventName) {
    const LevelTable* t = Find(eventName);
    return t ? t->rowCount() : 0;
}

// An unknown event and a missing row both give none; HasLevelTable tells the two apart.
std::optional<EventLevelConfigWrapper> CardMapManager::LevelTableRow(const std::string& eventName, std::int32_t id) {
    const LevelTable* t = Find(eventName);
    return t ? t->row(id) : std::nullopt;
}

// Returns copies in the order of the macro list.
std::vector<std::string> CardMapManager::RegisteredEventNames() {
    std::vector<std::string> names;
    for (const auto& t : Registry()) names.emplace_back(t.eventName);
    return names;
}

}  // namespace Parlow::Scripts::Game
