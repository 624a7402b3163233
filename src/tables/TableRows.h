#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tables/TableList.h"
#include "tables/TableReader.h"

namespace QuendraTable {

// The row classes of the table file. They carry data only; each reads its own fields and skips any
// tag it does not know, so a file with added columns still reads. Missing fields keep the defaults.

// One level of an event: the older "eventlevel" table and every seasonal event table.
class EventLevelRow final : public ITableSerializable {
public:
    std::int32_t Id = 0;           // 0x00020000, the level number (level index + 1)
    std::int32_t Difficulty = 0;   // 0x00020001, generator difficulty 1 to 3
    std::int32_t TargetScore = 0;  // 0x00020002, the score that wins the level
    void Deserialize(TableReader& reader) override;
};

// Candidate generator configurations of one stage, with their weights and the pool id range.
class StageWeightRow final : public ITableSerializable {
public:
    std::int32_t Id = 0;                      // 0x00020000, the stage number
    std::vector<std::int32_t> ConfigIds;      // 0x00660001
    std::vector<std::int32_t> ConfigWeights;  // 0x00660002, parallel to ConfigIds
    std::vector<std::int32_t> PoolRange;      // 0x00660003, [first, last) of pool ids
    void Deserialize(TableReader& reader) override;
};

class Tab_GenStageConfig final : public ITableSerializable {
public:
    std::int32_t Id = 0;           // 0x00020000
    std::int32_t NumCount = 0;     // 0x00020001
    std::int32_t StartPair = 0;    // 0x00020002
    std::int32_t LightWeight = 0;  // 0x00020003
    std::int32_t Left = 0;         // 0x00020004
    std::int32_t Variance = 0;     // 0x00020005
    void Deserialize(TableReader& reader) override;
};

class Tab_GenStageRandomPool final : public ITableSerializable {
public:
    std::int32_t Id = 0;                  // 0x00020000, 0 to count - 1
    std::vector<std::int32_t> LevelData;  // 0x00660001, digits in reading order
    void Deserialize(TableReader& reader) override;
};

class Tab_I18n final : public ITableSerializable {
public:
    std::string Id;  // 0x00080000, the text key
    std::string En;  // 0x00080001
    std::string Cn;  // 0x00080002
    std::string Tw;  // 0x00080003
    std::string De;  // 0x00080004
    std::string Fr;  // 0x00080005
    std::string It;  // 0x00080006
    std::string Ja;  // 0x00080007
    std::string Ko;  // 0x00080008
    std::string Es;  // 0x00080009
    std::string Pt;  // 0x0008000A
    void Deserialize(TableReader& reader) override;
};

class Tab_Abtest final : public ITableSerializable {
public:
    std::string ABTestName;              // 0x00080000
    std::int32_t GroupNum = 0;           // 0x00020001
    std::vector<std::int32_t> GroupRate;  // 0x00660002
    std::string Salt;                    // 0x00080003
    std::string StartTime;               // 0x00080004
    std::string EndTime;                 // 0x00080005
    std::string Platform;                // 0x00080006
    std::int32_t ImmediateClose = 0;     // 0x00020007
    std::int32_t PersistTime = 0;        // 0x00020008
    void Deserialize(TableReader& reader) override;
};

// Tab_<Suffix> for every table that shares a layout (Tab_Eventlevel, Tab_GenEventStageWeight, ...).
#define QUENDRA_ROW_ALIAS_EventLevelRow(Suffix) using Tab_##Suffix = EventLevelRow;
#define QUENDRA_ROW_ALIAS_StageWeightRow(Suffix) using Tab_##Suffix = StageWeightRow;
#define QUENDRA_ROW_ALIAS_Tab_Abtest(Suffix)
#define QUENDRA_ROW_ALIAS_Tab_I18n(Suffix)
#define QUENDRA_ROW_ALIAS_Tab_GenStageConfig(Suffix)
#define QUENDRA_ROW_ALIAS_Tab_GenStageRandomPool(Suffix)
#define QUENDRA_ROW_ALIAS(Suffix, name, Row, Key, Dict) QUENDRA_ROW_ALIAS_##Row(Suffix)
QUENDRA_TABLES(QUENDRA_ROW_ALIAS)
#undef QUENDRA_ROW_ALIAS

// The key a row is stored under in its table.
inline const std::string& KeyOf(const Tab_Abtest& row) { return row.ABTestName; }
inline const std::string& KeyOf(const Tab_I18n& row) { return row.Id; }
template <class Row>
std::int32_t KeyOf(const Row& row) {
    return row.Id;
}

}  // namespace QuendraTable
