#pragma once
#include "game/GameRecords.h"

namespace QuendraGame::detail {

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

// A restart of the record's level: no score, the first stage, the additions of a new game, an empty board.
template <class Record>
void ResetProgress(Record& d) {
    d.earnScore = 0;
    d.stage = 1;
    d.leftAddTimes = 5;
    if (d.matrixData) d.matrixData->clear();
    d.isCompleted = false;
    d.stageTime = 0;
}

// What continuing the record puts back on the board; no board when it has none.
template <class Record>
GameProgress ProgressOf(const Record& d) {
    return {d.earnScore, d.stage, d.leftAddTimes, d.stageTime, d.matrixData ? *d.matrixData : GridRows{}};
}

}  // namespace QuendraGame::detail

// The rules of the fields a calendar date and an event level record share.
#define QUENDRA_PROGRESS_RULES                                                                    \
    (earnScore, save::Between(0, kMaxScore)), (targetScore, save::Between(0, kMaxScore)),       \
        (stage, save::Between(0, kMaxStage)), (leftAddTimes, save::Between(0, kMaxAdditions)),  \
        (matrixData, kBoardRule), (stageTime, save::Between(0, kMaxSeconds))
