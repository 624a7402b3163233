#pragma once
#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame/NumGridData.h"
#include "game/GameEnums.h"
#include "platform/engine/Math.h"
#include "platform/save/SaveFile.h"

namespace QuendraGame {

using Quendra::MTColor;
using Quendra::NumGridData;

class NumGrid;

// Rows of saved cells, top row first, nine a row.
using GridRows = std::vector<std::vector<NumGridData>>;

// What play can produce, with room to spare: saved values beyond these are refused, so no saved
// value reaches an overflow in scoring (a pair scores at most 4 x stage, a cleared board 150 x stage)
// or a board that takes seconds to build.
inline constexpr double kMaxScore = 100'000'000;
inline constexpr double kMaxStage = 10'000;
inline constexpr double kMaxAdditions = 99;
inline constexpr double kMaxSeconds = 1e9;
inline constexpr std::size_t kMaxBoardRows = 2048;
inline constexpr std::size_t kRowCells = 9;
inline constexpr std::size_t kMaxUndoSteps = 4096;
inline constexpr std::size_t kMaxUndoCells = 4'000'000;
inline constexpr save::Rule kBoardRule = save::MaxItems(kMaxBoardRows, kRowCells);

// Two cells that form a pair; grid1 is the later one in reading order.
struct ClearableGridPair {
    NumGrid* grid1 = nullptr;
    NumGrid* grid2 = nullptr;
};

// A score gain and where its label shows: the body of "play_score_anim" and "update.score.text".
// gameId and stepId name the game and the undo step that produced the gain, so the model can drop
// a gain handed back after that step was undone or the game was reset; -1 for gains nobody tracks.
struct ScorePos {
    AddScorePos addPos = AddScorePos::None;
    std::int32_t score = 0;
    engine::Vector3 pos;
    std::int64_t gameId = -1;
    std::int64_t stepId = -1;

    ScorePos() = default;
    ScorePos(std::int32_t s, float x, float y, float z, AddScorePos add) : addPos(add), score(s), pos{x, y, z} {}
};

// The running game's progress as one value: what a saved game, a calendar date or an event level
// keeps of it, and what continuing one of them puts back.
struct GameProgress {
    std::int32_t score = 0;
    std::int32_t stage = 1;
    std::int32_t leftAddTimes = 0;
    float stageTime = 0;
    GridRows board;
};

struct ModeData {
    GridRows matrixData;
    std::int32_t score = 0;
    float time = 0;
    float stageTime = 0;
};

// The normal game in progress.
struct DiagonalModeData : ModeData {
    std::int32_t stage = 0;
    std::int32_t leftAddTimes = 0;

    GameProgress Progress() const { return {score, stage, leftAddTimes, stageTime, matrixData}; }
    void TakeProgress(GameProgress p) {
        score = p.score;
        stage = p.stage;
        leftAddTimes = p.leftAddTimes;
        stageTime = p.stageTime;
        matrixData = std::move(p.board);
    }
};
SAVE_RULES(DiagonalModeData, (matrixData, kBoardRule), (score, save::Between(0, kMaxScore)),
           (time, save::Between(0, kMaxSeconds)), (stageTime, save::Between(0, kMaxSeconds)),
           (stage, save::Between(0, kMaxStage)), (leftAddTimes, save::Between(0, kMaxAdditions)))
SAVE_RECORD(DiagonalModeData, matrixData, score, time, stageTime, stage, leftAddTimes)

// Board rows stored as one short text, a letter a cell (four for an unusual cell) and "/" between
// rows, because a long stage can hold hundreds of undo steps of a board of almost two hundred rows.
// Rows the text cannot hold are stored as a list of rows; lists of row texts or of cell records
// read as well. A malformed cell refuses the whole value.
struct PackedRows : GridRows {
    using GridRows::GridRows;
    PackedRows() = default;
    PackedRows(GridRows rows) : GridRows(std::move(rows)) {}
};
void SaveWriteJson(std::string& out, const PackedRows& rows);
bool SaveReadValue(save::Reader& r, const nlohmann::json& j, PackedRows& rows, const save::Rule& rule);

// One undo step: the score, the additions left and every row of the board before the step.
struct DiagonalModeSnapshot {
    std::int32_t score = 0;
    std::int32_t leftAddTimes = 0;
    PackedRows step;
};
SAVE_RULES(DiagonalModeSnapshot, (score, save::Between(0, kMaxScore)), (leftAddTimes, save::Between(0, kMaxAdditions)),
           (step, kBoardRule))
SAVE_RECORD(DiagonalModeSnapshot, score, leftAddTimes, step)

// One row as its stored text, or false when a cell cannot be written so (the row is then stored as records).
bool EncodeGridRow(const std::vector<NumGridData>& row, std::string& out);
// False on a malformed text.
bool DecodeGridRow(std::string_view text, std::vector<NumGridData>& out);
// All rows as one text, "/" between rows; false when a cell cannot be written so.
bool EncodeGridRows(const GridRows& rows, std::string& out);
bool DecodeGridRows(std::string_view text, GridRows& out);

// The statistics of one game mode.
struct StatisticData {
    QuendraGame::GameMode GameMode = QuendraGame::GameMode::Classic;
    std::int32_t FinishCount = 0;
    std::int32_t MaxScore = 0;
    float MinTime = -1;
    float TotalTime = 0;
    std::int32_t TotalClearedPairs = 0;
    std::int32_t TotalScore = 0;
    std::int32_t MaxStage = 0;

    StatisticData() = default;
    StatisticData(QuendraGame::GameMode mode, std::int32_t finishCount, std::int32_t maxScore, float minTime,
                  float totalTime, std::int32_t totalClearedPairs)
        : GameMode(mode),
          FinishCount(finishCount),
          MaxScore(maxScore),
          MinTime(minTime),
          TotalTime(totalTime),
          TotalClearedPairs(totalClearedPairs) {}
};
SAVE_ENUM(GameMode, None, Diagonal)
SAVE_RULES(StatisticData, (FinishCount, save::Between(0, INT32_MAX)), (MaxScore, save::Between(0, kMaxScore)),
           (MinTime, save::BetweenOr(0, kMaxSeconds, -1)), (TotalTime, save::Between(0, FLT_MAX)),
           (TotalClearedPairs, save::Between(0, INT32_MAX)), (TotalScore, save::Between(0, INT32_MAX)),
           (MaxStage, save::Between(0, kMaxStage)))
SAVE_RECORD(StatisticData, GameMode, FinishCount, MaxScore, MinTime, TotalTime, TotalClearedPairs, TotalScore, MaxStage)

}  // namespace QuendraGame
