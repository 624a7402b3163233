#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameRecords.h"

namespace QuendraGame::detail {

// Reads one field when it is there; a field of the wrong kind throws, so the loader keeps its default.
template <class T>
void ReadField(const nlohmann::json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it != j.end() && !it->is_null()) out = it->get<T>();
}

inline nlohmann::json BoardToJson(const std::optional<GridRows>& board) {
    return board ? nlohmann::json(*board) : nlohmann::json(nullptr);
}

inline void ReadBoard(const nlohmann::json& j, std::optional<GridRows>& out) {
    auto it = j.find("matrixData");
    if (it == j.end() || it->is_null())
        out.reset();
    else
        out = it->get<GridRows>();
}

// Takes the running game's progress: the score always; the board, stage, additions left and stage
// time unless the record is now done, whose board is then dropped.
template <class Record>
void TakeProgress(Record& d, const GameProgress& progress, bool completed) {
    d.earnScore = progress.score;
    const bool done = completed || d.earnScore >= d.targetScore;
    if (done) {
        d.matrixData.reset();
    } else {
        d.CopyGameMatrix(progress);
        d.stage = progress.stage;
        d.leftAddTimes = progress.leftAddTimes;
        d.stageTime = progress.stageTime;
    }
    d.isCompleted = done;
}

// What continuing the record puts back on the board; no board when it has none.
template <class Record>
GameProgress ProgressOf(const Record& d) {
    return {d.earnScore, d.stage, d.leftAddTimes, d.stageTime, d.matrixData ? *d.matrixData : GridRows{}};
}

// The fields a calendar date and an event level record share, after their own key.
template <class Record>
void WriteProgress(nlohmann::json& j, const Record& d) {
    j["earnScore"] = d.earnScore;
    j["targetScore"] = d.targetScore;
    j["stage"] = d.stage;
    j["leftAddTimes"] = d.leftAddTimes;
    j["matrixData"] = BoardToJson(d.matrixData);
    j["isCompleted"] = d.isCompleted;
    j["stageTime"] = d.stageTime;
}

template <class Record>
void ReadProgress(const nlohmann::json& j, Record& d) {
    ReadField(j, "earnScore", d.earnScore);
    ReadField(j, "targetScore", d.targetScore);
    ReadField(j, "stage", d.stage);
    ReadField(j, "leftAddTimes", d.leftAddTimes);
    ReadBoard(j, d.matrixData);
    ReadField(j, "isCompleted", d.isCompleted);
    ReadField(j, "stageTime", d.stageTime);
}

}  // namespace QuendraGame::detail
